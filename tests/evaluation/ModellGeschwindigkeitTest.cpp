// Speed statistics and the index range of a section on the run's points.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "evaluation/SpeedStatistics.h"

namespace {

// Builds one point per station. A point without a given speed gets -1, which the statistics read
// as missing; the index range tests therefore leave the speeds out.
std::vector<MESSUNG> Points(const std::vector<int>& stations, const std::vector<double>& speeds = {})
{
    std::vector<MESSUNG> pts;
    for (size_t i = 0; i < stations.size(); ++i) {
        MESSUNG m;
        m.station = stations[i];
        m.geschw = i < speeds.size() ? speeds[i] : -1.0;
        pts.push_back(m);
    }
    return pts;
}

struct StatCase {
    const char* name;
    std::vector<double> speeds;
    // Point indexes, not stations, with end exclusive. They may lie outside the list or be
    // reversed.
    int first, end;
    const char* mean;
    const char* sd;
    const char* vark;
};

// The deviation divides by n - 1, so a single speed gives no statistics. Speeds 10 and 30 have
// mean 20 and deviation 14.14, the root of 200 / 1, hence 70.7 percent. Three zeros give nothing
// either, as the coefficient divides by the mean, while a zero beside a 40 is an ordinary speed
// and counts.
TEST(ModellSpeedStatistics, Table)
{
    const StatCase cases[] = {
        {"three speeds", {10, 20, 30}, 0, 3, "20.0", "10.0", "50.0"},
        {"missing speeds skipped", {-1, 10, -1, 30}, 0, 4, "20.0", "14.1", "70.7"},
        {"all missing", {-1, -1, -1}, 0, 3, "", "", ""},
        {"single speed", {-1, 50, -1}, 0, 3, "", "", ""},
        {"sum not above zero", {0, 0, 0}, 0, 3, "", "", ""},
        {"end exclusive", {10, 20, 90}, 0, 2, "15.0", "7.1", "47.1"},
        {"range clamped to the list", {10, 20, 30}, -5, 100, "20.0", "10.0", "50.0"},
        {"empty range", {10, 20, 30}, 2, 2, "", "", ""},
        {"reversed range", {10, 20, 30}, 3, 0, "", "", ""},
        {"zero speed counts", {0, 40}, 0, 2, "20.0", "28.3", "141.4"},
    };
    for (const StatCase& c : cases) {
        std::vector<int> st;
        for (size_t i = 0; i < c.speeds.size(); ++i) st.push_back(static_cast<int>(i) * 10);
        const SpeedStatistics s = SpeedStatistics::Compute(Points(st, c.speeds), c.first, c.end);
        EXPECT_EQ(s.mittlereGeschw, c.mean) << c.name;
        EXPECT_EQ(s.standardabweichung, c.sd) << c.name;
        EXPECT_EQ(s.varK, c.vark) << c.name;
    }
}

// The filter receives the station, not the index, and keeps a point when it returns true. Stations
// 20 and 30 drop out, which leaves speeds 10 and 30 as in the table above. Without statistics the
// text still has its two separators.
TEST(ModellSpeedStatistics, FilterAndText)
{
    const auto pts = Points({0, 10, 20, 30}, {10, 30, 500, 1000});
    const SpeedStatistics s = SpeedStatistics::Compute(pts, 0, 4, [](int station) { return station < 20; });
    EXPECT_EQ(s.Text(), "20.0|14.1|70.7");
    EXPECT_EQ(SpeedStatistics().Text(), "||");
}

// A section given by stations and the half-open range of point indexes expected for it. first and
// end mean nothing when found is false.
struct RangeCase {
    const char* name;
    std::vector<int> stations;
    int von, bis;
    bool found;
    int first, end;
};

// A station between two points takes the index of the earlier one: with points at 0, 10, 20, 30
// the section 5 to 25 gives 0 and 2. Only the far side is lenient: an ascending section may end
// beyond the points and takes them all, and a descending one may start beyond them and begins at
// index 0. A start missing in the ascending case, or an end missing in the descending one, means
// not found.
TEST(ModellSectionIndexRange, Boundaries)
{
    const std::vector<int> up = {0, 10, 20, 30};
    const std::vector<int> down = {30, 20, 10, 0};
    const RangeCase cases[] = {
        {"ends on the first and last point", up, 0, 30, true, 0, 3},
        {"ends between points", up, 5, 25, true, 0, 2},
        {"start on a later point", up, 10, 20, true, 1, 2},
        {"end beyond the points, ascending", up, 0, 31, true, 0, 4},
        {"start below the points, ascending", up, -5, 20, false, 0, 0},
        {"start above the points, descending", down, 31, 0, true, 0, 3},
        {"inner section, descending", down, 20, 10, true, 1, 2},
        {"end below the points, descending", down, 25, -5, false, 0, 0},
        {"one point has no pair", {100}, 100, 101, false, 0, 0},
        {"no points", {}, 0, 10, false, 0, 0},
        // The first pair holding a station wins, even when a later pair holds it exactly.
        {"unordered points", {0, 20, 10, 30}, 10, 20, true, 0, 1},
    };
    for (const RangeCase& c : cases) {
        const IndexRange r = SpeedStatistics::SectionIndexRange(Points(c.stations), c.von, c.bis);
        EXPECT_EQ(r.found, c.found) << c.name;
        if (!c.found) continue;
        EXPECT_EQ(r.first, c.first) << c.name;
        EXPECT_EQ(r.end, c.end) << c.name;
    }
}

// The walk over consecutive pairs as a plain loop; the batched search must agree with it.
int FirstPair(const std::vector<MESSUNG>& pts, int x)
{
    // Written as i + 1 < size, because size() - 1 would wrap round to a huge number for an empty
    // list. A single point forms no pair and is never matched.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const int a = pts[i].station, b = pts[i + 1].station;
        const int lo = std::min(a, b), hi = std::max(a, b);
        // A hit on the pair's first point or strictly between the two gives i, a hit on its second
        // point i + 1. With stations 0, 20, 10, 30 the station 10 already lies inside the first
        // pair and gives 0, though point 2 matches it exactly.
        if (x == a || (lo < x && x < hi)) return static_cast<int>(i);
        if (x == b) return static_cast<int>(i + 1);
    }
    return -1;
}

