#pragma once
// Records of the evaluation: one exceedance, and one range excluded from detection.

#include <string>

struct UEBERSCHREITUNG {
    int seite = -999;        // diagram page the mark is drawn on; -999 until drawn
    int station = 0;         // dm
    int messwert = 0;        // 1/10 mm
    int p = 0;               // mm
    int lfdNr = 0;           // 1..n in sorted order
    int pQuadrat = 0;        // mm²
    bool beruecksichtigen = true;
    double geschw = -1.0;    // km/h; negative when unknown
};

struct BEREICH_OHNE_ERKENNUNG_DATEN {
    int von = 0;             // dm
    int bis = 0;             // dm
    int unbenutzt = 0;
    std::string bemerkung;
};
