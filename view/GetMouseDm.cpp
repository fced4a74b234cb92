/*
 * Turns a mouse point into a station by testing the stored strip rectangles in order and reading
 * the first hit's axis at the point's distance from its left edge.
 */
#include "view/GetMouseDm.h"

#include <algorithm>

#include "base/Util.h"
#include "view/Achse.h"

void CGetMouseDm::AddStrip(int left, int top, int right, int bottom, long long von, long long bis)
{
    if (anzahl_ >= kMax) return;
    eintraege_[anzahl_++] = Flaeche{left, top, right, bottom, von, bis};
}

bool CGetMouseDm::HitTest(platform::Point p, int& station) const
{
    for (int i = 0; i < anzahl_; ++i) {
        const Flaeche& f = eintraege_[i];
        const int l = std::min(f.left, f.right), r = std::max(f.left, f.right);
        const int b = std::min(f.top, f.bottom), t = std::max(f.top, f.bottom);
        if (p.x < l || p.x > r || p.y < b || p.y > t) continue;
        Achse achse;
        achse.laenge = r - l;
        achse.min = static_cast<double>(f.von);
        achse.max = static_cast<double>(f.bis);
        // With l = 100 and r = 1100, p.x = 350 goes in as 250 on an axis 1000 long.
        station = SaturateToInt(achse.ToValue(static_cast<double>(p.x) - l));
        return true;
    }
    // On a miss station keeps the caller's value.
    return false;
}
