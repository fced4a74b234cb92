#pragma once
// Track section records: ABSCHNITT as the evaluation looks sections up, Abschnitt as the
// section list and the speed statistics work with them.

#include <string>

struct ABSCHNITT {
    int von = 0;             // dm
    int bis = 0;             // dm, not stored: the next section's start or the range end
    int breite = 0;          // cm
    int grenzwert = 0;       // 1/10 mm; 0 when not evaluated
    int hilfswert = 0;       // 1/10 mm, carried through
    double faktorK = 0.0;
    double einheitspreis = 0.0;
    bool auswerten = false;
    std::string fahrbahnoberflaeche;
    std::string mittlereGeschw;
    std::string standardabweichung;
    std::string varK;
};

struct Abschnitt {
    int indexVon = 0;        // first measurement-point index
    int indexBis = 0;        // end index, exclusive
    int von = 0;
    int bis = 0;
    int breite = 0;
    int grenzwert = 0;
    int hilfswert = 10;
    std::string faktorK;     // as entered
    std::string einheitspreis;
    bool auswerten = true;
    std::string fahrbahnoberflaeche;
    std::string mittlereGeschw;
    std::string standardabweichung;
    std::string varK;
};
