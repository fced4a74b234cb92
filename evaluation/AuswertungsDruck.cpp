#include "evaluation/AuswertungsDruck.h"

#include <algorithm>
#include <cstdlib>

#include "state/Bearbeitungsstand.h"
#include "evaluation/DruckZeile.h"
#include "evaluation/UeberschreitungsVerwaltung.h"
#include "base/Util.h"

namespace {

const char* const kUmbruch = "FF ABSCH_UMBRUCH |";
const char* const kEnde = "FF ABSCH_ENDE |";
const char kTrenner = '\xBF';

void AppendKey(std::string& line, const char* key, const std::string& value)
{
    line += key;
    line += '=';
    line += value;
    line += kTrenner;
}

struct Zeile {
    int station = 0;
    std::string text;
};

}  // namespace

AuswertungsDruck::AuswertungsDruck(const CBearbeitungsstand& stand,
                                   const std::vector<BEREICH_OHNE_ERKENNUNG_DATEN>& bereiche)
    : stand_(stand), bereiche_(bereiche)
{
}

std::string AuswertungsDruck::Line(int index) const
{
    if (index < 0 || index >= LineCount()) return std::string();
    return zeilen[static_cast<size_t>(index)];
}

bool AuswertungsDruck::PageLines(int page, int& first, int& commandLine) const
{
    // The index is only trusted while it still matches the list (zeilen is public).
    const bool indexValid =
        static_cast<int>(seitenEnden_.size()) == seitenAnzahl &&
        (seitenEnden_.empty() || (seitenEnden_.back() < LineCount() &&
                                  StartsWith(zeilen[static_cast<size_t>(seitenEnden_.back())], "FF ")));
    if (indexValid) {
        if (page < 1 || page > static_cast<int>(seitenEnden_.size())) return false;
        first = page == 1 ? 0 : seitenEnden_[static_cast<size_t>(page - 2)] + 1;
        commandLine = seitenEnden_[static_cast<size_t>(page - 1)];
        return true;
    }
    int count = 0;
    int start = 0;
    for (int i = 0; i < LineCount(); ++i) {
        const std::string& z = zeilen[static_cast<size_t>(i)];
        if (z == "ENDE") break;
        if (!StartsWith(z, "FF ")) continue;
        if (++count == page) {
            first = start;
            commandLine = i;
            return true;
        }
        start = i + 1;
    }
    return false;
}

int AuswertungsDruck::RowHeight(int remarkLines)
{
    const int n = std::clamp(remarkLines, 1, kMaxBemerkungsZeilen);
    return 500 + 400 * (n - 1);
}

int AuswertungsDruck::RowHeight(const std::string& line)
{
    return RowHeight(druckzeile::BemerkungsZeilen(line));
}

