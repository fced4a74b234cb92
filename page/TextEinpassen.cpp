/*
 * Fits a UTF-8 text into a given width and room height, giving up as little as possible: first one
 * line in a smaller font, then several lines, and last a text cut with an omission mark. FitText
 * only measures and returns the font and lines; DrawFittedText places them. Widths depend on the
 * font set on the surface, so it has to be set before each measurement. Drawing compares the
 * fitted font with the surface's current one, so the original font must be set again by then.
 */
#include "page/TextEinpassen.h"

#include <algorithm>

namespace {

// Byte offsets where UTF-8 characters start, and the end.
std::vector<size_t> Zeichengrenzen(const std::string& t)
{
    std::vector<size_t> g;
    for (size_t i = 0; i < t.size(); ++i)
        if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) g.push_back(i);
    g.push_back(t.size());
    return g;
}

int Breite(platform::Surface& s, const std::string& t)
{
    return t.empty() ? 0 : s.TextExtent(t).cx;
}

std::string OhneEndLeerzeichen(std::string t)
{
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// Breaks t into lines of at most `breite`, at blanks where it can, inside a word where a word
// alone is too wide. Stops after maxZeilen lines; rest receives what did not fit.
std::vector<std::string> Umbrechen(platform::Surface& s, const std::string& t, int breite, int maxZeilen,
                                   std::string& rest)
{
    std::vector<std::string> zeilen;
    size_t pos = 0;
    while (pos < t.size() && static_cast<int>(zeilen.size()) < maxZeilen) {
        while (pos < t.size() && t[pos] == ' ') ++pos;
        if (pos >= t.size()) break;
        // The longest run of whole words from pos that fits.
        size_t ende = pos, versuch = pos;
        while (versuch < t.size()) {
            size_t naechstes = t.find(' ', versuch + 1);
            if (naechstes == std::string::npos) naechstes = t.size();
            // Measures the whole run from pos rather than adding up words, so the blanks between
            // them count too.
            if (Breite(s, t.substr(pos, naechstes - pos)) > breite) break;
            ende = naechstes;
            versuch = naechstes;
        }
        if (ende == pos) {
            // One word wider than the line: as many characters as fit.
            const std::vector<size_t> g = Zeichengrenzen(t.substr(pos));
            // Starting at 1 takes at least one character even when none fits, so pos always
            // advances and the outer loop ends.
            size_t lo = 1, hi = g.size() - 1;   // characters
            while (lo < hi) {
                // Rounds up, because with lo 3 and hi 4 rounding down would give 3 again and never
                // finish.
                const size_t mitte = (lo + hi + 1) / 2;
                if (Breite(s, t.substr(pos, g[mitte])) <= breite) lo = mitte;
                else hi = mitte - 1;
            }
            ende = pos + g[lo];
        }
        zeilen.push_back(OhneEndLeerzeichen(t.substr(pos, ende - pos)));
        pos = ende;
    }
    while (pos < t.size() && t[pos] == ' ') ++pos;
    // Blanks were skipped first, so trailing blanks alone leave rest empty and do not count as
    // text that did not fit.
    rest = t.substr(pos);
    return zeilen;
}

platform::Font MitHoehe(platform::Font f, int h)
{
    f.height = h;
    return f;
}

}  // namespace

// Binary search for the most characters that fit together with the omission mark. Blanks before
// the mark are dropped. If not even one character fits, the mark alone is returned, whatever its
// width.
std::string ElideText(platform::Surface& s, const std::string& utf8, int breite)
{
    if (Breite(s, utf8) <= breite) return utf8;
    const std::vector<size_t> g = Zeichengrenzen(utf8);
    size_t lo = 0, hi = g.size() - 1;   // characters kept
    while (lo < hi) {
        const size_t mitte = (lo + hi + 1) / 2;
        if (Breite(s, OhneEndLeerzeichen(utf8.substr(0, g[mitte])) + kAuslassung) <= breite) lo = mitte;
        else hi = mitte - 1;
    }
    return OhneEndLeerzeichen(utf8.substr(0, g[lo])) + kAuslassung;
}

