/*
 * Holds a document's exceedances and turns them into sorted records and printout rows. Reading and
 * adding only append and raise sortierenNoetig; Exceedance and SetPage sort on demand, so their
 * indexes refer to the run direction. EvaluationLines takes the array as it stands, so a caller
 * that needs sorted rows has to sort first. Remarks are kept apart from the records and joined to
 * them by station when a row or a diagram label is made.
 */
#include "evaluation/UeberschreitungsVerwaltung.h"

#include <algorithm>

#include "evaluation/DruckZeile.h"
#include "state/Gruppen.h"
#include "base/Util.h"

namespace {

const char kTrenner = '\xBF';
const char* const kParameterEur = "0.0;1.0;0.60;;;EUR;;;;;;;;;;;;";
const char* const kParameterChf = "0.0;1.0;0.60;;;CHF;;;;;;;;;;;;";

// Remarks are found by exact key text, so a stored key must be the plain decimal number: "0120"
// would not match station 120.
std::string StationKey(int station) { return Sprintf("%ld", static_cast<long>(station)); }

}  // namespace

void UeberschreitungsVerwaltung::SetRunAscending(bool ascending)
{
    // An empty list needs no flag here, because Add raises it with the first record.
    if (ascending != laufrichtungAufsteigend && !ueberschreitungen.empty()) sortierenNoetig = true;
    laufrichtungAufsteigend = ascending;
}

void UeberschreitungsVerwaltung::ReadExceedances(const std::string& daten1)
{
    sortierenNoetig = false;
    // Sized to the groups: half a million exceedances are not held with the room of a doubling.
    std::size_t gruppen = 0;
    // The count must skip the same groups as the reading loop below, or the reserved room would
    // not fit the records.
    for (GruppenLeser zaehler(daten1, ';', 1, true); zaehler.Next();)
        if (!zaehler.Overlap()) ++gruppen;
    // Swapping with an empty vector releases the old memory; clear() would keep its capacity, and
    // reserve never shrinks it.
    std::vector<UEBERSCHREITUNG>().swap(ueberschreitungen);
    ueberschreitungen.reserve(gruppen);
    // Each group's own part: a damaged list's nested groups do not copy each other's fields,
    // and a group that begins with "[" has none.
    GruppenLeser f(daten1, ';', 8, true);
    while (f.Next()) {
        if (f.Overlap()) continue;
        // Anything but exactly "0" in field 5 counts as considered. Add computes p squared from
        // field 2, so no stored square is used.
        Add(AtoiView(f.Field(0)), AtoiView(f.Field(1)), AtoiView(f.Field(2)), f.Field(5) != "0",
            ParseDecimal(f.Field(7)));
    }
}

void UeberschreitungsVerwaltung::ReadParameters(const std::string& daten2, int waerung)
{
    // Stored parameters win over the currency; the defaults differ only in field 5, which
    // CurrencyUnit returns.
    if (!daten2.empty())
        auswertungsParameter = daten2;
    else
        auswertungsParameter = waerung == 1 ? kParameterChf : kParameterEur;
}

void UeberschreitungsVerwaltung::ReadRemarks(const std::string& daten4)
{
    bemerkungen.clear();
    // Each group's own part: in a damaged list a remark ends where the next group begins.
    GruppenLeser f(daten4, kTrenner, 1, true);
    while (f.Next()) {
        if (!f.HasField(1)) continue;   // no remark in it
        // The entry keeps what follows the remark, since DiagramRemark reads its flag from field 1
        // of the entry. A later group for the same station replaces the earlier one.
        bemerkungen[std::string(f.Field(0))] = std::string(f.Rest(1));
    }
}

int UeberschreitungsVerwaltung::PQuadrat(int p)
{
    // The product is formed in double because an int would overflow: 46341 squared is 2147488281,
    // above the 32-bit maximum of 2147483647.
    const double pp = static_cast<double>(p) * static_cast<double>(p);
    return SaturateToInt(pp + 0.00001);
}

void UeberschreitungsVerwaltung::Add(int station, int messwert, int p, bool beruecksichtigen, double geschw)
{
    UEBERSCHREITUNG u;
    u.seite = -999;
    u.station = station;
    u.messwert = messwert;
    u.p = p;
    u.pQuadrat = PQuadrat(p);
    u.beruecksichtigen = beruecksichtigen;
    u.geschw = geschw;
    ueberschreitungen.push_back(u);
    // Until the next sort the new record stands at the end with lfdNr 0.
    sortierenNoetig = true;
}

void UeberschreitungsVerwaltung::SortExceedances()
{
    // Equal stations keep their file order, as an exchange sort of neighbours would.
    if (laufrichtungAufsteigend)
        std::stable_sort(ueberschreitungen.begin(), ueberschreitungen.end(),
                         [](const UEBERSCHREITUNG& a, const UEBERSCHREITUNG& b) { return a.station < b.station; });
    else
        std::stable_sort(ueberschreitungen.begin(), ueberschreitungen.end(),
                         [](const UEBERSCHREITUNG& a, const UEBERSCHREITUNG& b) { return a.station > b.station; });
    // Numbers follow the sorted order, so stations 300, 100, 200 in a descending run become 300 =
    // 1, 200 = 2, 100 = 3. Every sort renumbers the whole list.
    int nr = 1;
    for (UEBERSCHREITUNG& u : ueberschreitungen) u.lfdNr = nr++;
    sortierenNoetig = false;
}

