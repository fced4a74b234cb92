#include "evaluation/SpeedStatistics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "base/Util.h"

std::string SpeedStatistics::Text() const
{
    return mittlereGeschw + "|" + standardabweichung + "|" + varK;
}

SpeedStatistics SpeedStatistics::Compute(std::span<const MESSUNG> points, int first, int end,
                                         const StationFilter& filter)
{
    SpeedStatistics result;
    const int count = static_cast<int>(points.size());
    first = std::max(first, 0);
    end = std::min(end, count);
    if (first >= end) return result;

    auto counts = [&](const MESSUNG& m) { return m.geschw >= 0 && (!filter || filter(m.station)); };

    double sum = 0.0;
    long long n = 0;
    for (int i = first; i < end; ++i) {
        if (!counts(points[i])) continue;
        sum += points[i].geschw;
        ++n;
    }
    if (!(sum > 0.0) || n <= 1) return result;

    const double mean = sum / static_cast<double>(n);
    double squares = 0.0;
    for (int i = first; i < end; ++i) {
        if (!counts(points[i])) continue;
        const double d = points[i].geschw - mean;
        squares += d * d;
    }
    const double sd = std::sqrt(squares / static_cast<double>(n - 1));
    result.mittlereGeschw = Sprintf("%.1lf", mean);
    result.standardabweichung = Sprintf("%.1lf", sd);
    result.varK = Sprintf("%.1lf", sd * 100.0 / mean);
    return result;
}

std::vector<IndexRange> SpeedStatistics::SectionIndexRanges(std::span<const MESSUNG> points,
                                                            const std::vector<VonBis>& sections)
{
    // Each section asks for two stations. A station is resolved by the first pair (i, i+1)
    // whose closed station interval holds it; walking the pairs once and taking every open
    // query inside the pair's interval out of an ordered set finds the same first pair for
    // all queries without a walk per section.
    // The open queries are a sorted array; an answered one is skipped through `weiter`, which
    // leads to the next open one (with path halving), so a list of 400,000 sections needs
    // 12 bytes per query instead of a tree node of 48.
    const size_t q = sections.size() * 2;
    std::vector<int> answer(q, -1);
    struct Frage {
        int station;
        std::uint32_t nummer;
    };
    std::vector<Frage> fragen;
    fragen.reserve(q);
    for (size_t s = 0; s < sections.size(); ++s) {
        fragen.push_back({sections[s].von, static_cast<std::uint32_t>(2 * s)});
        fragen.push_back({sections[s].bis, static_cast<std::uint32_t>(2 * s + 1)});
    }
    std::sort(fragen.begin(), fragen.end(), [](const Frage& x, const Frage& y) {
        return x.station != y.station ? x.station < y.station : x.nummer < y.nummer;
    });
    std::vector<std::uint32_t> weiter(q + 1);
    for (size_t k = 0; k <= q; ++k) weiter[k] = static_cast<std::uint32_t>(k);
    const auto offen = [&](size_t k) {
        while (weiter[k] != k) {
            weiter[k] = weiter[weiter[k]];
            k = weiter[k];
        }
        return k;
    };
    size_t uebrig = q;
    for (size_t i = 0; i + 1 < points.size() && uebrig > 0; ++i) {
        const int a = points[i].station;
        const int b = points[i + 1].station;
        const int lo = std::min(a, b);
        const int hi = std::max(a, b);
        const size_t ab = static_cast<size_t>(
            std::lower_bound(fragen.begin(), fragen.end(), lo, [](const Frage& f, int x) { return f.station < x; }) -
            fragen.begin());
        for (size_t k = offen(ab); k < q && fragen[k].station <= hi; k = offen(k + 1)) {
            const int x = fragen[k].station;
            answer[fragen[k].nummer] = (x == a || (lo < x && x < hi)) ? static_cast<int>(i) : static_cast<int>(i + 1);
            weiter[k] = static_cast<std::uint32_t>(k + 1);
            --uebrig;
        }
    }

    std::vector<IndexRange> ranges(sections.size());
    const int count = static_cast<int>(points.size());
    for (size_t s = 0; s < sections.size(); ++s) {
        int first = answer[2 * s];
        int end = answer[2 * s + 1];
        if (sections[s].von < sections[s].bis) {
            if (end < 0) end = count;
        } else if (first < 0) {
            first = 0;
        }
        if (first < 0 || end < 0) continue;
        ranges[s].found = true;
        ranges[s].first = first;
        ranges[s].end = end;
    }
    return ranges;
}

IndexRange SpeedStatistics::SectionIndexRange(std::span<const MESSUNG> points, int von, int bis)
{
    return SectionIndexRanges(points, {VonBis{von, bis}}).front();
}

SpeedStatistics SpeedStatistics::ForSection(std::span<const MESSUNG> points, const IndexRange& range)
{
    if (!range.found) return SpeedStatistics();
    return Compute(points, range.first, range.end);
}
