/*
 * Gives the settings struct its starting values and compares two of them field by field.
 */
#include "document/Vorgaben.h"

namespace {

constexpr int kFarben[9] = {0x000000, 0xC000C0, 0x001EFF, 0xBE1E00, 0x0080FF,
                            0x00FF00, 0x008000, 0xFF8000, 0xC0C0C0};

}  // namespace

// The constructor relies on this for the int members and arrays, which have no initialisers of
// their own; a member not set here would start with an indeterminate value.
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

// Covers each member of the struct; one added there must be added here too, or two settings
// differing only in it would compare equal.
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
