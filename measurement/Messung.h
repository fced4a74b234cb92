#pragma once
// One measured point. Stations in dm, deviations and limits in 1/10 mm, widths in cm.

#include "base/Saturate.h"

// Rounds half away from zero; saturates to the 32-bit range, NaN gives 0.
inline int RoundHalfAway(double x)
{
    return SaturateToInt(x < 0 ? x - 0.5 : x + 0.5);
}

// 24 bytes without padding: a run holds millions of them. Its remark, rare, is kept by the
// run beside its points (CMessFahrtDaten::kommentare).
struct MESSUNG {
    int wert = 0;
    int station = 0;
    int breite = 0;
    int grenzwert = -1;
    double geschw = -1.0;

    void SetValueMm(double mm) { wert = RoundHalfAway(mm * 10.0); }
    double ValueMm() const { return wert / 10.0; }
};
static_assert(sizeof(MESSUNG) == 24, "a point is 24 bytes");