// Returns a copy, so changing it does not alter the list. An Add between two calls can move other
// records to index i.
UEBERSCHREITUNG UeberschreitungsVerwaltung::Exceedance(int i)
{
    if (sortierenNoetig) SortExceedances();
    if (i < 0 || i >= Count()) return UEBERSCHREITUNG();
    return ueberschreitungen[static_cast<size_t>(i)];
}

void UeberschreitungsVerwaltung::SetPage(int i, int seite)
{
    // Sorting first makes i name the same record as in Exceedance(i). The page is stored in the
    // record and moves with it in later sorts.
    if (sortierenNoetig) SortExceedances();
    if (i < 0 || i >= Count()) return;
    ueberschreitungen[static_cast<size_t>(i)].seite = seite;
}

std::string UeberschreitungsVerwaltung::RemarkEntry(int station) const
{
    return LookupDefault(bemerkungen, StationKey(station), std::string());
}

std::string UeberschreitungsVerwaltung::DiagramRemark(int station) const
{
    const std::string entry = RemarkEntry(station);
    if (FieldByChar(entry, kTrenner, 1) != "1") return std::string();
    std::string remark = FieldByChar(entry, kTrenner, 0);
    const size_t br = remark.find("{{CRLF}}");
    // The line break is cut before the length limit; the other way round, "Belag defekt{{CRLF}}x"
    // would end as "Belag defekt{{C".
    if (br != std::string::npos) remark.resize(br);
    if (remark.size() > 15) remark.resize(15);
    return remark;
}

std::string UeberschreitungsVerwaltung::CurrencyUnit() const
{
    return FieldByChar(auswertungsParameter, ';', 5);
}

std::optional<double> UeberschreitungsVerwaltung::SectionDeduction(long long summePQuadrat, int breite,
                                                                   double faktorK, double einheitspreis,
                                                                   double schwelle)
{
    // The negated comparisons also turn away NaN, which would pass a plain "<=" test.
    if (!(faktorK > schwelle) || !(einheitspreis > schwelle)) return std::nullopt;
    // Dividing by 100.0 keeps the fraction of the width: sum 500, width 350, factor 2 and price
    // 0.5 give 500 x 3.5 x 2 x 0.5 = 1750.
    return static_cast<double>(summePQuadrat) * (breite / 100.0) * faktorK * einheitspreis;
}

std::string UeberschreitungsVerwaltung::DeductionText(double abzug) { return Sprintf("%.2f", abzug); }

// Going through the printed text ensures that the value added to a total is the one shown.
double UeberschreitungsVerwaltung::RoundedDeduction(double abzug) { return ParseDecimal(DeductionText(abzug)); }

std::vector<std::string> UeberschreitungsVerwaltung::EvaluationLines() const
{
    std::vector<std::string> lines;
    lines.reserve(ueberschreitungen.size());
    for (size_t i = 0; i < ueberschreitungen.size(); ++i) lines.push_back(EvaluationLine(i));
    return lines;
}

std::string UeberschreitungsVerwaltung::EvaluationLine(std::size_t i) const
{
    const UEBERSCHREITUNG& u = ueberschreitungen[i];
    // The remark is looked up by station, so exceedances at the same station all print the same
    // one.
    return druckzeile::Ueberschreitung(u.station, u.p, u.pQuadrat, RemarkEntry(u.station), u.beruecksichtigen,
                                       u.geschw);
}

SectionHit UeberschreitungsVerwaltung::FindSection(int station) const
{
    return stand_ ? stand_->FindSection(station) : SectionHit();
}

void UeberschreitungsVerwaltung::NumberSection(int station, int& nummer, int& breite) const
{
    // Both outputs are set first, so they are 0 when there is no store.
    nummer = 0;
    breite = 0;
    if (stand_) stand_->NumberSection(station, nummer, breite);
}

int UeberschreitungsVerwaltung::SectionCount() const { return stand_ ? stand_->SectionCount() : 0; }

ABSCHNITT UeberschreitungsVerwaltung::Section(int i) const
{
    const std::vector<ABSCHNITT>& all = Sections();
    if (i < 0 || static_cast<size_t>(i) >= all.size()) return ABSCHNITT();
    return all[static_cast<size_t>(i)];
}

const std::vector<ABSCHNITT>& UeberschreitungsVerwaltung::Sections() const
{
    // The static empty list gives the returned reference something lasting to refer to when no
    // store is set.
    static const std::vector<ABSCHNITT> keine;
    return stand_ ? stand_->Sections() : keine;
}
