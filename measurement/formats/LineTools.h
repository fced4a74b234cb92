#pragma once
// Helpers the readers share: field views of a line and number reading on views, so that
// the per-line loops neither copy nor rescan a line.

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "measurement/MessFahrtDaten.h"
#include "measurement/Util.h"

namespace formats {

// Fields of line split at every sep: returns their number (occurrences + 1) and stores the
// first max of them in out.
inline int FieldViews(std::string_view line, char sep, std::string_view* out, int max)
{
    // A plain loop: lines are short, and a library search per field costs more than it scans.
    int count = 0;
    size_t start = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != sep) continue;
        if (count < max) out[count] = line.substr(start, i - start);
        ++count;
        start = i + 1;
    }
    if (count < max) out[count] = line.substr(start);
    return count + 1;
}

// atof: leading white space, sign, digits, "." and exponent; 0 for text without a number.
inline double AtofView(std::string_view s)
{
    return AtofRange(s.data(), s.data() + s.size());
}

// atof after every "," has become "."; most fields hold no comma and are read in place.
inline double AtofCommaAsPoint(std::string_view s)
{
    if (s.find(',') == std::string_view::npos) return AtofView(s);
    char buf[64];
    if (s.size() <= sizeof buf) {
        std::replace_copy(s.begin(), s.end(), buf, ',', '.');
        return AtofRange(buf, buf + s.size());
    }
    std::string copy(s);
    std::replace(copy.begin(), copy.end(), ',', '.');
    return AtofView(copy);
}

inline std::string CommaToPoint(std::string_view s)
{
    std::string t(s);
    std::replace(t.begin(), t.end(), ',', '.');
    return t;
}

inline bool Contains(std::string_view s, std::string_view sub)
{
    return s.find(sub) != std::string_view::npos;
}

// A header text in the form of kopfText: every item followed by the mark byte 0xBF.
template <typename Items>
std::string HeaderText(const Items& items)
{
    std::string t;
    for (const std::string& item : items) {
        t += item;
        t += '\xBF';
    }
    return t;
}

// The closing steps of the formats whose header is a list of items and that give no limit:
// without a point the file is not theirs; otherwise kopfText, limit 0, range normalised.
inline bool AcceptWithHeaderItems(CMessFahrtDaten& run, const std::vector<std::string>& items)
{
    if (run.messungen.empty()) return false;
    run.grenzwert = 0;
    run.kopfText = HeaderText(items);
    run.NormalizeRange();
    return true;
}

}  // namespace formats
