#pragma once
// One measured point. Stations in dm, deviations and limits in 1/10 mm, widths in cm.

#include <string>

// Rounds half away from zero; saturates to the 32-bit range, NaN gives 0.
int RoundHalfAway(double x);

struct MESSUNG {
    int wert = 0;
    int station = 0;
    bool hatKommentar = false;
    std::string kommentar;
    int breite = 0;
    double geschw = -1.0;
    int grenzwert = -1;

    void SetValueMm(double mm);
    double ValueMm() const { return wert / 10.0; }
    // Trims, folds UTF-8 umlauts and flags the point; an empty result leaves the flag alone.
    void SetComment(const std::string& text);
};
