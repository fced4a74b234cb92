#include "evaluation/AuswertungsDruck.h"

#include <algorithm>
#include <cstdlib>

#include "document/Bearbeitungsstand.h"
#include "evaluation/UeberschreitungsVerwaltung.h"
#include "measurement/Util.h"

namespace {

const char* const kUmbruch = "FF ABSCH_UMBRUCH |";
const char* const kEnde = "FF ABSCH_ENDE |";
const char kTrenner = '\xBF';

std::string FirstGroup(const std::string& line) { return Bracketed(line, "<<<", ">>>", 0); }

// The integer after the leading "<<<": the station of a row, its sort key.
int RowStation(const std::string& line) { return Atoi(FieldByChar(FirstGroup(line), '|', 0)); }

int CountTokens(const std::string& text, const std::string& token)
{
    int n = 0;
    for (size_t p = text.find(token); p != std::string::npos; p = text.find(token, p + token.size())) ++n;
    return n;
}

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
    const std::string remark = FieldByChar(FirstGroup(line), '|', 3);
    return RowHeight(CountTokens(remark, "{{CRLF}}") + 1);
}

std::vector<std::string> AuswertungsDruck::SectionLines(const std::vector<std::string>& input) const
{
    // Copied: the store rebuilds its section table on every lookup.
    const std::vector<ABSCHNITT> abschnitte = stand_.Sections();

    std::vector<int> stationen;
    stationen.reserve(input.size());
    for (const std::string& z : input) stationen.push_back(RowStation(z));

    std::vector<std::string> out;
    out.reserve(input.size() + 2 * abschnitte.size());
    std::vector<Zeile> liste;
    for (const ABSCHNITT& a : abschnitte) {
        const int lo = std::min(a.von, a.bis);
        const int hi = std::max(a.von, a.bis);
        liste.clear();
        for (size_t j = 0; j < input.size(); ++j) {
            const int st = stationen[j];
            if (st < lo || st >= hi) continue;
            int nummer = 0, breite = 0;
            stand_.NumberSection(st, nummer, breite);
            liste.push_back({st, input[j] + Sprintf("<<<%d|%d|%d>>>", nummer, breite, static_cast<int>(j + 1))});
        }
        for (const BEREICH_OHNE_ERKENNUNG_DATEN& b : bereiche_) {
            const int blo = std::min(b.von, b.bis);
            const int bhi = std::max(b.von, b.bis);
            const bool innen = (lo < blo && blo < hi) || (lo < bhi && bhi < hi);
            if (!innen) continue;
            const int erstes = a.von < a.bis ? blo : bhi;
            const int anderes = a.von < a.bis ? bhi : blo;
            const std::string bemerkung = MaskMarkers(b.bemerkung);
            liste.push_back({erstes, Sprintf("<<<%ld|%d|%d|%s|%d|%ld||{{BOK}}>>><<<0|0|0>>>",
                                             static_cast<long>(erstes), 0, 0, bemerkung.c_str(), 1,
                                             static_cast<long>(anderes))});
        }
        // Stable: rows at the same station keep their order (exceedances before ranges).
        if (a.von <= a.bis)
            std::stable_sort(liste.begin(), liste.end(),
                             [](const Zeile& x, const Zeile& y) { return x.station < y.station; });
        else
            std::stable_sort(liste.begin(), liste.end(),
                             [](const Zeile& x, const Zeile& y) { return x.station > y.station; });
        for (Zeile& z : liste) out.push_back(std::move(z.text));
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
    const std::vector<ABSCHNITT> abschnitte = stand_.Sections();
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
            const std::string gruppe = FirstGroup(z);
            if (FieldByChar(gruppe, '|', 4) == "1") {
                const long long pq = Atoi(FieldByChar(gruppe, '|', 2));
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