std::vector<std::string> AuswertungsDruck::SectionLines(const std::vector<std::string>& input) const
{
    // The store's own table: the lookups below leave it as it is.
    const std::vector<ABSCHNITT>& abschnitte = stand_.Sections();

    // Input positions by station, equal stations in input order. The rows of a section are one
    // run of this order, already as a stable sort of the section's rows would leave them.
    std::vector<int> stationen;
    stationen.reserve(input.size());
    for (const std::string& z : input) stationen.push_back(druckzeile::Station(z));
    std::vector<int> ordnung(input.size());
    for (size_t j = 0; j < ordnung.size(); ++j) ordnung[j] = static_cast<int>(j);
    std::stable_sort(ordnung.begin(), ordnung.end(), [&](int x, int y) { return stationen[x] < stationen[y]; });
    std::vector<int> geordnet;
    geordnet.reserve(ordnung.size());
    for (int j : ordnung) geordnet.push_back(stationen[static_cast<size_t>(j)]);

    std::vector<std::string> out;
    out.reserve(input.size() + 2 * abschnitte.size());
    std::vector<int> reihe;
    std::vector<Zeile> bereiche;
    for (const ABSCHNITT& a : abschnitte) {
        const int lo = std::min(a.von, a.bis);
        const int hi = std::max(a.von, a.bis);
        const bool aufsteigend = a.von <= a.bis;

        // Exceedances with lo <= station < hi in the section's direction; equal stations keep
        // their input order either way.
        const size_t von = static_cast<size_t>(std::lower_bound(geordnet.begin(), geordnet.end(), lo) - geordnet.begin());
        const size_t bis = static_cast<size_t>(std::lower_bound(geordnet.begin(), geordnet.end(), hi) - geordnet.begin());
        reihe.clear();
        if (aufsteigend) {
            for (size_t k = von; k < bis; ++k) reihe.push_back(ordnung[k]);
        } else {
            for (size_t k = bis; k > von;) {
                const size_t gruppe = static_cast<size_t>(
                    std::lower_bound(geordnet.begin() + static_cast<std::ptrdiff_t>(von),
                                     geordnet.begin() + static_cast<std::ptrdiff_t>(k), geordnet[k - 1]) -
                    geordnet.begin());
                for (size_t g = gruppe; g < k; ++g) reihe.push_back(ordnung[g]);
                k = gruppe;
            }
        }

        bereiche.clear();
        for (const BEREICH_OHNE_ERKENNUNG_DATEN& b : bereiche_) {
            const int blo = std::min(b.von, b.bis);
            const int bhi = std::max(b.von, b.bis);
            const bool innen = (lo < blo && blo < hi) || (lo < bhi && bhi < hi);
            if (!innen) continue;
            const int erstes = a.von < a.bis ? blo : bhi;
            const int anderes = a.von < a.bis ? bhi : blo;
            bereiche.push_back({erstes, druckzeile::BereichOhneErkennung(erstes, b.bemerkung, anderes)});
        }
        auto vor = [aufsteigend](int x, int y) { return aufsteigend ? x < y : x > y; };
        std::stable_sort(bereiche.begin(), bereiche.end(),
                         [&](const Zeile& x, const Zeile& y) { return vor(x.station, y.station); });

        // Merged; at equal stations the exceedances come first.
        size_t r = 0;
        for (int j : reihe) {
            const int st = stationen[static_cast<size_t>(j)];
            for (; r < bereiche.size() && vor(bereiche[r].station, st); ++r) out.push_back(std::move(bereiche[r].text));
            int nummer = 0, breite = 0;
            stand_.NumberSection(st, nummer, breite);
            out.push_back(druckzeile::ImAbschnitt(input[static_cast<size_t>(j)], nummer, breite, j + 1));
        }
        for (; r < bereiche.size(); ++r) out.push_back(std::move(bereiche[r].text));
        out.push_back(kEnde);
    }
    return out;
}

void AuswertungsDruck::InsertPageBreaks(std::vector<std::string>& lines)
{
    // One walk: a break before a row leaves everything before it as it was, so the page
    // after the break simply starts with that row.
    std::vector<std::string> out;
    out.reserve(lines.size() + lines.size() / 16 + 1);
    int used = 0;
    for (std::string& z : lines) {
        if (StartsWith(z, "FF")) {
            used = 0;
        } else {
            const int h = RowHeight(z);
            if (used + h > kSeitenHoehe) {
                out.push_back(kUmbruch);
                used = 0;
            }
            used += h;
        }
        out.push_back(std::move(z));
    }
    lines.swap(out);
}

