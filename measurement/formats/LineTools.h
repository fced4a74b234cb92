#pragma once
// Helpers the readers share: field views of a line and number reading on views, so that
// the per-line loops neither copy nor rescan a line.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "measurement/MessFahrtDaten.h"
#include "base/Util.h"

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

inline bool IsDigitByte(char c) { return static_cast<unsigned>(c - '0') < 10; }

// A plain decimal: an optional "-" and 1 to 15 digits with an optional ".", as digits
// (an exact integer) and the number of them behind the ".".
struct PlainDecimal {
    std::uint64_t digits = 0;
    int frac = 0;
    bool neg = false;

    // Reads one at p; returns its end, or null when the text at p is none.
    const char* Read(const char* p, const char* e)
    {
        neg = p < e && *p == '-';
        p += neg;
        std::uint64_t m = 0;
        int count = 0, f = 0;
        for (; p < e && IsDigitByte(*p); ++p, ++count) m = m * 10 + static_cast<unsigned>(*p - '0');
        if (p < e && *p == '.') {
            ++p;
            for (; p < e && IsDigitByte(*p); ++p, ++count, ++f) m = m * 10 + static_cast<unsigned>(*p - '0');
        }
        if (count == 0 || count > 15) return nullptr;
        digits = m;
        frac = f;
        return p;
    }

    // What AtofRange gives for the text: its short-decimal path does the same arithmetic.
    double Value() const
    {
        static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double x = static_cast<double>(digits) / kPow10[frac];
        return neg ? -x : x;
    }

    // RoundHalfAway(Value() * 10^scale), scale 1 or 2. With at most `scale` digits behind
    // the "." the exact product is an integer and the floating-point steps come within
    // 2^-20 of it before rounding, so the integer product is the same result; only more
    // digits behind the "." need those steps.
    int Scaled(int scale) const
    {
        static constexpr long long kFactor[] = {1, 10, 100};
        if (frac <= scale) {
            const long long x = static_cast<long long>(digits) * kFactor[scale - frac];
            return SaturateToInt(neg ? -x : x);
        }
        return RoundHalfAway(Value() * (scale == 1 ? 10 : 100));
    }
};

// atof: leading white space, sign, digits, "." and exponent; 0 for text without a number.
inline double AtofView(std::string_view s)
{
    const char* const e = s.data() + s.size();
    PlainDecimal d;
    if (const char* q = d.Read(s.data(), e); q && q == e) return d.Value();
    return AtofRange(s.data(), e);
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
