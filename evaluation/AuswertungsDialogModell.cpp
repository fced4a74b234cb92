/*
 * Builds the rows of the evaluation dialog as texts and keeps the column layout in the settings.
 * Fill must run before ComputeSums: it lists the exceedances with the ranges without detection
 * between them and puts an empty sum row behind each section, and ComputeSums then adds up the row
 * texts and completes those sum rows. The reading methods check the row index themselves and
 * answer false or an empty text for a row outside the list.
 */
#include "evaluation/AuswertungsDialogModell.h"

#include "evaluation/UeberschreitungsVerwaltung.h"
#include "base/Util.h"
#include "platform/SettingsStore.h"

const CAuswertungsDialogModell::SpaltenKopf CAuswertungsDialogModell::kSpalten[kSpaltenAnzahl] = {
    {"Nr.", 40},           {"Seite", 0},       {"Station [m]", 100},
    {"Breite", 40},        {"Messwert [mm]", 90}, {"p [mm]", 50},
    {"p\xB2 [mm]", 50},    {"Geschw. [km/h]", 100}, {"Bemerkung", 270},
};

std::vector<int> SpaltenProfil::ParseList(const std::string& text)
{
    std::vector<int> werte;
    for (int i = 0;; ++i) {
        const std::string feld = FieldByChar(text, ';', i);
        // The first empty field ends the list. "40;0;100;" gives three values because of its
        // closing semicolon, while "40;;100" gives only the 40.
        if (feld.empty()) break;
        werte.push_back(Atoi(feld));
    }
    return werte;
}

std::string SpaltenProfil::ListText(const std::vector<int>& values)
{
    std::string text;
    // Every value is followed by a semicolon, the form ParseList reads back.
    for (int v : values) text += Sprintf("%d;", v);
    return text;
}

SpaltenProfil SpaltenProfil::Read(const platform::SettingsStore& s, const std::string& section,
                                  const std::string& entry, const std::string& defaultBreiten)
{
    SpaltenProfil p;
    // Without a section or entry name nothing is read, and the profile keeps its initial values.
    // Otherwise three settings share the entry name, two of them with a suffix that Write must use
    // as well.
    if (section.empty() || entry.empty()) return p;
    p.breiten = ParseList(s.GetText(section, entry, defaultBreiten));
    p.reihenfolge = ParseList(s.GetText(section, entry + "iOrder", ""));
    p.sortInfo = s.GetInt(section, entry + "iSortInfo", -1);
    return p;
}

void SpaltenProfil::Write(platform::SettingsStore& s, const std::string& section, const std::string& entry) const
{
    if (section.empty() || entry.empty()) return;
    s.SetText(section, entry, ListText(breiten));
    s.SetText(section, entry + "iOrder", ListText(reihenfolge));
    // With -1, which Read gives when nothing is stored, the setting is not touched, so a value
    // stored earlier remains.
    if (sortInfo != -1) s.SetInt(section, entry + "iSortInfo", sortInfo);
}

void CAuswertungsDialogModell::Build(UeberschreitungsVerwaltung& verwaltung,
                                     const std::vector<BEREICH_OHNE_ERKENNUNG_DATEN>& bereiche)
{
    Fill(verwaltung, bereiche);
    ComputeSums(verwaltung);
}

void CAuswertungsDialogModell::Fill(UeberschreitungsVerwaltung& verwaltung,
                                    const std::vector<BEREICH_OHNE_ERKENNUNG_DATEN>& bereiche)
{
    zeilen.clear();
    const int n = verwaltung.Count();
    // Starts below station 0, so that a range beginning at 0 is still caught before the first
    // exceedance.
    int prev = -1;
    int ref = 0;
    for (int i = 0; i < n; ++i) {
        const UEBERSCHREITUNG u = verwaltung.Exceedance(i);
        int s = 0, breite = 0;
        verwaltung.NumberSection(u.station, s, breite);
        if (i == 0) ref = s;
        // The section changed, so the sum row of the previous one goes in before this exceedance.
        // The asterisk marks it until ComputeSums writes the full text.
        if (s != ref) {
            AUSWERTUNGSZEILE summe;
            summe.summe = "*";
            zeilen.push_back(summe);
            ref = s;
        }
        for (size_t b = 0; b < bereiche.size(); ++b) {
            const BEREICH_OHNE_ERKENNUNG_DATEN& r = bereiche[b];
            // A range goes before the first exceedance at or behind its start. With exceedances at
            // 100 and 250, a range from 180 fails at the first and passes at the second. In
            // ascending stations the half-open interval lets it appear just once.
            if (!(prev < r.von && r.von <= u.station)) continue;
            AUSWERTUNGSZEILE z;
            z.bemerkung = FieldByChar(r.bemerkung, '\xBF', 0);
            // The range row borrows the number of the exceedance that follows it.
            z.nummer = FormatInt(i + 1);
            z.station = Sprintf("%.1f - %.1f", r.von / 10.0, r.bis / 10.0);
            z.stationKey = FormatInt(r.von);
            z.p = "--";
            z.pQuadrat = "--";
            z.geschw = "--";
            z.bereichIndex = FormatInt(static_cast<int>(b));
            zeilen.push_back(z);
        }
        AUSWERTUNGSZEILE z;
        const std::string eintrag = verwaltung.RemarkEntry(u.station);
        z.bemerkung = FieldByChar(eintrag, '\xBF', 0);
        z.diagrammFlag = FieldByChar(eintrag, '\xBF', 1);
        z.beruecksichtigt = u.beruecksichtigen ? "1" : "0";
        z.nummer = FormatInt(i + 1);
        z.seite = FormatInt(u.seite);
        z.station = FormatFixed(u.station / 10.0, 1);
        z.stationKey = FormatInt(u.station);
        z.breite = FormatFixed(breite / 100.0, 2);
        z.messwert = FormatFixed(u.messwert / 10.0 + 0.0001, 1);
        z.p = FormatInt(u.p);
        z.pQuadrat = FormatInt(u.pQuadrat);
        // A speed of 0 or below leaves the cell empty.
        if (u.geschw > 0) z.geschw = Sprintf("%.1lf", u.geschw);
        zeilen.push_back(z);
        // No change of section follows the last exceedance, so its sum row is added here. Without
        // exceedances the list stays empty.
        if (i == n - 1) {
            AUSWERTUNGSZEILE summe;
            summe.summe = "*";
            zeilen.push_back(summe);
        }
        prev = u.station;
    }
}

