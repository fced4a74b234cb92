#pragma once
// Display and print settings: the application's defaults for new runs and the per-file copy.

#include <string>

struct VORGABEN {
    int Farbe[9];
    int TextFarbe[6];
    int Dicke[9];
    int linkerRand;
    int VarKanzeigen;
    int Nummerierung;
    int MetadatenAufFolgeseiten;
    int DisplaySpeed;
    int SpiegelabfrageAbschalten;
    int CheckNegativ;
    std::string NrAusWertung;
    std::string NrDiagramme;
    int Waerung;

    VORGABEN() { SetDefaults(); }
    void SetDefaults();
    bool operator==(const VORGABEN&) const;
};
