#pragma once
// One measured point. Stations in dm, deviations and limits in 1/10 mm, widths in cm.

#include <string>
#include <string_view>

#include "measurement/Kommentar.h"

#include "base/Saturate.h"

// Rounds half away from zero; saturates to the 32-bit range, NaN gives 0.
inline int RoundHalfAway(double x)
{
    return SaturateToInt(x < 0 ? x - 0.5 : x + 0.5);
}

// 40 bytes, without padding: a run holds two arrays of them, a million points each.
struct MESSUNG {
    int wert = 0;
    int station = 0;
    int breite = 0;
    int grenzwert = -1;
    double geschw = -1.0;
    CKommentar kommentar;
    bool hatKommentar = false;

    void SetValueMm(double mm) { wert = RoundHalfAway(mm * 10.0); }
    double ValueMm() const { return wert / 10.0; }
    // Trims, folds UTF-8 umlauts and flags the point; an empty result leaves the flag alone.
    void SetComment(std::string_view text);
};
