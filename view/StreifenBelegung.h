#pragma once
// What is already drawn in and around one strip and must stay readable: texts and boxes as
// rectangles, separator lines, cross bars and leaders as thin rectangles. The placement of every
// later text asks it for free room. Strip coordinates (y up); reset for every strip.

#include <algorithm>
#include <vector>

struct Flaeche {
    long long left = 0, top = 0, right = 0, bottom = 0;   // top > bottom
};

class CStreifenBelegung {
public:
    void Clear()
    {
        texte.clear();
        linien.clear();
    }
    void AddText(const Flaeche& f) { texte.push_back(f); }
    // A line of pen width `breite`; only vertical and horizontal lines are kept.
    void AddLine(long long x1, long long y1, long long x2, long long y2, int breite = 10)
    {
        const long long h = breite / 2 + 1;
        linien.push_back({std::min(x1, x2) - h, std::max(y1, y2) + h, std::max(x1, x2) + h, std::min(y1, y2) - h});
    }

    static bool Schneiden(const Flaeche& a, const Flaeche& b, long long abstand = 0)
    {
        return a.left < b.right + abstand && b.left < a.right + abstand && a.bottom < b.top + abstand &&
               b.bottom < a.top + abstand;
    }
    // f keeps `abstandText` from every text (the glyph-free top sliver of a cell, anteil of its
    // height, may touch) and `abstandLinie` from every line.
    bool Frei(const Flaeche& neu, long long abstandText, long long abstandLinie) const
    {
        const Flaeche f{neu.left, neu.top - (neu.top - neu.bottom) * 15 / 100, neu.right, neu.bottom};
        for (const Flaeche& t : texte) {
            const long long sliver = (t.top - t.bottom) * 15 / 100;
            const Flaeche g{t.left, t.top - sliver, t.right, t.bottom};
            // A word space beside a text; stacked cells may touch.
            if (f.left < g.right + abstandText && g.left < f.right + abstandText && f.bottom < g.top &&
                g.bottom < f.top)
                return false;
        }
        for (const Flaeche& l : linien)
            if (Schneiden(f, l, abstandLinie)) return false;
        return true;
    }
    // A line to be drawn crosses no text.
    bool LinieFrei(long long x1, long long y1, long long x2, long long y2, long long abstand = 20) const
    {
        const Flaeche f{std::min(x1, x2), std::max(y1, y2), std::max(x1, x2), std::min(y1, y2)};
        for (const Flaeche& t : texte) {
            const long long sliver = (t.top - t.bottom) * 15 / 100;
            if (Schneiden(f, Flaeche{t.left, t.top - sliver, t.right, t.bottom}, abstand)) return false;
        }
        return true;
    }

    std::vector<Flaeche> texte;
    std::vector<Flaeche> linien;
};
