/*
 * Computes the texts and control states of three dialogs from the evaluation's data, without
 * changing any of it. Lengths arrive as whole decimetres and leave as texts in metres with one
 * decimal. The section list parses its section text once, in the constructor; CellText and
 * SectionDialog then read the parsed rows by index and give an empty result for a row outside the
 * list. Excluded ranges need no list model: FindRange gives the index of the range at a station.
 */
#include "document/AbschnittsDialogModell.h"

#include <algorithm>

#include "state/Bearbeitungsstand.h"
#include "document/NivoraDoc.h"
#include "measurement/Messung.h"
#include "base/Util.h"

namespace {

// Divides by ten, so 1234 dm is 123.4 m. The section limit goes through it too, being held in
// tenths of a millimetre: 40 is 4.0 mm.
std::string Metres(int dm) { return FormatFixed(dm / 10.0, 1); }

}  // namespace

CAbschnittsDialogModell::CAbschnittsDialogModell(const Abschnitt& a, int index_, const std::string& roadSurface,
                                                 const std::string& picked0, const std::string& picked1)
    : index(index_)
{
    position = Metres(a.von);
    positionReadOnly = index == 0;
    pickButtonsVisible = index != 0;
    breite = FormatInt(a.breite);
    grenzwert = Metres(a.grenzwert);
    faktorK = a.faktorK;
    einheitspreis = a.einheitspreis;
    auswerten = a.auswerten;
    mittlereGeschw = a.mittlereGeschw;
    varK = a.varK;
    // The section's own surface comes first. A name missing from the table still shows as text,
    // while the selection stays at 0.
    fahrbahnoberflaeche = a.fahrbahnoberflaeche.empty() ? roadSurface : a.fahrbahnoberflaeche;
    surfaceSelection = 0;
    for (int k = 1; k < kStrassenoberflaechenAnzahl; ++k)
        if (fahrbahnoberflaeche == Strassenoberflaechen[k]) {
            surfaceSelection = k;
            break;
        }
    const std::string* picked[2] = {&picked0, &picked1};
    for (int i = 0; i < 2; ++i) {
        // An empty pick leaves its button without text and disabled, as PickButton is initialised.
        if (picked[i]->empty()) continue;
        pick[i].station = Metres(Atoi(*picked[i]));
        pick[i].text = "<   " + pick[i].station;
        pick[i].enabled = true;
    }
}

std::vector<std::string> CAbschnittsDialogModell::SurfaceEntries()
{
    std::vector<std::string> e{"Standard"};
    // Starts at 1 because "Standard" takes place 0; that way entry k is the one surfaceSelection k
    // points to.
    for (int k = 1; k < kStrassenoberflaechenAnzahl; ++k) e.push_back(Strassenoberflaechen[k]);
    return e;
}

// The order of the columns has to match the case numbers in CellText, which finds its value by
// column index alone.
const CAbschnittsListeModell::SpaltenKopf CAbschnittsListeModell::kSpalten[kSpaltenAnzahl] = {
    {"von [m]", Ausrichtung::Rechts, 50},      {"bis [m]", Ausrichtung::Rechts, 50},
    {"ausw.?", Ausrichtung::Mitte, 50},        {"Breite [cm]", Ausrichtung::Rechts, 70},
    {"Grenzw. [mm]", Ausrichtung::Rechts, 80}, {"Faktor k", Ausrichtung::Rechts, 60},
    {"Einheitspr.", Ausrichtung::Rechts, 70},  {"Fahrbahnob.", Ausrichtung::Links, 80},
    {"Mittl. Geschw.", Ausrichtung::Links, 80}, {"VarK [%]", Ausrichtung::Links, 80},
};

CAbschnittsListeModell::CAbschnittsListeModell(const std::string& vonText_, const std::string& bisText_,
                                               const std::string& abschnitteText_)
    : vonText(vonText_), bisText(bisText_), abschnitteText(abschnitteText_)
{
    // Rounded, not truncated: "2.3" x 10 lies just below 23 in binary.
    liste.Parse(abschnitteText, RoundHalfAway(ParseDecimal(vonText) * 10.0),
                RoundHalfAway(ParseDecimal(bisText) * 10.0));
}

CAbschnittsListeModell CAbschnittsListeModell::FromDoc(const CNivoraDoc& doc)
{
    const CBearbeitungsstand& bs = doc.bearbeitungsstand;
    // The range goes through text and back: 1234 dm becomes 123.4 m, and the constructor's
    // multiplication and rounding give 1234 again.
    return CAbschnittsListeModell(Metres(bs.ManuVon()), Metres(bs.ManuBis()), bs.Abschnitte());
}

std::string CAbschnittsListeModell::CellText(int row, int spalte) const
{
    if (row < 0 || row >= Count()) return {};
    const Abschnitt& a = liste.abschnitte[row];
    switch (spalte) {
    case 0: return Metres(a.von);
    case 1: return Metres(a.bis);
    case 2: return a.auswerten ? "ja" : "nein";
    default: break;
    }
    // Columns 0 to 2 have been answered by now, so a section that is not evaluated still shows its
    // range and "nein".
    if (!a.auswerten) return {};
    switch (spalte) {
    case 3: return FormatInt(a.breite);
    case 4: return Metres(a.grenzwert);
    case 5: return a.faktorK;
    case 6: return a.einheitspreis;
    case 7: return a.fahrbahnoberflaeche;
    case 8: return a.mittlereGeschw;
    case 9: return a.varK;
    default: return {};
    }
}

std::optional<CAbschnittsDialogModell> CAbschnittsListeModell::SectionDialog(int row, const std::string& roadSurface,
                                                                             const std::string& picked0,
                                                                             const std::string& picked1) const
{
    if (row < 0 || row >= Count()) return std::nullopt;
    return CAbschnittsDialogModell(liste.abschnitte[row], row, roadSurface, picked0, picked1);
}

CBereichOhneErkennungModell::CBereichOhneErkennungModell(const BEREICH_OHNE_ERKENNUNG_DATEN& b, bool aufsteigend)
{
    const int lo = std::min(b.von, b.bis), hi = std::max(b.von, b.bis);
    // The stored ends may be in either order. A range stored as 300 to 500 shows 50.0 to 30.0 in a
    // falling run.
    von = Metres(aufsteigend ? lo : hi);
    bis = Metres(aufsteigend ? hi : lo);
    bemerkung = b.bemerkung;
    ReplaceText(bemerkung, "{{CRLF}}", "\n");
}

int CBereichOhneErkennungModell::FindRange(const std::vector<BEREICH_OHNE_ERKENNUNG_DATEN>& bereiche, int station)
{
    for (size_t i = 0; i < bereiche.size(); ++i) {
        const BEREICH_OHNE_ERKENNUNG_DATEN& b = bereiche[i];
        if (std::min(b.von, b.bis) <= station && station <= std::max(b.von, b.bis)) return static_cast<int>(i);
    }
    return -1;
}
