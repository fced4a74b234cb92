#include "evaluation/AuswertungsDruck.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "state/Bearbeitungsstand.h"
#include "evaluation/DruckZeile.h"
#include "evaluation/UeberschreitungsVerwaltung.h"
#include "base/Util.h"

namespace {

const char* const kUmbruch = "FF ABSCH_UMBRUCH |";
const char* const kEnde = "FF ABSCH_ENDE |";
const char kTrenner = '\xBF';

void AppendKey(std::string& line, const char* key, std::string_view value)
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

// The section a page end belongs to: the one after the sections closed before it, the last
// one when a list closes more sections than there are.
const ABSCHNITT& SectionOf(const std::vector<ABSCHNITT>& abschnitte, const AuswertungsDruck::SeitenEnde& e)
{
    const size_t geschlossen = static_cast<size_t>(std::max(0, e.abschnittNr - 1));
    return abschnitte[std::min(geschlossen, abschnitte.size() - 1)];
}

// The key list of a page end; uebertrag is the sum the page carries over (-1 for none: the
// page before it ended its section, or there is none).
void AppendPageKeys(std::string& z, const AuswertungsDruck::SeitenEnde& e, long long uebertrag,
                    const std::vector<ABSCHNITT>& abschnitte)
{
    if (abschnitte.empty()) return;
    const ABSCHNITT& a = SectionOf(abschnitte, e);
    AppendKey(z, "SUMMEPQ", Sprintf("%lld", e.summe));
    AppendKey(z, "SUMMEPQGES", Sprintf("%lld", e.gesamt));
    if (uebertrag >= 0) AppendKey(z, "SUMMEPQ_UEBERTRAG", Sprintf("%lld", uebertrag));
    AppendKey(z, "VON", Sprintf("%d", a.von));
    AppendKey(z, "BIS", Sprintf("%d", a.bis));
    AppendKey(z, "PREIS", Sprintf("%.2f", a.einheitspreis));
    AppendKey(z, "FAKTORK", Sprintf("%.2f", a.faktorK));
    AppendKey(z, "GRENZWERT", Sprintf("%.1f", static_cast<double>(a.grenzwert)));
    AppendKey(z, "LAENGE", Sprintf("%lld", std::llabs(static_cast<long long>(a.bis) - a.von)));
    AppendKey(z, "BREITE", Sprintf("%d", a.breite));
    AppendKey(z, "FAHRBAHNOB", a.fahrbahnoberflaeche.view());
    AppendKey(z, "MGESCHW", a.mittlereGeschw.view());
    if (!a.varK.empty()) AppendKey(z, "VARK", a.varK.view());
    AppendKey(z, "KEINE_UEBERSCHREITUNGSZEILEN", e.datenZeilen ? "0" : "1");
    AppendKey(z, "KEINE_AUSWERTUNG", a.auswerten ? "0" : "1");
    AppendKey(z, "LFDNR_ABSCHNITT", Sprintf("%d", e.abschnittNr));
    if (abschnitte.size() <= 1) AppendKey(z, "NUR_EIN_ABSCHNITT", "1");
    AppendKey(z, "LFDNR_SEITE_IM_ABSCHNITT", Sprintf("%d", e.seiteImAbschnitt));
    if (e.umbruch) {
        AppendKey(z, "NUR_EINE_SEITE_IM_ABSCHNITT", "0");
        return;
    }
    AppendKey(z, "NUR_EINE_SEITE_IM_ABSCHNITT", e.seiteImAbschnitt > 1 ? "0" : "1");
    if (e.datenZeilen) {
        const auto abzug = UeberschreitungsVerwaltung::SectionDeduction(e.summe, a.breite, a.faktorK, a.einheitspreis);
        if (abzug) AppendKey(z, "ABZUG", UeberschreitungsVerwaltung::DeductionText(*abzug));
    }
    if (e.abzugGesamt > 0) AppendKey(z, "ABZUGGES", Sprintf("%.2f", e.abzugGesamt));
    AppendKey(z, "UNTERSCHRIFT", "1");
}

}  // namespace

// The running values of the key pass: section sum, total, pages within the section, sections
// closed, deductions so far. Without sections nothing runs: such pages carry no keys.
class AuswertungsDruck::Schluesselgang {
public:
    explicit Schluesselgang(const std::vector<ABSCHNITT>& abschnitte, SchluesselStand stand = {})
        : abschnitte_(abschnitte), s_(stand)
    {
    }

    void Row(const std::string& z)
    {
        ++s_.zeilen;
        if (abschnitte_.empty()) return;
        s_.datenZeilen = true;
        if (druckzeile::Beruecksichtigt(z)) s_.summe += druckzeile::PQuadrat(z);
    }