// The lists grow from 1 to 134 points in random order, so neighbours can rise, fall or be equal.
// Borders come from the same span as the points, and some therefore fall outside a list.
TEST(ModellSectionIndexRange, BatchAgreesWithPairWalkOnUnorderedPoints)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> station(-50, 250);
    for (int round = 0; round < 20; ++round) {
        std::vector<int> st(1 + round * 7);
        for (int& s : st) s = station(rng);
        const auto pts = Points(st);
        std::vector<SpeedStatistics::VonBis> sections(60);
        for (auto& s : sections) s = {station(rng), station(rng)};
        const auto ranges = SpeedStatistics::SectionIndexRanges(pts, sections);
        ASSERT_EQ(ranges.size(), sections.size());
        for (size_t k = 0; k < sections.size(); ++k) {
            int first = FirstPair(pts, sections[k].von);
            int end = FirstPair(pts, sections[k].bis);
            // Applies the lenient side that the plain walk leaves out. A section with equal
            // borders is treated like a descending one: a missing start becomes index 0, while a
            // missing end stays not found.
            if (sections[k].von < sections[k].bis) {
                if (end < 0) end = static_cast<int>(pts.size());
            } else if (first < 0) {
                first = 0;
            }
            const bool found = first >= 0 && end >= 0;
            ASSERT_EQ(ranges[k].found, found) << "round " << round << " section " << k;
            if (!found) continue;
            EXPECT_EQ(ranges[k].first, first) << "round " << round << " section " << k;
            EXPECT_EQ(ranges[k].end, end) << "round " << round << " section " << k;
        }
    }
}

}  // namespace
