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

// 32 bytes without padding: a run holds millions of them. The flag hatKommentar lives in
// kommentar's spare bit; it is read and set here.
struct MESSUNG {
    int wert = 0;
    int station = 0;
    int breite = 0;
    int grenzwert = -1;
    double geschw = -1.0;
    CKommentar kommentar;

    // The point carries a remark; set on its own, it may stand with an empty text.
    bool hatKommentar() const { return kommentar.Flag(); }
    void SetHatKommentar(bool on) { kommentar.SetFlag(on); }

    void SetValueMm(double mm) { wert = RoundHalfAway(mm * 10.0); }
    double ValueMm() const { return wert / 10.0; }
    // Trims, folds UTF-8 umlauts and flags the point; an empty result leaves the flag alone.
    void SetComment(std::string_view text);
};
static_assert(sizeof(MESSUNG) <= 32, "a point is 32 bytes");