int AuswertungsDruck::AppendKeys(std::vector<std::string>& lines) const
{
    const std::vector<ABSCHNITT>& abschnitte = stand_.Sections();
    const int anzahl = static_cast<int>(abschnitte.size());
    lines.push_back("ENDE");

    int seiten = 0;
    long long summe = 0, gesamt = 0, uebertrag = -1;
    int m = 0, n = 0;
    bool datenZeilen = false;
    double abzugGesamt = 0.0;
    size_t aktuell = 0;

    for (std::string& z : lines) {
        if (!StartsWith(z, "FF ")) {
            datenZeilen = true;
            if (druckzeile::Beruecksichtigt(z)) {
                const long long pq = druckzeile::PQuadrat(z);
                summe += pq;
                gesamt += pq;
            }
            continue;
        }
        ++seiten;
        if (aktuell >= abschnitte.size()) continue;   // only when the list was built elsewhere
        const ABSCHNITT& a = abschnitte[aktuell];
        AppendKey(z, "SUMMEPQ", Sprintf("%lld", summe));
        AppendKey(z, "SUMMEPQGES", Sprintf("%lld", gesamt));
        if (uebertrag >= 0) AppendKey(z, "SUMMEPQ_UEBERTRAG", Sprintf("%lld", uebertrag));
        AppendKey(z, "VON", Sprintf("%d", a.von));
        AppendKey(z, "BIS", Sprintf("%d", a.bis));
        AppendKey(z, "PREIS", Sprintf("%.2f", a.einheitspreis));
        AppendKey(z, "FAKTORK", Sprintf("%.2f", a.faktorK));
        AppendKey(z, "GRENZWERT", Sprintf("%.1f", static_cast<double>(a.grenzwert)));
        AppendKey(z, "LAENGE", Sprintf("%lld", std::llabs(static_cast<long long>(a.bis) - a.von)));
        AppendKey(z, "BREITE", Sprintf("%d", a.breite));
        AppendKey(z, "FAHRBAHNOB", a.fahrbahnoberflaeche);
        AppendKey(z, "MGESCHW", a.mittlereGeschw);
        if (!a.varK.empty()) AppendKey(z, "VARK", a.varK);
        AppendKey(z, "KEINE_UEBERSCHREITUNGSZEILEN", datenZeilen ? "0" : "1");
        AppendKey(z, "KEINE_AUSWERTUNG", a.auswerten ? "0" : "1");
        if (StartsWith(z, kUmbruch)) {
            AppendKey(z, "LFDNR_ABSCHNITT", Sprintf("%d", m + 1));
            if (anzahl <= 1) AppendKey(z, "NUR_EIN_ABSCHNITT", "1");
            ++n;
            AppendKey(z, "LFDNR_SEITE_IM_ABSCHNITT", Sprintf("%d", n));
            AppendKey(z, "NUR_EINE_SEITE_IM_ABSCHNITT", "0");
            uebertrag = summe;
        } else {
            ++m;
            AppendKey(z, "LFDNR_ABSCHNITT", Sprintf("%d", m));
            if (anzahl <= 1) AppendKey(z, "NUR_EIN_ABSCHNITT", "1");
            ++n;
            AppendKey(z, "LFDNR_SEITE_IM_ABSCHNITT", Sprintf("%d", n));
            AppendKey(z, "NUR_EINE_SEITE_IM_ABSCHNITT", n > 1 ? "0" : "1");
            n = 0;
            if (datenZeilen) {
                const auto abzug = UeberschreitungsVerwaltung::SectionDeduction(summe, a.breite, a.faktorK,
                                                                                a.einheitspreis);
                if (abzug) {
                    AppendKey(z, "ABZUG", UeberschreitungsVerwaltung::DeductionText(*abzug));
                    abzugGesamt += UeberschreitungsVerwaltung::RoundedDeduction(*abzug);
                }
            }
            if (abzugGesamt > 0) AppendKey(z, "ABZUGGES", Sprintf("%.2f", abzugGesamt));
            AppendKey(z, "UNTERSCHRIFT", "1");
            summe = 0;
            if (m < anzahl) aktuell = static_cast<size_t>(m);
            uebertrag = -1;
        }
        datenZeilen = false;
    }
    return seiten;
}

void AuswertungsDruck::BuildPages(const std::vector<std::string>& input)
{
    std::vector<std::string> lines = SectionLines(input);
    InsertPageBreaks(lines);
    seitenAnzahl = AppendKeys(lines);
    zeilen.swap(lines);
    seitenEnden_.clear();
    for (int i = 0; i < LineCount(); ++i)
        if (StartsWith(zeilen[static_cast<size_t>(i)], "FF ")) seitenEnden_.push_back(i);
}
