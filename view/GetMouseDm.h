#pragma once
// The plot areas of the strips last drawn, with their station ranges, for mouse picking.

#include "platform/Surface.h"

class CGetMouseDm {
public:
    static constexpr int kMax = 3;

    struct Flaeche {
        int left = 0, top = 0, right = 0, bottom = 0;   // page coordinates
        long long von = 0;                              // start station of the strip, dm
        long long bis = 0;                              // end station, dm
    };

    void Clear() { anzahl_ = 0; }
    // Ignored once three strips are stored.
    void AddStrip(int left, int top, int right, int bottom, long long von, long long bis);
    // The station under a point: the first stored strip whose (normalised) rectangle holds
    // the point decides; false when none does.
    bool HitTest(platform::Point p, int& station) const;

    int Count() const { return anzahl_; }
    const Flaeche& At(int i) const { return eintraege_[i < 0 ? 0 : (i >= kMax ? kMax - 1 : i)]; }

private:
    Flaeche eintraege_[kMax];
    int anzahl_ = 0;
};