    // A page again from what was kept of it: its section sum, row count and whether it has rows.
    void Replay(long long summe, std::uint32_t zeilenBis, bool datenZeilen)
    {
        s_.summe = summe;
        s_.zeilen = zeilenBis;
        s_.datenZeilen = datenZeilen;
    }

    SeitenEnde PageEnd(bool umbruch)
    {
        SeitenEnde e;
        e.umbruch = umbruch;
        e.zeilenBis = s_.zeilen;
        if (abschnitte_.empty()) return e;
        // The page's rows count into the total as into the section sum.
        s_.gesamt += s_.summe - s_.summeAnfang;
        e.summe = s_.summe;
        e.gesamt = s_.gesamt;
        e.datenZeilen = s_.datenZeilen;
        e.abschnittNr = s_.geschlossen + 1;
        e.seiteImAbschnitt = ++s_.seite;
        if (umbruch) {
            s_.summeAnfang = s_.summe;
        } else {
            if (s_.datenZeilen) {
                const ABSCHNITT& a = SectionOf(abschnitte_, e);
                if (const auto abzug = UeberschreitungsVerwaltung::SectionDeduction(s_.summe, a.breite, a.faktorK,
                                                                                    a.einheitspreis))
                    s_.abzugGesamt += UeberschreitungsVerwaltung::RoundedDeduction(*abzug);
            }
            ++s_.geschlossen;
            s_.seite = 0;
            s_.summe = s_.summeAnfang = 0;
        }
        e.abzugGesamt = s_.abzugGesamt;
        s_.datenZeilen = false;
        return e;
    }

    const SchluesselStand& Stand() const { return s_; }

private:
    const std::vector<ABSCHNITT>& abschnitte_;
    SchluesselStand s_;
};

AuswertungsDruck::AuswertungsDruck(const CBearbeitungsstand& stand,
                                   const std::vector<BEREICH_OHNE_ERKENNUNG_DATEN>& bereiche)
    : stand_(stand), bereiche_(bereiche)
{
}

void AuswertungsDruck::Clear()
{
    seitenAnzahl_ = 0;
    std::string().swap(zeilenText_);
    std::vector<std::uint32_t>().swap(zeilenAnfang_);
    std::vector<std::uint64_t>().swap(zeilenBlock_);
    std::vector<long long>().swap(seitenSumme_);
    std::vector<std::uint32_t>().swap(seitenZeilen_);
    std::vector<SchluesselStand>().swap(marken_);
    abschnitte_.reset();
    vonAussen_ = false;
    gemerkt_ = {};
    std::vector<std::string>().swap(fremd_);
    std::vector<int>().swap(fremdEnden_);
}

int AuswertungsDruck::LineCount() const
{
    if (vonAussen_) return static_cast<int>(fremd_.size());
    if (zeilenAnfang_.empty()) return 0;   // never built
    return static_cast<int>(zeilenAnfang_.size() - 1 + seitenZeilen_.size() + 1);
}

std::string_view AuswertungsDruck::Row(std::size_t k) const
{
    const std::uint64_t anfang = RowStart(k);
    return std::string_view(zeilenText_).substr(anfang, RowStart(k + 1) - anfang);
}

std::uint64_t AuswertungsDruck::RowStart(std::size_t k) const
{
    return zeilenBlock_[k / kZeilenBlock] + zeilenAnfang_[k];
}

void AuswertungsDruck::AddRowStart()
{
    const std::uint64_t anfang = zeilenText_.size();
    if (zeilenAnfang_.size() % kZeilenBlock == 0) zeilenBlock_.push_back(anfang);
    const std::uint64_t relativ = anfang - zeilenBlock_.back();
    // 64 rows of 64 MiB each: more than a ".zi4" of 16 MiB can give, as with the line list.
    if (relativ > UINT32_MAX) throw std::length_error("evaluation printout rows too long");
    zeilenAnfang_.push_back(static_cast<std::uint32_t>(relativ));
}

AuswertungsDruck::SeitenEnde AuswertungsDruck::PageEnd(std::size_t p) const
{
    // From the nearest kept state before the page: the last page replayed when it lies between
    // (readers mostly go forward page by page), else the marker of the page's block.
    const size_t k = p / kMarke;
    const bool weiter = gemerkt_.gueltig && gemerkt_.seite < p && gemerkt_.seite >= k * kMarke;
    Schluesselgang gang(*abschnitte_, weiter ? gemerkt_.stand : marken_[k]);
    SeitenEnde e;
    for (size_t q = weiter ? gemerkt_.seite + 1 : k * kMarke; q <= p; ++q) {
        const std::uint32_t z = seitenZeilen_[q];
        gang.Replay(seitenSumme_[q], z & kZeilenMaske, (z & kDatenBit) != 0);
        e = gang.PageEnd((z & kUmbruchBit) != 0);
    }
    gemerkt_ = {true, p, gang.Stand()};
    return e;
}

