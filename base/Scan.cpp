/*
 * Reads values out of text by walking pattern and text side by side, with p as the place in the
 * text. Scan stops at the first mismatch or at the end of the text and keeps what was assigned so
 * far. Integers are read here, floating numbers by AtofRange, both within the width limit. A
 * pointer is taken from the argument list only for a conversion that succeeds and is not
 * suppressed, so the pointers must match the pattern in order and type.
 */
#include "base/Scan.h"

#include <cstdarg>
#include <limits>

#include "base/Util.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

float ToFloat(double v)
{
    // Out of float's range the conversion is undefined; strtof gives infinity there.
    if (v > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (v < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

}  // namespace

int Scan(std::string_view text, const char* fmt, ...)
{
    // A NUL ends the text, as it ends a C string.
    size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    const char* p = text.data();
    const char* const end = p + text.size();

    va_list ap;
    va_start(ap, fmt);
    int assigned = 0;
    bool converted = false;   // any conversion attempted successfully, for the -1 rule
    // A suppressed conversion counts as converted but not as assigned: "%*d %d" on "5" gives 0,
    // not -1.
    auto inputEnds = [&] { return converted ? assigned : -1; };
    // -2 means the walk goes on; the real results are -1 and up.
    int result = -2;

    for (const char* f = fmt; *f && result == -2; ++f) {
        unsigned char fc = static_cast<unsigned char>(*f);
        if (IsSpaceByte(fc)) {
            while (p < end && IsSpaceByte(static_cast<unsigned char>(*p))) ++p;
            continue;
        }
        if (fc != '%' || f[1] == '%') {
            // For "%%" f moves to the second "%", which is then matched like a plain character,
            // without skipping white space.
            if (fc == '%') ++f;
            if (p >= end) {
                result = inputEnds();
                break;
            }
            if (*p != *f) {
                result = assigned;
                break;
            }
            ++p;
            continue;
        }
        ++f;
        bool suppress = false;
        if (*f == '*') {
            suppress = true;
            ++f;
        }
        long long width = 0;
        while (IsDigit(*f)) {
            if (width < 1000000) width = width * 10 + (*f - '0');
            ++f;
        }
        bool isLong = false;
        if (*f == 'l') {
            isLong = true;
            ++f;
        }
        char conv = *f;
        if (conv != 'd' && conv != 'f' && conv != 'e' && conv != 'g') {
            result = assigned;   // unsupported pattern: stop like a matching failure
            break;
        }
        while (p < end && IsSpaceByte(static_cast<unsigned char>(*p))) ++p;
        if (p >= end) {
            result = inputEnds();
            break;
        }
        // The width counts from after the skipped white space: "%3d" on "  12345" takes "123" and
        // leaves "45".
        const char* limit = (width > 0 && width < end - p) ? p + width : end;
        if (conv == 'd') {
            const char* q = p;
            bool neg = false;
            if (q < limit && (*q == '+' || *q == '-')) neg = (*q++ == '-');
            if (q >= limit || !IsDigit(*q)) {
                result = assigned;
                break;
            }
            long long v = 0;
            while (q < limit && IsDigit(*q)) {
                // Once v reaches 2^40 further digits are consumed but no longer added; the value
                // is beyond 32 bits by then and saturates.
                if (v < (1LL << 40)) v = v * 10 + (*q - '0');
                ++q;
            }
            p = q;
            converted = true;
            if (!suppress) {
                *va_arg(ap, int*) = SaturateToInt(neg ? -v : v);
                ++assigned;
            }
        } else {
            const char* q = nullptr;
            double v = AtofRange(p, limit, &q);
            if (q == p) {
                result = assigned;
                break;
            }
            p = q;
            converted = true;
            if (!suppress) {
                if (isLong) *va_arg(ap, double*) = v;
                else *va_arg(ap, float*) = ToFloat(v);
                ++assigned;
            }
        }
    }
    va_end(ap);
    return result == -2 ? assigned : result;
}
