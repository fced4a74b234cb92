#pragma once
// Byte-oriented text and number helpers shared by every subsystem.
// Texts are Windows-1252 bytes; nothing here consults the user's locale.

#include <charconv>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/Saturate.h"

// Searching and replacing.
int FindText(const std::string& text, const std::string& sub, int from = 0);
int ReverseFindNoCase(const std::string& text, const std::string& sub);
// Replaces from the left; inserted text is never searched again. Returns the count.
int ReplaceText(std::string& text, const std::string& old, const std::string& neu, bool all = true);

// Fields of separated texts, counted from 0.
std::string Field(const std::string& text, const std::string& sep, int n);
std::string FieldByChar(const std::string& text, char c, int n);
int CountFields(const std::string& text, const std::string& sep);
int CountFields(const std::string& text, char c);
std::string Bracketed(const std::string& text, const std::string& open, const std::string& close, int n);

// Numbers.
double ParseDecimal(std::string_view text);
std::string FormatFixed(double x, int d);
// Appends FormatFixed(x, d) without building a temporary; for per-point loops.
void AppendFixed(std::string& out, double x, int d);
// Writes FormatFixed(n / 10^Shift, D) at w from n's digits and returns the end; at most
// kFixedIntChars bytes. The same text: the double nearest to n / 10^Shift lies far closer to
// it than half a unit of the D-th decimal. Constant Shift and D keep the divisions cheap.
inline constexpr int kFixedIntChars = 20;
template <int Shift, int D>
char* WriteFixedInt(char* w, int n)
{
    static_assert(0 <= Shift && Shift <= D && D <= 6);
    constexpr std::uint32_t kDivisor = Shift == 0 ? 1 : Shift == 1 ? 10 : Shift == 2 ? 100 : Shift == 3 ? 1000
                                     : Shift == 4 ? 10000 : Shift == 5 ? 100000 : 1000000;
    const std::uint32_t a = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    if (n < 0) *w++ = '-';
    w = std::to_chars(w, w + 10, a / kDivisor).ptr;
    if constexpr (D > 0) {
        *w++ = '.';
        std::uint32_t fraction = a % kDivisor;
        for (int k = Shift - 1; k >= 0; --k) {
            w[k] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        w += Shift;
        for (int k = Shift; k < D; ++k) *w++ = '0';
    }
    return w;
}
std::string FormatInt(int i);
std::string FormatTenths(int i);
std::string FormatTenthsText(const std::string& text);
std::string NormalizeNumberText(const std::string& text, int d);

// Text conversions.
std::string FoldUtf8Umlauts(std::string text);
std::string MaskMarkers(std::string text);
std::string LookupDefault(const std::map<std::string, std::string>& map, const std::string& key,
                          const std::string& def);

// Locale-free equivalents of the C conversions the file formats were written against.
double Atof(const char* s, const char** end = nullptr);   // like atof/strtod, "." only
double AtofRange(const char* first, const char* last, const char** end = nullptr);
inline double Atof(const std::string& s) { return Atof(s.c_str()); }
int Atoi(const char* s, const char** end = nullptr);      // like strtol, saturated to 32 bits
inline int Atoi(const std::string& s) { return Atoi(s.c_str()); }
// The same on a view that need not end in NUL: only its own bytes are read.
int AtoiView(std::string_view s);
inline double AtofView(std::string_view s) { return AtofRange(s.data(), s.data() + s.size()); }
// SaturateToInt: base/Saturate.h.

// printf without the locale: %d %i %u %ld %lld %x %X %c %s %f %lf %e %g %% with flags,
// width and precision. "%s" takes a const char*.
std::string Sprintf(const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Trimming of blanks, tabs, CR, LF, VT and FF.
bool IsSpaceByte(unsigned char c);
std::string Trim(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);
std::string TrimRightChars(const std::string& s, const std::string& chars);
bool StartsWith(std::string_view s, std::string_view prefix);