std::string AuswertungsDruck::PageEndLine(std::size_t p) const
{
    const SeitenEnde e = PageEnd(p);
    std::string z = e.umbruch ? kUmbruch : kEnde;
    // A page that continues a section carries the sum of the page before it.
    const long long uebertrag = p && (seitenZeilen_[p - 1] & kUmbruchBit) ? seitenSumme_[p - 1] : -1;
    AppendPageKeys(z, e, uebertrag, *abschnitte_);
    return z;
}

std::string AuswertungsDruck::Line(int index) const
{
    if (index < 0 || index >= LineCount()) return std::string();
    if (vonAussen_) return fremd_[static_cast<size_t>(index)];
    if (index == LineCount() - 1) return "ENDE";
    // Page p's end is line zeilenBis + p: the first page end at or after the index.
    const size_t i = static_cast<size_t>(index);
    size_t lo = 0, hi = seitenZeilen_.size();
    while (lo < hi) {
        const size_t mitte = lo + (hi - lo) / 2;
        if (ZeilenBis(mitte) + mitte < i) lo = mitte + 1;
        else hi = mitte;
    }
    if (lo < seitenZeilen_.size() && ZeilenBis(lo) + lo == i) return PageEndLine(lo);
    return std::string(Row(i - lo));
}

std::vector<std::string> AuswertungsDruck::Lines() const
{
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(LineCount()));
    for (int i = 0; i < LineCount(); ++i) out.push_back(Line(i));
    return out;
}

void AuswertungsDruck::SetLines(std::vector<std::string> lines, int pageCount)
{
    Clear();
    vonAussen_ = true;
    fremd_ = std::move(lines);
    seitenAnzahl_ = pageCount;
    for (size_t i = 0; i < fremd_.size(); ++i) {
        if (fremd_[i] == "ENDE") break;
        if (StartsWith(fremd_[i], "FF ")) fremdEnden_.push_back(static_cast<int>(i));
    }
}

bool AuswertungsDruck::PageLines(int page, int& first, int& commandLine) const
{
    if (page < 1) return false;
    const size_t p = static_cast<size_t>(page - 1);
    if (vonAussen_) {
        if (p >= fremdEnden_.size()) return false;
        first = p == 0 ? 0 : fremdEnden_[p - 1] + 1;
        commandLine = fremdEnden_[p];
        return true;
    }
    if (p >= seitenZeilen_.size()) return false;
    first = p == 0 ? 0 : static_cast<int>(ZeilenBis(p - 1) + p);
    commandLine = static_cast<int>(ZeilenBis(p) + p);
    return true;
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

void AuswertungsDruck::ForEachSectionRow(std::size_t count, const std::function<std::string(std::size_t)>& line,
                                         const std::function<void(std::string&&)>& row,
                                         const std::function<void()>& sectionEnd,
                                         const std::function<void(std::size_t)>& room) const
{
    // The store's own table: the lookups below leave it as it is.
    const std::vector<ABSCHNITT>& abschnitte = stand_.Sections();

    // Input positions by station, equal stations in input order. The rows of a section are one
    // run of this order, already as a stable sort of the section's rows would leave them.
    std::vector<int> stationen;
    stationen.reserve(count);
    std::size_t bytes = 0;
    for (size_t j = 0; j < count; ++j) {
        const std::string z = line(j);
        bytes += z.size();
        stationen.push_back(druckzeile::Station(z));
    }
    if (room) room(bytes);
    // An ascending run's exceedances come sorted: their order is the input's own.
    const bool eingabeGeordnet = std::is_sorted(stationen.begin(), stationen.end());
    std::vector<int> ordnung;
    std::vector<int> geordnet;
    if (eingabeGeordnet) {
        geordnet.swap(stationen);
    } else {
        ordnung.resize(count);
        for (size_t j = 0; j < ordnung.size(); ++j) ordnung[j] = static_cast<int>(j);
        std::stable_sort(ordnung.begin(), ordnung.end(), [&](int x, int y) { return stationen[x] < stationen[y]; });
        geordnet.reserve(ordnung.size());
        for (int j : ordnung) geordnet.push_back(stationen[static_cast<size_t>(j)]);
        std::vector<int>().swap(stationen);   // from here by sorted position
    }

    std::vector<size_t> reihe;   // sorted positions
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
            for (size_t k = von; k < bis; ++k) reihe.push_back(k);
        } else {
            for (size_t k = bis; k > von;) {
                const size_t gruppe = static_cast<size_t>(
                    std::lower_bound(geordnet.begin() + static_cast<std::ptrdiff_t>(von),
                                     geordnet.begin() + static_cast<std::ptrdiff_t>(k), geordnet[k - 1]) -
                    geordnet.begin());
                for (size_t g = gruppe; g < k; ++g) reihe.push_back(g);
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
        for (size_t k : reihe) {
            const int j = eingabeGeordnet ? static_cast<int>(k) : ordnung[k];
            const int st = geordnet[k];
            for (; r < bereiche.size() && vor(bereiche[r].station, st); ++r) row(std::move(bereiche[r].text));
            int nummer = 0, breite = 0;
            stand_.NumberSection(st, nummer, breite);
            row(druckzeile::ImAbschnitt(line(static_cast<size_t>(j)), nummer, breite, j + 1));
        }
        for (; r < bereiche.size(); ++r) row(std::move(bereiche[r].text));
        sectionEnd();
    }
}

std::vector<std::string> AuswertungsDruck::SectionLines(const std::vector<std::string>& input) const
{
    std::vector<std::string> out;
    out.reserve(input.size() + 2 * stand_.Sections().size());
    ForEachSectionRow(
        input.size(), [&input](size_t j) { return input[j]; }, [&out](std::string&& z) { out.push_back(std::move(z)); },
        [&out] { out.push_back(kEnde); });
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
    lines.push_back("ENDE");
    Schluesselgang gang(abschnitte);
    std::vector<SeitenEnde> seiten;
    std::vector<size_t> wo;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!StartsWith(lines[i], "FF ")) {
            gang.Row(lines[i]);
            continue;
        }
        seiten.push_back(gang.PageEnd(StartsWith(lines[i], kUmbruch)));
        wo.push_back(i);
    }
    for (size_t p = 0; p < seiten.size(); ++p)
        AppendPageKeys(lines[wo[p]], seiten[p], p && seiten[p - 1].umbruch ? seiten[p - 1].summe : -1, abschnitte);
    return static_cast<int>(seiten.size());
}

