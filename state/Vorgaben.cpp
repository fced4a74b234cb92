/*
 * Sets and compares the display and print settings, and describes them as a table of stored
 * fields. VorgabenFelder() builds that table once; a reader or writer walks it and reaches the int
 * of an entry through VorgabenFeld::Zahl, or a string through the entry's text pointer. A new
 * member of VORGABEN needs a line in SetDefaults, in operator== and in the table, because nothing
 * links the three.
 */
#include "state/Vorgaben.h"

#include "base/Util.h"

namespace {

constexpr int kFarben[9] = {0x000000, 0xC000C0, 0x001EFF, 0xBE1E00, 0x0080FF,
                            0x00FF00, 0x008000, 0xFF8000, 0xC0C0C0};

}  // namespace

// The constructor relies on this to give the int members and arrays a value, as they have no
// initialisers of their own. A member left out here would start indeterminate.
void VORGABEN::SetDefaults()
{
    for (int i = 0; i < 9; ++i) Farbe[i] = kFarben[i];
    // The six text groups start with the first six line colours.
    for (int i = 0; i < 6; ++i) TextFarbe[i] = kFarben[i];
    for (int i = 0; i < 9; ++i) Dicke[i] = 10;
    linkerRand = 0;
    VarKanzeigen = 1;
    Nummerierung = 0;
    MetadatenAufFolgeseiten = 0;
    DisplaySpeed = 1;
    SpiegelabfrageAbschalten = 0;
    CheckNegativ = 0;
    // assign(count, char) keeps GCC 12 from a false -Wrestrict on the literal assignment.
    NrAusWertung.assign(1, '1');
    NrDiagramme.assign(1, '2');
    Waerung = 0;
}

bool VORGABEN::operator==(const VORGABEN& o) const
{
    for (int i = 0; i < 9; ++i)
        if (Farbe[i] != o.Farbe[i] || Dicke[i] != o.Dicke[i]) return false;
    for (int i = 0; i < 6; ++i)
        if (TextFarbe[i] != o.TextFarbe[i]) return false;
    return linkerRand == o.linkerRand && VarKanzeigen == o.VarKanzeigen && Nummerierung == o.Nummerierung &&
           MetadatenAufFolgeseiten == o.MetadatenAufFolgeseiten && DisplaySpeed == o.DisplaySpeed &&
           SpiegelabfrageAbschalten == o.SpiegelabfrageAbschalten && CheckNegativ == o.CheckNegativ &&
           NrAusWertung == o.NrAusWertung && NrDiagramme == o.NrDiagramme && Waerung == o.Waerung;
}

// Must not be called for Art::Text: the default branch would then follow a null member pointer.
// The index is not checked; the entries built by reihe keep it within their array.
int& VorgabenFeld::Zahl(VORGABEN& v) const
{
    switch (art) {
    case Art::Farbe: return v.Farbe[index];
    case Art::TextFarbe: return v.TextFarbe[index];
    case Art::Dicke: return v.Dicke[index];
    default: return v.*zahl;
    }
}

const std::vector<VorgabenFeld>& VorgabenFelder()
{
    using A = VorgabenFeld::Art;
    // Built on the first call and kept until the program ends, so references to its entries stay
    // valid.
    static const std::vector<VorgabenFeld> felder = [] {
        std::vector<VorgabenFeld> f;
        // Numbered entries get both names from the index: group "Dicken", name "Dicke" and i = 3
        // give the registry value "Dicke3" and the key "Dicken_Dicke3".
        auto reihe = [&f](A art, int anzahl, const char* gruppe, const char* name) {
            for (int i = 0; i < anzahl; ++i) {
                const std::string n = Sprintf("%s%d", name, i);
                f.push_back({art, i, gruppe, n, std::string(gruppe) + "_" + n});
            }
        };
        // The key is passed separately because it does not always follow group and name:
        // CheckNegativ is stored under "NEGWERTENULL".
        auto zahl = [&f](const char* gruppe, const char* name, const char* schluessel, int VORGABEN::*feld) {
            f.push_back({A::Zahl, -1, gruppe, name, schluessel, feld, nullptr});
        };
        auto text = [&f](const char* gruppe, const char* name, const char* schluessel, std::string VORGABEN::*feld) {
            f.push_back({A::Text, -1, gruppe, name, schluessel, nullptr, feld});
        };
        // The table holds 24 numbered entries and 10 single ones, 34 in total;
        // SettingsKeysHoldOnlyDifferences in the tests depends on that number.
        reihe(A::Farbe, 9, "Farben", "Farbe");
        reihe(A::TextFarbe, 6, "Farben", "TextFarbe");
        reihe(A::Dicke, 9, "Dicken", "Dicke");
        zahl("Druck", "linkerRand", "Druck_linkerRand", &VORGABEN::linkerRand);
        zahl("Druck", "VarKanzeigen", "Druck_VarKanzeigen", &VORGABEN::VarKanzeigen);
        zahl("Druck", "Nummerierung", "Druck_Nummerierung", &VORGABEN::Nummerierung);
        zahl("Druck", "MetadatenAufFolgeseiten", "Druck_MetadatenAufFolgeseiten", &VORGABEN::MetadatenAufFolgeseiten);
        zahl("Druck", "DisplaySpeed", "Druck_DisplaySpeed", &VORGABEN::DisplaySpeed);
        zahl("Sonstiges", "SpiegelabfrageAbschalten", "Sonstiges_SpiegelabfrageAbschalten",
             &VORGABEN::SpiegelabfrageAbschalten);
        zahl("Sonstiges", "CheckNegativ", "NEGWERTENULL", &VORGABEN::CheckNegativ);
        text("Sonstiges", "NrAusWertung", "ANLAGENNUMMER_AUSWERTUNGSSEITEN", &VORGABEN::NrAusWertung);
        text("Sonstiges", "NrDiagramme", "ANLAGENNUMMER_DIAGRAMMSEITEN", &VORGABEN::NrDiagramme);
        zahl("Sonstiges", "Waerung", "Sonstiges_Waerung", &VORGABEN::Waerung);
        return f;
    }();
    return felder;
}
