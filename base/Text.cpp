/*
 * Converts between Windows-1252 and UTF-8 in both directions and checks UTF-8. SequenceLength
 * decides what is well formed for IsValidUtf8 and ValidUtf8, while ToCp1252 decodes by itself.
 * kHigh serves both ways: indexed by byte in FromCp1252 and searched by code point in ByteFor.
 * Malformed input raises no error; the converters take it byte by byte.
 */
#include "base/Text.h"

#include <cstdint>

namespace platform {

namespace {

// 0x80..0x9F; 0 marks the five bytes Windows-1252 leaves undefined (they map to C1 controls).
const std::uint16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The lead byte carries the length and the top bits, each further byte six more: 0x20AC becomes E2
// 82 AC.
void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int ByteFor(std::uint32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    // 0x20AC stands first in the table and gives 0x80; a code point that has no byte ends at -1.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp && cp != 0) return 0x80 + i;
    if (cp >= 0x80 && cp <= 0x9F) return static_cast<int>(cp);   // undefined bytes round-trip
    return -1;
}

// Length of the well-formed UTF-8 sequence at s[i], or 0 when none starts there.
std::size_t SequenceLength(const std::string& s, std::size_t i)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    // C0 and C1 could only start overlong two-byte forms, and F5 upwards lies past U+10FFFF, so
    // none of them is a lead byte.
    std::size_t n = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    std::uint32_t cp = c & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // A value that would fit a shorter form is refused, E0 80 80 for instance; surrogates fall to
    // the next test.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
    return n;
}

}  // namespace

bool IsValidUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = SequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ValidUtf8(const std::string& text)
{
    if (IsValidUtf8(text)) return text;
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = SequenceLength(text, i);
        if (n) {
            out.append(text, i, n);
            i += n;
        } else {
            // Only one byte is consumed, since the next one may start a proper sequence: E4 C3 A4
            // becomes C3 A4 C3 A4.
            out += FromCp1252(std::string(1, text[i]));
            ++i;
        }
    }
    return out;
}

std::string FromCp1252(const std::string& in)
{
    std::string out;
    out.reserve(in.size() + in.size() / 8);
    for (unsigned char c : in) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0xA0) {
            std::uint32_t cp = kHigh[c - 0x80];
            // An undefined byte such as 0x81 becomes U+0081, which ByteFor turns back into 0x81.
            AppendUtf8(out, cp ? cp : c);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

std::string ToCp1252(const std::string& in)
{
    std::string out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        unsigned char c = static_cast<unsigned char>(in[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        int len = (c >= 0xF0 && c < 0xF8) ? 4 : (c >= 0xE0) ? 3 : (c >= 0xC2 && c < 0xE0) ? 2 : 0;
        std::uint32_t cp = 0;
        bool ok = len > 0 && i + len <= in.size();
        if (ok) {
            cp = c & (0xFF >> (len + 1));
            for (int k = 1; k < len; ++k) {
                unsigned char d = static_cast<unsigned char>(in[i + k]);
                if ((d & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                cp = (cp << 6) | (d & 0x3F);
            }
        }
        if (!ok) {
            // A byte that starts no sequence, or whose sequence is cut off by the end, passes
            // through as it is, and decoding resumes at the next byte.
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        int b = ByteFor(cp);
        out += b < 0 ? '?' : static_cast<char>(b);
        // The whole sequence is consumed, so a character without a byte leaves a single "?".
        i += static_cast<size_t>(len);
    }
    return out;
}

}  // namespace platform
