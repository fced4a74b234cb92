#include "evaluation/AbschnittListe.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "state/Gruppen.h"
#include "base/Util.h"

void AbschnittListe::SetRange(int rangeStart, int rangeEnd)
{
    von = rangeStart;
    bis = rangeEnd;
    aufsteigend = rangeStart < rangeEnd;
}

void AbschnittListe::Parse(const std::string& text, int rangeStart, int rangeEnd)
{
    SetRange(rangeStart, rangeEnd);
    // Each group's own part, as for the stored table; a group that begins with "[" has none.
    std::size_t gruppen = 0;
    for (GruppenLeser zaehler(text, '|', 1, true); zaehler.Next();)
        if (!zaehler.Overlap()) ++gruppen;
    abschnitte.reserve(abschnitte.size() + gruppen);
    GruppenLeser f(text, '|', 11, true);
    while (f.Next())
        if (!f.Overlap()) abschnitte.push_back(ParseAbschnitt(f));
    Normalize();
}

std::string AbschnittListe::Text() const
{
    std::string out;
    for (const Abschnitt& a : abschnitte) {
        out += '[';
        out += GroupText(a);
        out += ']';
    }
    return out;
}

namespace {

// Ends every section where the next one starts and the last at the range end, then keeps
// each within the range (see Normalize). T has von and bis.
template <typename T>
void NormalizeSpans(std::vector<T>& abschnitte, int von, int bis, bool aufsteigend)
{
    const size_t n = abschnitte.size();
    if (n == 0) return;
    for (size_t i = n; i-- > 0;) abschnitte[i].bis = i + 1 < n ? abschnitte[i + 1].von : bis;

    // Measured along the range, so that both directions are one rule: a station's distance
    // from the range start.
    const int richtung = aufsteigend ? 1 : -1;
    const auto entlang = [&](int station) { return (static_cast<long long>(station) - von) * richtung; };
    const long long laenge = entlang(bis);
    // Kept sections move up in place: a second list of them would double the room a long
    // list takes.
    size_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        T& a = abschnitte[i];
        if (a.von == a.bis) continue;
        // Only the part inside the range is evaluated. A section starting before the range
        // start begins at it; one starting beyond the range end ends there, so sections never
        // overlap and an exceedance is counted in one of them; what is left without length goes.
        if (entlang(a.von) < 0) a.von = von;
        if (entlang(a.von) > laenge) a.von = bis;
        if (entlang(a.bis) > laenge) a.bis = bis;
        if (entlang(a.bis) <= entlang(a.von)) continue;
        if (kept != i) abschnitte[kept] = std::move(a);
        ++kept;
    }
    abschnitte.erase(abschnitte.begin() + static_cast<std::ptrdiff_t>(kept), abschnitte.end());
}

}  // namespace

void AbschnittListe::Normalize()
{
    NormalizeSpans(abschnitte, von, bis, aufsteigend);
}

void AbschnittListe::ComputeStatistics(std::span<const MESSUNG> points)
{
    Normalize();
    std::vector<SpeedStatistics::VonBis> ends;
    ends.reserve(abschnitte.size());
    for (const Abschnitt& a : abschnitte) ends.push_back({a.von, a.bis});
    const std::vector<IndexRange> ranges = SpeedStatistics::SectionIndexRanges(points, ends);
    for (size_t i = 0; i < abschnitte.size(); ++i) {
        Abschnitt& a = abschnitte[i];
        a.indexVon = ranges[i].found ? ranges[i].first : 0;
        a.indexBis = ranges[i].found ? ranges[i].end : 0;
        const SpeedStatistics s = SpeedStatistics::ForSection(points, ranges[i]);
        a.mittlereGeschw = s.mittlereGeschw;
        a.standardabweichung = s.standardabweichung;
        a.varK = s.varK;
    }
}

std::string AbschnittListe::StoredTextWithStatistics(const std::string& text, int rangeStart, int rangeEnd,
                                                     std::span<const MESSUNG> points)
{
    // Parse, ComputeStatistics and Text, with each section held as its two stations while
    // the list is normalised; its other fields are read again from the text as it is written.
    struct Lage {
        int von = 0;
        int bis = 0;
        std::uint32_t gruppe = 0;   // its place among the groups that have fields of their own
    };
    std::vector<Lage> lagen;
    {
        std::size_t gruppen = 0;
        for (GruppenLeser zaehler(text, '|', 1, true); zaehler.Next();)
            if (!zaehler.Overlap()) ++gruppen;
        lagen.reserve(gruppen);
        std::uint32_t g = 0;
        for (GruppenLeser f(text, '|', 1, true); f.Next();)
            if (!f.Overlap()) lagen.push_back({AtoiView(f.Field(0)), 0, g++});
    }
    const bool aufsteigend = rangeStart < rangeEnd;
    NormalizeSpans(lagen, rangeStart, rangeEnd, aufsteigend);   // as Parse does
    NormalizeSpans(lagen, rangeStart, rangeEnd, aufsteigend);   // as ComputeStatistics does
    std::vector<IndexRange> ranges;
    {
        std::vector<SpeedStatistics::VonBis> ends;
        ends.reserve(lagen.size());
        for (const Lage& l : lagen) ends.push_back({l.von, l.bis});
        ranges = SpeedStatistics::SectionIndexRanges(points, ends);
    }

    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::size_t k = 0;
    std::uint32_t g = 0;
    for (GruppenLeser f(text, '|', 11, true); k < lagen.size() && f.Next();) {
        if (f.Overlap()) continue;
        if (g++ != lagen[k].gruppe) continue;
        Abschnitt a = ParseAbschnitt(f);
        a.von = lagen[k].von;
        a.bis = lagen[k].bis;
        const SpeedStatistics st = SpeedStatistics::ForSection(points, ranges[k]);
        a.mittlereGeschw = st.mittlereGeschw;
        a.standardabweichung = st.standardabweichung;
        a.varK = st.varK;
        out += '[';
        out += GroupText(a);
        out += ']';
        ++k;
    }
    return out;
}

bool AbschnittListe::Admits(int station) const
{
    for (const Abschnitt& a : abschnitte) {
        if (a.auswerten) continue;
        if ((a.von <= station && station < a.bis) || (a.bis <= station && station < a.von)) return false;
    }
    return true;
}

StationFilter AbschnittListe::RouteFilter() const
{
    // The sections that are not evaluated cover half-open intervals [lo, hi); merged and
    // sorted they answer a station by binary search.
    std::vector<std::pair<int, int>> spans;
    for (const Abschnitt& a : abschnitte) {
        if (a.auswerten || a.von == a.bis) continue;
        spans.emplace_back(std::min(a.von, a.bis), std::max(a.von, a.bis));
    }
    std::sort(spans.begin(), spans.end());
    auto merged = std::make_shared<std::vector<std::pair<int, int>>>();
    for (const auto& s : spans) {
        if (!merged->empty() && s.first <= merged->back().second)
            merged->back().second = std::max(merged->back().second, s.second);
        else
            merged->push_back(s);
    }
    if (merged->empty()) return {};
    return [merged](int station) {
        auto it = std::upper_bound(merged->begin(), merged->end(), station,
                                   [](int x, const std::pair<int, int>& s) { return x < s.first; });
        if (it == merged->begin()) return true;
        --it;
        return !(station < it->second);
    };
}

SpeedStatistics AbschnittListe::RouteStatistics(std::span<const MESSUNG> points) const
{
    return SpeedStatistics::Compute(points, 0, static_cast<int>(points.size()), RouteFilter());
}