Einpassung FitText(platform::Surface& s, const platform::Font& font, const std::string& utf8, int breite,
                     int raumHoehe, int minHoehe)
{
    // Measuring changes the surface's font; this puts the caller's font back on every return.
    platform::SurfaceState keep(s);
    Einpassung e;
    e.font = font;
    const int voll = font.height;
    // Without a minimum height the font may shrink to 70 percent, for example from 350 to 245. A
    // minimum above the full height is capped, so the text never grows.
    const int kleinste = std::min(voll, minHoehe > 0 ? minHoehe : voll * 7 / 10);
    s.SetFont(font);
    int w = Breite(s, utf8);
    if (w <= breite || breite <= 0 || voll <= 0) {
        e.zeilen.push_back(utf8);
        return e;
    }
    // Smaller; glyph widths do not scale exactly with the height, so measure again.
    platform::Font f = font;
    for (int versuch = 0; versuch < 6 && f.height > kleinste && w > breite; ++versuch) {
        const long long h = static_cast<long long>(f.height) * breite / std::max(w, 1);
        // The upper bound makes every try at least one unit smaller, even if the proportion rounds
        // to the same height. Height 350 with width 5000 for 4000 gives 280. The loop condition
        // keeps kleinste at or below that bound.
        f.height = static_cast<int>(std::clamp<long long>(h, kleinste, f.height - 1));
        s.SetFont(f);
        w = Breite(s, utf8);
    }
    e.verkleinert = true;
    if (w <= breite) {
        e.font = f;
        e.zeilen.push_back(utf8);
        return e;
    }
    // Wrapped, in the largest font whose lines fill the room.
    for (int h = std::min(voll, raumHoehe / 2); h >= kleinste && h > 0; h -= std::max(1, voll / 20)) {
        const int maxZeilen = raumHoehe / h;
        if (maxZeilen < 2) break;
        s.SetFont(MitHoehe(font, h));
        std::string rest;
        std::vector<std::string> zeilen = Umbrechen(s, utf8, breite, maxZeilen, rest);
        // An empty rest means the whole text found a place. The first height that manages this
        // wins, as heights are tried from large to small.
        if (rest.empty()) {
            e.font = MitHoehe(font, h);
            e.verkleinert = h < voll;
            e.zeilen = std::move(zeilen);
            return e;
        }
    }
    // Cut, in the smallest font: on the last line the room has.
    e.font = MitHoehe(font, kleinste);
    s.SetFont(e.font);
    const int maxZeilen = std::max(1, raumHoehe / std::max(kleinste, 1));
    std::string rest;
    e.zeilen = Umbrechen(s, utf8, breite, maxZeilen, rest);
    // A text of blanks alone yields no line, but back() below needs one.
    if (e.zeilen.empty()) e.zeilen.push_back(std::string());
    if (!rest.empty()) {
        std::string& letzte = e.zeilen.back();
        // The mark is appended before eliding, so it appears even if the joined text were to fit.
        // Joining the rest lets the last line fill up with part of the next word.
        letzte = ElideText(s, letzte + " " + rest + kAuslassung, breite);
        e.gekuerzt = true;
    }
    return e;
}

void DrawFittedText(platform::Surface& s, const Einpassung& e, int left, int right, int textTop, int raumTop,
                       platform::HAlign h, bool imRechteck)
{
    platform::SurfaceState keep(s);
    // Must be read before the fitted font is set, since the shift below needs the original height.
    const platform::Font vorher = s.GetFont();
    s.SetFont(e.font);
    const int zelle = e.font.height;
    int top = textTop;
    if (e.zeilen.size() > 1) top = raumTop;
    else if (e.verkleinert) top = textTop - (vorher.height - zelle) * 4 / 5;   // the ascent is about 4/5 of the cell
    for (const std::string& z : e.zeilen) {
        if (!z.empty()) {
            if (imRechteck) {
                s.TextRect(left, top, right, top - zelle, z, h, platform::VAlign::Top);
            } else {
                s.SetTextAlign(h, platform::VAlign::Top);
                const int x = h == platform::HAlign::Left ? left : h == platform::HAlign::Right ? right : (left + right) / 2;
                s.Text(x, top, z);
            }
        }
        // Empty lines are not drawn but still take up their height.
        top -= zelle;
    }
}

void PutFittedText(platform::Surface& s, const std::string& utf8, int left, int right, int textTop, int raumTop,
                   int raumBottom, platform::HAlign h, bool imRechteck, int minHoehe)
{
    // The room height is top minus bottom, as y grows upward.
    const Einpassung e = FitText(s, s.GetFont(), utf8, right - left, raumTop - raumBottom, minHoehe);
    DrawFittedText(s, e, left, right, textTop, raumTop, h, imRechteck);
}
