#pragma once
// Texts of the diagram: one at a station, one over a station range.

#include <string>

struct TEXTDATEN {
    int station = 0;           // dm
    int stationOriginal = 0;   // star texts: the station before the kilometrage adjustment
    std::string text;
    int gruppe = 0;            // text group 0..5
};

struct BEREICHSTEXTDATEN {
    int von = 0;
    int bis = 0;
    std::string text;
    int gruppe = 0;
};
