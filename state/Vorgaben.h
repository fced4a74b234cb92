#pragma once
// Display and print settings: the application's defaults for new runs and the per-file copy.

#include <string>
#include <vector>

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

// One stored field of VORGABEN with its two names: the registry's (group and value) and the
// processing state's key. The registry reader and the ".zi4" reader and writer all take their
// names from VorgabenFelder(), so a field added there is read and written everywhere.
struct VorgabenFeld {
    enum class Art { Farbe, TextFarbe, Dicke, Zahl, Text };

    Art art;
    int index;                  // into Farbe, TextFarbe or Dicke; -1 for the other kinds
    std::string gruppe;         // registry group: "Farben", "Dicken", "Druck" or "Sonstiges"
    std::string name;           // registry value
    std::string zi4Schluessel;  // key in the processing state
    int VORGABEN::*zahl = nullptr;          // Art::Zahl
    std::string VORGABEN::*text = nullptr;  // Art::Text

    // The int the field stands for (every kind but Art::Text).
    int& Zahl(VORGABEN& v) const;
    int Zahl(const VORGABEN& v) const { return Zahl(const_cast<VORGABEN&>(v)); }
};

// Every field in the processing state's order: nine line colours, six text colours, nine pen
// widths, then the print and other values.
const std::vector<VorgabenFeld>& VorgabenFelder();
