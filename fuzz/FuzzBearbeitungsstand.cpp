// ".zi4" bytes opened as the processing state of a measurement, then every typed accessor,
// the section table with its lookups, the text lists and the integrity code.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "fuzz/FuzzSupport.h"

#include "state/Bearbeitungsstand.h"

// Opens the input once as a state, reads it through its accessors, then runs the section lookups
// on stations taken from its own sections and from the edges of its range. Results are dropped,
// not compared, so a failure shows as a crash, a sanitizer report or the abort of the memory
// budget. At the end the same bytes pass through the static parser into a separate map, from which
// the defaults are read without the opened object.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::MemoryBudget budget(size);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CBearbeitungsstand bs;
    bs.OpenContent("/nowhere/messung.dat", &bytes, VORGABEN());

    for (int n = 1; n <= 3; ++n) (void)bs.Headline(n);
    (void)bs.Kopfdaten();
    (void)bs.KopfFussDaten();
    (void)ReadTextPairs(bs.Sterntexte());
    (void)ReadTextPairs(bs.FreieTexte());
    (void)ReadTextTriples(bs.Bereichstexte());
    (void)ReadTextTriples(bs.BereicheOhneErkennung(), false);
    (void)bs.Statges();
    for (int n : {1, 2, 4}) (void)bs.UeberschreitungsDaten(n);
    (void)bs.KilometrierungAngepasst();
    (void)bs.DezimeterOffset();
    (void)bs.Kalibrierwert();
    (void)bs.Spiegeln();
    for (int n = 1; n <= 4; ++n) {
        (void)bs.VergleichPfad(n);
        (void)bs.VergleichOffset(n);
        (void)bs.VergleichSpiegeln(n);
    }
    for (int g = 0; g <= 5; ++g) (void)bs.TextColour(g);
    (void)bs.RoadSurfaceName();
    (void)bs.CheckKennung();

    const int von = bs.ManuVon(), bis = bs.ManuBis();
    const int count = bs.SectionCount();
    const auto& sections = bs.Sections();
    for (const ABSCHNITT& a : sections) {
        (void)bs.FindSection(a.von);
        int nummer = 0, breite = 0;
        bs.NumberSection(a.von, nummer, breite);
    }
    // Both bounds come from the input, so each is halved before the sum: with von and bis at
    // 2000000000, von + bis would overflow int, while this gives 2000000000. The 0 and -1 are
    // tried whether or not they lie in the range.
    for (int station : {von, bis, von / 2 + bis / 2, 0, -1}) {
        (void)bs.FindSection(station);
        int nummer = 0, breite = 0;
        bs.NumberSection(station, nummer, breite);
    }
    (void)bs.SectionMarks(von, bis);
    (void)count;

    // What the evaluation takes from the same state.
    std::map<std::string, std::string> map;
    CBearbeitungsstand::ParseContent(bytes, map);
    VORGABEN v;
    CBearbeitungsstand::ReadVorgaben(map, v);
    return 0;
}