void CAuswertungsDialogModell::ComputeSums(const UeberschreitungsVerwaltung& verwaltung)
{
    long long summeP = 0, summePQuadrat = 0;
    SectionHit abschnitt;
    int breite = 0;
    const std::string waehrung = verwaltung.CurrencyUnit();
    for (AUSWERTUNGSZEILE& z : zeilen) {
        if (!z.IstSumme()) {
            const int station = Atoi(z.stationKey);
            // Section and width are kept beyond this pass, because the sum row that follows has no
            // station and takes limit, factor and price from the last row before it.
            abschnitt = verwaltung.FindSection(station);
            int nummer = 0;
            verwaltung.NumberSection(station, nummer, breite);
            // Only "0" excludes a row from the sums.
            if (z.beruecksichtigt != "0") {
                summeP += Atoi(z.p);
                summePQuadrat += Atoi(z.pQuadrat);
            }
            continue;
        }
        // The part behind 0xBF is what SummenText shows, and the CSV copy searches it for "Summe
        // p² = " and "Abzug [". Two rows with p 3 and 4 and p² 9 and 16 give the sums 7 and 25.
        z.summe = Sprintf("*\xBFSumme p = %lld          Summe p\xB2 = %lld          bei Grenzwert: %.1f", summeP,
                          summePQuadrat, abschnitt.grenzwert / 10.0);
        const auto abzug = UeberschreitungsVerwaltung::SectionDeduction(
            summePQuadrat, breite, abschnitt.faktorK, abschnitt.einheitspreis, kAbzugSchwelleDialog);
        // The deduction is optional, and without one the text ends after the limit.
        if (abzug) z.summe += Sprintf("     Abzug [%s]: %.2f", waehrung.c_str(), *abzug);
        // The next section starts again from zero.
        summeP = 0;
        summePQuadrat = 0;
    }
}

bool CAuswertungsDialogModell::IstSumme(int row) const
{
    return row >= 0 && row < Count() && zeilen[row].IstSumme();
}

bool CAuswertungsDialogModell::Beruecksichtigt(int row) const
{
    return row >= 0 && row < Count() && !zeilen[row].IstSumme() && Atoi(zeilen[row].beruecksichtigt) != 0;
}

std::string CAuswertungsDialogModell::CellText(int row, int spalte) const
{
    // Sum rows have no cells; their text comes from SummenText.
    if (row < 0 || row >= Count() || zeilen[row].IstSumme()) return {};
    const AUSWERTUNGSZEILE& z = zeilen[row];
    switch (spalte) {
    case Nr: return z.nummer;
    case Seite: return z.seite;
    case Station: return z.station;
    case Breite: return z.breite;
    case Messwert: return z.messwert;
    case P: return z.p;
    case PQuadrat: return z.pQuadrat;
    case Geschw: return z.geschw;
    case Bemerkung: {
        std::string t = z.bemerkung;
        // A cell shows its remark on one line, so the break marker becomes a blank here, while the
        // CSV copy turns it into a real line break.
        ReplaceText(t, "{{CRLF}}", " ");
        return t;
    }
    default: return {};
    }
}

std::string CAuswertungsDialogModell::SummenText(int row) const
{
    if (!IstSumme(row)) return {};
    const std::string& s = zeilen[row].summe;
    const size_t pos = s.find('\xBF');
    // A sum row without the separator, as Fill leaves it, gives only the indent.
    return "    " + (pos == std::string::npos ? std::string() : s.substr(pos + 1));
}