void AuswertungsDruck::BuildPages(std::size_t count, const std::function<std::string(std::size_t)>& line)
{
    Clear();
    abschnitte_ = stand_.SharedSections();
    // Room for the usual case up front (every section a page, one more per 16 rows), so that
    // 400,000 page ends are not held twice while the tables grow.
    const size_t seiten = abschnitte_->size() + count / 16 + 1;
    seitenSumme_.reserve(seiten);
    seitenZeilen_.reserve(seiten);
    marken_.reserve(seiten / kMarke + 1);
    zeilenAnfang_.reserve(count + bereiche_.size() + 1);
    zeilenBlock_.reserve((count + bereiche_.size()) / kZeilenBlock + 2);
    Schluesselgang gang(*abschnitte_);
    int used = 0;
    auto seitenEnde = [&](bool umbruch) {
        if (seitenZeilen_.size() % kMarke == 0) marken_.push_back(gang.Stand());
        const SeitenEnde e = gang.PageEnd(umbruch);
        seitenSumme_.push_back(e.summe);
        seitenZeilen_.push_back(e.zeilenBis | (e.umbruch ? kUmbruchBit : 0) | (e.datenZeilen ? kDatenBit : 0));
        used = 0;
    };
    ForEachSectionRow(
        count, line,
        [&](std::string&& z) {
            // The page-break walk and the key pass in one: a row that does not fit ends the page.
            const int h = RowHeight(z);
            if (used + h > kSeitenHoehe) seitenEnde(true);
            used += h;
            gang.Row(z);
            AddRowStart();
            zeilenText_ += z;
        },
        [&] { seitenEnde(false); },
        [&](size_t bytes) {
            // Each row is its input line and a group of three numbers, or a range's row.
            size_t bereiche = 0;
            for (const BEREICH_OHNE_ERKENNUNG_DATEN& b : bereiche_) bereiche += 64 + b.bemerkung.size();
            zeilenText_.reserve(bytes + 20 * count + std::min(bereiche * 2, bereiche * abschnitte_->size()));
        });
    AddRowStart();
    // A copy to shed room only where much of it is unused.
    auto knapp = [](auto& v) {
        if (v.capacity() - v.size() > v.size() / 4 + 64) v.shrink_to_fit();
    };
    knapp(zeilenText_);
    knapp(zeilenAnfang_);
    knapp(zeilenBlock_);
    knapp(seitenSumme_);
    knapp(seitenZeilen_);
    knapp(marken_);
    seitenAnzahl_ = static_cast<int>(seitenZeilen_.size());
}

void AuswertungsDruck::BuildPages(const std::vector<std::string>& input)
{
    BuildPages(input.size(), [&input](size_t j) { return input[j]; });
}

void AuswertungsDruck::BuildPages(const UeberschreitungsVerwaltung& verwaltung)
{
    BuildPages(static_cast<size_t>(verwaltung.Count()), [&verwaltung](size_t j) { return verwaltung.EvaluationLine(j); });
}
