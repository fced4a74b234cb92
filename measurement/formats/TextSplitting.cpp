#include "measurement/formats/TextSplitting.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace formats {

namespace {

constexpr std::string_view kSeparator = "***\r\n";

std::array<bool, 256> MakeLineBytes()
{
    std::array<bool, 256> t{};
    for (int b = 0; b < 256; ++b) t[static_cast<size_t>(b)] = b >= 32 || b == '\t';
    return t;
}
const std::array<bool, 256> kLineByte = MakeLineBytes();

void ReserveForLines(std::string_view content, std::vector<std::string>& zeilen)
{
    // One LF per line is the rule; a file of bare LFs gives no lines and reserves little.
    size_t lf = static_cast<size_t>(std::count(content.begin(), content.end(), '\n'));
    zeilen.reserve(zeilen.size() + std::min(lf + 1, content.size() / 4 + 1));
}

int Abort(const std::vector<std::string>& zeilen)
{
    return static_cast<int>(std::min<size_t>(zeilen.size() + 1, 2147483647u));
}

}  // namespace

Splitting ChooseSplitting(std::string_view content, bool exportVerfuegbar)
{
    if (content.substr(0, 8) == "PM01BS02") return Splitting::BinaryRecords;
    if (exportVerfuegbar && content.substr(0, 11) == "IMEXPORT001") return Splitting::Exchange;
    return Splitting::Text;
}

int SplitText(std::string_view content, std::vector<std::string>& zeilen)
{
    ReserveForLines(content, zeilen);
    const char* const data = content.data();
    const size_t n = content.size();
    std::string cur;
    size_t i = 0;
    while (i < n) {
        size_t j = i;
        while (j < n && kLineByte[static_cast<unsigned char>(data[j])]) ++j;
        if (j > i) {
            if (cur.size() + (j - i) > kMaxLineBytes) return Abort(zeilen);
            bool endsHere = j < n && (data[j] == '\r' || data[j] == '\n');
            if (cur.empty() && endsHere) {
                // The common case: a whole line in one run, no copy through cur.
                zeilen.emplace_back(data + i, j - i);
                i = j + 1;
                continue;
            }
            cur.append(data + i, j - i);
        }
        if (j >= n) break;
        char b = data[j];
        if (b == '\r' || b == '\n' || cur.size() > 128) {
            if (!cur.empty()) {
                zeilen.push_back(std::move(cur));
                cur.clear();
            }
        }
        i = j + 1;
    }
    if (!cur.empty()) zeilen.push_back(std::move(cur));
    return 0;
}

int SplitBinaryRecords(std::string_view content, std::vector<std::string>& zeilen)
{
    ReserveForLines(content, zeilen);
    const char* const end = content.data() + content.size();
    const char* lineStart = content.data();
    const char* scan = lineStart;
    bool records = false;
    int separators = 0;
    while (scan < end) {
        const char* lf = static_cast<const char*>(std::memchr(scan, '\n', static_cast<size_t>(end - scan)));
        if (!lf) break;   // a trailing piece without its LF is dropped
        size_t len = static_cast<size_t>(lf + 1 - lineStart);
        if (len - 1 > kMaxLineBytes) return Abort(zeilen);
        if (std::string_view(lineStart, len).substr(0, 5) == kSeparator) {
            zeilen.emplace_back(kSeparator);
            lineStart = scan = lf + 1;
            if (++separators == 2) break;
            records = true;
        } else if (!records || len > 41) {
            zeilen.emplace_back(lineStart, len);
            lineStart = scan = lf + 1;
        } else {
            scan = lf + 1;   // this LF is one of the record's number bytes
        }
    }
    return 0;
}

int SplitExchange(std::string_view content, std::vector<std::string>& zeilen)
{
    ReserveForLines(content, zeilen);
    const char* const end = content.data() + content.size();
    const char* p = content.data();
    int separators = 0;
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!lf) break;
        std::string_view line(p, static_cast<size_t>(lf + 1 - p));
        if (line.size() - 1 > kMaxLineBytes) return Abort(zeilen);
        p = lf + 1;
        // The CR LF that ReadContent appends ends an unfinished last line; alone it is no line.
        if (p == end && line == "\r\n") break;
        bool separator = line.substr(0, 5) == kSeparator;
        zeilen.emplace_back(line.substr(0, line.find('\0')));
        if (separator && ++separators == 2) break;
    }
    return 0;
}

}  // namespace formats
