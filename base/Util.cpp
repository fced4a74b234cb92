/*
 * Searches, splits and trims byte strings, reads numbers from text and writes numbers into it. The
 * conversions here do not consult the locale, so the decimal point is "." whatever the system is
 * set to. Floating numbers are read by AtofRange, which tries a quick path for short decimals
 * before the general one; the integer readers saturate. Writing goes through AppendFixed, with its
 * integer path, or through Sprintf, which walks the pattern itself and builds on Pad and
 * FloatBody. A failed search or a missing field shows as -1 or an empty string, not as an
 * exception.
 */
#include "base/Util.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <limits>

// A negative from counts as 0. from may equal the length, where only an empty sub is found; beyond
// it the result is -1.
int FindText(const std::string& text, const std::string& sub, int from)
{
    if (from < 0) from = 0;
    if (static_cast<size_t>(from) > text.size()) return -1;
    size_t p = text.find(sub, static_cast<size_t>(from));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

// Folds A to Z only; bytes from 0x80 up, such as umlauts, must match exactly.
static unsigned char LowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

int ReverseFindNoCase(const std::string& text, const std::string& sub)
{
    if (text.empty() || sub.empty() || sub.size() > text.size()) return -1;
    // Starts at the last place where sub still fits and goes down. The test comes before the
    // decrement, so the unsigned i stops after 0: "abc" in "abcABC" gives 3.
    for (size_t i = text.size() - sub.size() + 1; i-- > 0;) {
        size_t k = 0;
        while (k < sub.size() && LowerAscii(static_cast<unsigned char>(text[i + k])) ==
                                     LowerAscii(static_cast<unsigned char>(sub[k])))
            ++k;
        if (k == sub.size()) return static_cast<int>(i);
    }
    return -1;
}

// Works from left to right and does not search inserted text again: "aa" to "b" in "aaa" gives
// "ba" and count 1. text is changed only when something was found.
int ReplaceText(std::string& text, const std::string& old, const std::string& neu, bool all)
{
    if (old.empty()) return 0;
    int count = 0;
    std::string out;
    size_t pos = 0;
    while (true) {
        size_t p = text.find(old, pos);
        if (p == std::string::npos) break;
        // Reserved at the first hit, so a text without one costs no allocation.
        if (count == 0) out.reserve(text.size());
        out.append(text, pos, p - pos);
        out += neu;
        pos = p + old.size();
        ++count;
        if (!all) break;
    }
    if (count == 0) return 0;
    out.append(text, pos, std::string::npos);
    text.swap(out);
    return count;
}

// Fields count from 0. In "a;b;;c" field 2 is empty, and so is field 4, which does not exist; only
// CountFields tells the two apart. With an empty separator the whole text is field 0.
std::string Field(const std::string& text, const std::string& sep, int n)
{
    if (n < 0 || sep.empty()) return n == 0 ? text : std::string();
    size_t start = 0;
    for (int i = 0; i < n; ++i) {
        size_t p = text.find(sep, start);
        if (p == std::string::npos) return std::string();
        start = p + sep.size();
    }
    size_t e = text.find(sep, start);
    return text.substr(start, e == std::string::npos ? std::string::npos : e - start);
}

std::string FieldByChar(const std::string& text, char c, int n)
{
    return Field(text, std::string(1, c), n);
}

// One more than the number of separators, so an empty text has one field and "a;b;" has three. The
// last valid index for Field is the count less one.
int CountFields(const std::string& text, const std::string& sep)
{
    if (sep.empty()) return 1;
    int count = 1;
    size_t p = 0;
    while ((p = text.find(sep, p)) != std::string::npos) {
        ++count;
        p += sep.size();
    }
    return count;
}

int CountFields(const std::string& text, char c)
{
    int count = 1;
    for (char ch : text)
        if (ch == c) ++count;
    return count;
}

// The closer is the first one after the opener; nesting is not followed, so "(a(b)c)" with n = 0
// gives "a(b". A missing pair and an empty one both give an empty string.
std::string Bracketed(const std::string& text, const std::string& open, const std::string& close, int n)
{
    if (n < 0 || open.empty() || close.empty()) return std::string();
    size_t search = 0;
    std::string result;
    for (int i = 0; i <= n; ++i) {
        size_t o = text.find(open, search);
        if (o == std::string::npos) return std::string();
        size_t start = o + open.size();
        size_t c = text.find(close, start);
        if (c == std::string::npos) return std::string();
        if (i == n) return text.substr(start, c - start);
        search = o + close.size();
    }
    return result;
}

// ---- numbers ----------------------------------------------------------------

bool IsSpaceByte(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// from_chars reports out-of-range without saying which way; strtod gives infinity for
// overflow and zero for underflow, so look at the decimal magnitude of the text.
bool DecimalOverflows(const char* b, const char* e)
{
    long long intDigits = 0, fracZeros = 0;
    bool nonZero = false, frac = false;
    const char* p = b;
    for (; p < e && (IsDigit(*p) || *p == '.'); ++p) {
        if (*p == '.') {
            frac = true;
            continue;
        }
        if (!nonZero) {
            if (*p != '0') nonZero = true;
            else if (frac) ++fracZeros;
        }
        if (nonZero && !frac) ++intDigits;
    }
    if (!nonZero) return false;
    // The exponent stops growing past 10^9, which is far enough to settle the sign of the
    // magnitude without overflowing.
    long long exp = 0;
    if (p < e && (*p == 'e' || *p == 'E')) {
        ++p;
        bool neg = false;
        if (p < e && (*p == '+' || *p == '-')) neg = (*p++ == '-');
        for (; p < e && IsDigit(*p); ++p)
            if (exp < 1000000000LL) exp = exp * 10 + (*p - '0');
        if (neg) exp = -exp;
    }
    // Power of ten of the first nonzero digit: "1234e400" gives 3 + 400, "0.001e-400" gives -3 -
    // 400. The text is already known to be out of range, so the sign alone tells overflow from
    // underflow.
    long long mag = (intDigits > 0 ? intDigits - 1 : -(fracZeros + 1)) + exp;
    return mag > 0;
}

// Short plain decimals ("12345.6", "-0.25"), which is what measurement files hold: with at
// most 15 digits the digits are an exact integer and 10^k an exact power, so one division
// gives the correctly rounded value that strtod gives. Returns the end, or null when the
// text needs the general conversion (exponent, more digits, inf, nan, hex, no digits).
const char* FastDecimal(const char* p, const char* last, double& v)
{
    std::uint64_t m = 0;
    int digits = 0, frac = 0;
    const char* q = p;
    for (; q < last && IsDigit(*q); ++q, ++digits) m = m * 10 + static_cast<unsigned>(*q - '0');
    if (q < last && *q == '.') {
        ++q;
        for (; q < last && IsDigit(*q); ++q, ++digits, ++frac) m = m * 10 + static_cast<unsigned>(*q - '0');
    }
    // m may have wrapped around with a long run of digits, but such a text is turned away here
    // before m is used.
    if (digits == 0 || digits > 15) return nullptr;
    if (q < last && (*q == 'e' || *q == 'E' || *q == 'x' || *q == 'X')) return nullptr;
    static const double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // "12.5" arrives as m = 125 and frac = 1, hence 125 / 10.
    v = static_cast<double>(m) / kPow10[frac];
    return q;
}

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

// Reads one number from [first, last), which needs no NUL at its end. Skips white space, takes one
// sign, then tries hexadecimal, the short decimal and the general form in that order. *end is set
// behind the number, or back to first when there is none, so a caller can tell a missing number
// from a zero.
double AtofRange(const char* first, const char* last, const char** end)
{
    const char* p = first;
    while (p < last && IsSpaceByte(static_cast<unsigned char>(*p))) ++p;
    bool neg = false;
    const char* q = p;
    if (q < last && (*q == '+' || *q == '-')) {
        neg = (*q == '-');
        ++q;
    }
    double v = 0.0;
    // strtod reads hexadecimal floating numbers too; from_chars wants them without "0x".
    if (last - q > 2 && q[0] == '0' && (q[1] == 'x' || q[1] == 'X') &&
        (IsHexDigit(q[2]) || (q[2] == '.' && last - q > 3 && IsHexDigit(q[3])))) {
        // The condition above has seen a hex digit after the prefix; a bare "0x" goes on to the
        // decimal path and reads as 0.
        auto r = std::from_chars(q + 2, last, v, std::chars_format::hex);
        if (r.ec == std::errc::result_out_of_range) {
            // Decide by the binary exponent's sign (a tiny mantissa overflows only with a big one).
            const char* t = q + 2;
            while (t < r.ptr && *t != 'p' && *t != 'P') ++t;
            bool negExp = t + 1 < r.ptr && t[1] == '-';
            v = negExp ? 0.0 : std::numeric_limits<double>::infinity();
        }
        if (end) *end = r.ptr;
        return neg ? -v : v;
    }
    // from_chars accepts a minus of its own, so without this test "+-5" would be read as a number.
    if (q < last && (*q == '+' || *q == '-')) {
        if (end) *end = first;
        return 0.0;
    }
    // The sign is put on afterwards, so "-0" keeps its negative zero.
    if (const char* e = FastDecimal(q, last, v)) {
        if (end) *end = e;
        return neg ? -v : v;
    }
    auto r = std::from_chars(q, last, v, std::chars_format::general);
    if (r.ptr == q) {
        if (end) *end = first;
        return 0.0;
    }
    // from_chars leaves v unset when out of range, so infinity or zero is chosen here, and the
    // sign follows.
    if (r.ec == std::errc::result_out_of_range)
        v = DecimalOverflows(q, r.ptr) ? std::numeric_limits<double>::infinity() : 0.0;
    if (end) *end = r.ptr;
    return neg ? -v : v;
}

double Atof(const char* s, const char** end)
{
    return AtofRange(s, s + std::strlen(s), end);
}

// *end goes back to s itself, before any white space, when no digit follows.
int Atoi(const char* s, const char** end)
{
    const char* p = s;
    while (IsSpaceByte(static_cast<unsigned char>(*p))) ++p;
    bool neg = false;
    if (*p == '+' || *p == '-') {
        neg = (*p == '-');
        ++p;
    }
    if (*p < '0' || *p > '9') {
        if (end) *end = s;
        return 0;
    }
    long long v = 0;
    while (*p >= '0' && *p <= '9') {
        // The largest v stays near 10^13: above the int range, so that saturation takes effect,
        // and well inside long long. The remaining digits are still consumed for *end.
        if (v < (1LL << 40)) v = v * 10 + (*p - '0');
        ++p;
    }
    if (end) *end = p;
    return SaturateToInt(neg ? -v : v);
}

// Like Atoi, but bounded by the view instead of a NUL. No digits give 0, which cannot be told from
// a real 0.
int AtoiView(std::string_view s)
{
    const char* p = s.data();
    const char* const e = p + s.size();
    while (p < e && IsSpaceByte(static_cast<unsigned char>(*p))) ++p;
    bool neg = false;
    if (p < e && (*p == '+' || *p == '-')) {
        neg = (*p == '-');
        ++p;
    }
    long long v = 0;
    while (p < e && *p >= '0' && *p <= '9') {
        if (v < (1LL << 40)) v = v * 10 + (*p - '0');
        ++p;
    }
    return SaturateToInt(neg ? -v : v);
}

double ParseDecimal(std::string_view text)
{
    std::string copy(text);
    for (char& c : copy) {
        unsigned char u = static_cast<unsigned char>(c);
        // Commas count as decimal points only up to the first tab or the first byte from 0x41 to
        // 0x7F: "12,5" followed by a tab and "3,4" gives 12.5, and text after a letter keeps its
        // commas.
        if (u == '\t' || (u >= 0x41 && u <= 0x7F)) break;
        if (c == ',') c = '.';
    }
    return Atof(copy.c_str());
}

std::string FormatFixed(double x, int d)
{
    return Sprintf("%.*f", d, x);
}

namespace {

// "%.*f" for d <= 4 in integer arithmetic: x = m * 2^e exactly, so x * 10^d = m * 5^d * 2^(e + d)
// with m * 5^d below 2^63, and the division by 2^-(e + d) rounds half to even as printf does.
// Returns false where the general formatter must do it.
bool AppendFixedExact(std::string& out, double x, int d)
{
    static const std::uint64_t kPow5[] = {1, 5, 25, 125, 625};
    // The comparison is negated so that NaN is turned away too. The limits keep the result below
    // 10^15 * 10^4 = 10^19, which fits 64 bits.
    if (d < 0 || d > 4 || !(std::fabs(x) < 1e15)) return false;
    const bool neg = std::signbit(x);
    const double a = std::fabs(x);
    std::uint64_t q = 0;
    if (a != 0) {
        std::uint64_t bits;
        std::memcpy(&bits, &a, sizeof bits);
        const int biased = static_cast<int>(bits >> 52);   // the sign bit is clear
        std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
        // A biased exponent of 0 means zero or a subnormal number, without the implicit leading
        // bit; the others get that bit and the exponent less 1023 + 52.
        int e = -1074;
        if (biased != 0) {
            m |= std::uint64_t{1} << 52;
            e = biased - 1075;
        }
        std::uint64_t p = m * kPow5[d];
        // At a shift of -64 or less p, being below 2^63, is worth less than half a unit, so q
        // rightly stays 0.
        int shift = e + d;
        if (shift >= 0) {
            if (shift >= 64 || p > (UINT64_MAX >> shift)) return false;
            q = p << shift;
        } else if (shift > -64) {
            int k = -shift;
            q = p >> k;
            std::uint64_t rest = p & ((std::uint64_t{1} << k) - 1);
            std::uint64_t half = std::uint64_t{1} << (k - 1);
            // For d = 0, 2.5 leaves q = 2 with rest equal to half, and the even 2 stays; 3.5
            // leaves q = 3, which is odd and goes up to 4.
            if (rest > half || (rest == half && (q & 1))) ++q;
        }
    }
    // The digits of q with the decimal point d places from the right, zeros in front as needed.
    char digits[24];
    const int len = static_cast<int>(std::to_chars(digits, digits + sizeof digits, q).ptr - digits);
    char buf[48];
    char* w = buf;
    // The sign comes from x, not from the rounded digits: -0.04 with d = 1 gives "-0.0", as printf
    // does.
    if (neg) *w++ = '-';
    const int intLen = len > d ? len - d : 0;
    if (intLen == 0) *w++ = '0';
    for (int k = 0; k < intLen; ++k) *w++ = digits[k];
    if (d > 0) {
        *w++ = '.';
        // With q = 5 and d = 2 there is one digit and no integer part: "0." is followed by one
        // zero and the 5, giving "0.05". When an integer part exists, this loop adds nothing.
        for (int k = len - intLen; k < d; ++k) *w++ = '0';
        for (int k = intLen; k < len; ++k) *w++ = digits[k];
    }
    out.append(buf, w);
    return true;
}

}  // namespace

void AppendFixed(std::string& out, double x, int d)
{
    if (AppendFixedExact(out, x, d)) return;
    // What remains for to_chars has at most 15 digits before the point and 20 behind it, so sign
    // and point included it fits the 64 bytes of buf.
    if (!std::isfinite(x) || std::fabs(x) >= 1e15 || d < 0 || d > 20) {
        out += FormatFixed(x, d);
        return;
    }
    char buf[64];
    char* p = buf;
    if (std::signbit(x)) *p++ = '-';
    auto r = std::to_chars(p, buf + sizeof buf, std::fabs(x), std::chars_format::fixed, d);
    out.append(buf, r.ptr);
}

std::string FormatInt(int i) { return Sprintf("%d", i); }

// 123 gives "12.3"; dividing by 10.0 rather than 10 keeps the last digit.
std::string FormatTenths(int i) { return FormatFixed(i / 10.0, 1); }

std::string FormatTenthsText(const std::string& text) { return FormatFixed(Atof(text) / 10, 1); }

std::string NormalizeNumberText(const std::string& text, int d)
{
    std::string t = Trim(text);
    // An empty or blank text stays empty instead of becoming a zero; "12,5" with d = 2 gives
    // "12.50".
    if (t.empty()) return t;
    for (char& c : t)
        if (c == ',') c = '.';
    return FormatFixed(Atof(t), d);
}

// ---- text conversions -------------------------------------------------------

std::string FoldUtf8Umlauts(std::string text)
{
    static const char* const pairs[][2] = {
        {"\xC3\xA4", "\xE4"}, {"\xC3\xB6", "\xF6"}, {"\xC3\xBC", "\xFC"}, {"\xC3\x9F", "\xDF"},
        {"\xC3\x84", "A"},    {"\xC3\x96", "\xD6"}, {"\xC3\x9C", "\xDC"},
    };
    // Every sequence in the table begins with C3, so a text without that byte needs no pass.
    if (text.find('\xC3') == std::string::npos) return text;
    for (auto& p : pairs) ReplaceText(text, p[0], p[1], true);
    return text;
}

// The replacements are single Windows-1252 bytes, so a UTF-8 text is no longer valid UTF-8 once
// one is made. "<<<<" becomes one such byte and a "<".
std::string MaskMarkers(std::string text)
{
    ReplaceText(text, "|", "\xA6", true);
    ReplaceText(text, "<<<", "\xAB", true);
    ReplaceText(text, ">>>", "\xBB", true);
    return text;
}

// def stands in only for a missing key; a key stored with an empty value gives that empty value.
std::string LookupDefault(const std::map<std::string, std::string>& map, const std::string& key,
                          const std::string& def)
{
    auto it = map.find(key);
    return it == map.end() ? def : it->second;
}

// ---- trimming ---------------------------------------------------------------

namespace {

// The result points into the caller's characters and must not outlive them; the public functions
// copy it into a string.
std::string_view TrimLeftView(std::string_view s)
{
    size_t b = 0;
    while (b < s.size() && IsSpaceByte(static_cast<unsigned char>(s[b]))) ++b;
    return s.substr(b);
}

std::string_view TrimRightView(std::string_view s)
{
    size_t e = s.size();
    while (e > 0 && IsSpaceByte(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(0, e);
}

}  // namespace

std::string TrimLeft(std::string_view s) { return std::string(TrimLeftView(s)); }

std::string TrimRight(std::string_view s) { return std::string(TrimRightView(s)); }

std::string Trim(std::string_view s) { return std::string(TrimLeftView(TrimRightView(s))); }

// chars is a set, not a suffix: "10.00" with "0." loses both zeros, the point and then the zero
// before it, leaving "1".
std::string TrimRightChars(const std::string& s, const std::string& chars)
{
    size_t e = s.size();
    while (e > 0 && chars.find(s[e - 1]) != std::string::npos) --e;
    return s.substr(0, e);
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    // substr shortens the length to what is there, so a text shorter than the prefix just compares
    // unequal.
    return s.substr(0, prefix.size()) == prefix;
}

// ---- Sprintf ----------------------------------------------------------------

namespace {

// width is a minimum and never cuts body. Left alignment pads with blanks whatever fill says. With
// signAware zeros go behind the sign: "-5" at width 5 becomes "-0005".
void Pad(std::string& out, const std::string& body, int width, bool left, char fill, bool signAware)
{
    int n = static_cast<int>(body.size());
    if (width <= n) {
        out += body;
        return;
    }
    if (left) {
        out += body;
        out.append(static_cast<size_t>(width - n), ' ');
        return;
    }
    if (fill == '0' && signAware && !body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) {
        out += body[0];
        out.append(static_cast<size_t>(width - n), '0');
        out.append(body, 1, std::string::npos);
        return;
    }
    out.append(static_cast<size_t>(width - n), fill);
    out += body;
}

std::string FloatBody(double v, char conv, int prec, bool plus, bool space, bool alt)
{
    std::string body;
    // signbit, unlike v < 0, also sees the minus of -0.0.
    bool neg = std::signbit(v);
    double a = std::fabs(v);
    bool upper = (conv == 'F' || conv == 'E' || conv == 'G');
    if (std::isnan(v)) {
        body = upper ? "NAN" : "nan";
    } else if (std::isinf(v)) {
        body = upper ? "INF" : "inf";
    } else {
        // Fixed notation of 1e308 needs 309 digits before the point.
        char buf[1100];
        std::chars_format f = std::chars_format::fixed;
        if (conv == 'e' || conv == 'E') f = std::chars_format::scientific;
        if (conv == 'g' || conv == 'G') f = std::chars_format::general;
        // The cap at 700 keeps the longest fixed form, 309 digits, a point and 700 decimals,
        // inside buf.
        auto r = std::to_chars(buf, buf + sizeof buf, a, f, prec > 700 ? 700 : prec);
        body.assign(buf, r.ptr);
        if (f == std::chars_format::general && alt && body.find('.') == std::string::npos) body += '.';
        if (upper)
            for (char& c : body)
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    // NaN never shows a minus, even with its sign bit set, but does take the plus or blank that
    // was asked for.
    if (neg && !(std::isnan(v)))
        body.insert(body.begin(), '-');
    else if (plus)
        body.insert(body.begin(), '+');
    else if (space)
        body.insert(body.begin(), ' ');
    return body;
}

}  // namespace

// Arguments are read in the order width, precision, value, each only when the pattern calls for
// it. Their types must match the pattern, since one wrong read would shift those after it.
std::string Sprintf(const char* fmt, ...)
{
    std::string out;
    va_list ap;
    va_start(ap, fmt);
    for (const char* p = fmt; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        ++p;
        if (*p == '%') {
            out += '%';
            continue;
        }
        bool left = false, plus = false, space = false, zero = false, alt = false;
        for (;; ++p) {
            if (*p == '-') left = true;
            else if (*p == '+') plus = true;
            else if (*p == ' ') space = true;
            else if (*p == '0') zero = true;
            else if (*p == '#') alt = true;
            else break;
        }
        int width = 0;
        if (*p == '*') {
            width = va_arg(ap, int);
            // As in C, a negative "*" width means left alignment.
            if (width < 0) {
                left = true;
                width = -width;
            }
            ++p;
        } else {
            while (*p >= '0' && *p <= '9') width = width * 10 + (*p++ - '0');
        }
        // -1 stands for no precision given. A negative "*" precision also stays below zero and is
        // treated the same way.
        int prec = -1;
        if (*p == '.') {
            ++p;
            prec = 0;
            if (*p == '*') {
                prec = va_arg(ap, int);
                ++p;
            } else {
                while (*p >= '0' && *p <= '9') prec = prec * 10 + (*p++ - '0');
            }
        }
        int lcount = 0;
        // "h" is skipped without effect, since a short argument arrives as int anyway; lcount 3
        // marks "z".
        while (*p == 'l' || *p == 'h' || *p == 'z') {
            if (*p == 'l') ++lcount;
            if (*p == 'z') lcount = 3;
            ++p;
        }
        char conv = *p;
        // A pattern that ends inside a conversion ends the output there.
        if (!conv) break;
        char fill = (zero && !left) ? '0' : ' ';
        switch (conv) {
        case 'd':
        case 'i': {
            long long v = lcount == 2 ? va_arg(ap, long long) : lcount == 1 ? va_arg(ap, long) : lcount == 3 ? static_cast<long long>(va_arg(ap, size_t)) : va_arg(ap, int);
            // Negated as unsigned, because the smallest long long has no positive counterpart.
            std::string body = std::to_string(v < 0 ? -static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v));
            if (prec >= 0) {
                // A precision switches zero filling off: "%05.3d" of 7 gives two blanks and "007".
                // With precision 0 the value 0 prints no digits.
                fill = ' ';
                if (static_cast<int>(body.size()) < prec) body.insert(0, static_cast<size_t>(prec) - body.size(), '0');
                if (prec == 0 && v == 0) body.clear();
            }
            if (v < 0) body.insert(body.begin(), '-');
            else if (plus) body.insert(body.begin(), '+');
            else if (space) body.insert(body.begin(), ' ');
            Pad(out, body, width, left, fill, true);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            unsigned long long v = lcount == 2 ? va_arg(ap, unsigned long long) : lcount == 1 ? va_arg(ap, unsigned long) : lcount == 3 ? va_arg(ap, size_t) : va_arg(ap, unsigned int);
            char buf[32];
            auto r = std::to_chars(buf, buf + sizeof buf, v, conv == 'u' ? 10 : 16);
            std::string body(buf, r.ptr);
            if (conv == 'X')
                for (char& c : body)
                    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 32);
            if (prec >= 0) {
                fill = ' ';
                if (static_cast<int>(body.size()) < prec) body.insert(0, static_cast<size_t>(prec) - body.size(), '0');
            }
            Pad(out, body, width, left, fill, false);
            break;
        }
        case 'c': {
            char c = static_cast<char>(va_arg(ap, int));
            Pad(out, std::string(1, c), width, left, ' ', false);
            break;
        }
        case 's': {
            const char* s = va_arg(ap, const char*);
            // The string is read up to its NUL before the precision cuts it, so it must end in one
            // even for "%.3s".
            std::string body = s ? s : "(null)";
            if (prec >= 0 && static_cast<size_t>(prec) < body.size()) body.resize(static_cast<size_t>(prec));
            Pad(out, body, width, left, ' ', false);
            break;
        }
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G': {
            double v = va_arg(ap, double);
            if (prec < 0) prec = 6;
            if ((conv == 'g' || conv == 'G') && prec == 0) prec = 1;
            std::string body = FloatBody(v, conv, prec, plus, space, alt);
            bool finite = std::isfinite(v);
            // inf and nan are padded with blanks even when the pattern asks for zeros.
            Pad(out, body, width, left, finite ? fill : ' ', true);
            break;
        }
        default:
            // An unknown conversion is written out as it stands and takes no argument; its flags
            // and width are dropped.
            out += '%';
            out += conv;
            break;
        }
    }
    va_end(ap);
    return out;
}
