// Sections derived from the points of a run: a new section at every change of lane width
// or limit, the closing point shared by both neighbours' statistics.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluation/AbschnitteAusMessfahrt.h"

namespace {

struct P {
    int station;
    int breite;
    int grenzwert;
    double geschw;
};

std::vector<MESSUNG> Points(const std::vector<P>& ps)
{
    std::vector<MESSUNG> out;
    for (const P& p : ps) {
        MESSUNG m;
        m.station = p.station;
        m.breite = p.breite;
        m.grenzwert = p.grenzwert;
        m.geschw = p.geschw;
        out.push_back(m);
    }
    return out;
}

struct Expected {
    int von, bis, breite, grenzwert;
    bool auswerten;
    int indexVon, indexBis;
};

void ExpectSections(const AbschnittListe& l, const std::vector<Expected>& want, const char* name)
{
    ASSERT_EQ(l.Count(), static_cast<int>(want.size())) << name;
    for (size_t i = 0; i < want.size(); ++i) {
        const Abschnitt& a = l.abschnitte[i];
        const Expected& w = want[i];
        EXPECT_EQ(a.von, w.von) << name << " " << i;
        EXPECT_EQ(a.bis, w.bis) << name << " " << i;
        EXPECT_EQ(a.breite, w.breite) << name << " " << i;
        EXPECT_EQ(a.grenzwert, w.grenzwert) << name << " " << i;
        EXPECT_EQ(a.auswerten, w.auswerten) << name << " " << i;
        EXPECT_EQ(a.indexVon, w.indexVon) << name << " " << i;
        EXPECT_EQ(a.indexBis, w.indexBis) << name << " " << i;
    }
}

TEST(ModellAbleitung, SectionsAtWidthAndLimitChanges)
{
    struct Case {
        const char* name;
        std::vector<P> points;
        int start, end, runLimit;
        std::vector<Expected> sections;
    };
    const Case cases[] = {
        {"width change",
         {{0, 350, 40, 1}, {10, 350, 40, 1}, {20, 350, 40, 1}, {30, 400, 40, 1}, {40, 400, 40, 1}},
         0, 41, 0,
         {{0, 30, 350, 40, true, 0, 4}, {30, 41, 400, 40, true, 3, 5}}},
        {"limit change, missing limits take the run's",
         {{0, 350, -1, 1}, {10, 350, -1, 1}, {20, 350, 50, 1}, {30, 350, 50, 1}},
         0, 31, 40,
         {{0, 20, 350, 40, true, 0, 3}, {20, 31, 350, 50, true, 2, 4}}},
        {"no limit at all: not evaluated",
         {{0, 350, -1, 1}, {10, 350, -1, 1}, {20, 350, 30, 1}},
         0, 21, 0,
         {{0, 21, 350, 0, false, 0, 3}}},
        {"descending run starts 1 dm above the point",
         {{60, 350, 40, 1}, {50, 350, 40, 1}, {40, 350, 40, 1}, {30, 300, 40, 1}, {20, 300, 40, 1}, {10, 300, 40, 1}},
         61, 10, 0,
         {{61, 31, 350, 40, true, 0, 4}, {31, 10, 300, 40, true, 3, 6}}},
        {"descending start above a narrower range is pulled in",
         {{50, 350, 40, 1}, {40, 350, 40, 1}},
         50, 40, 0,
         {{50, 40, 350, 40, true, 0, 2}}},
        {"a change at the last point opens nothing",
         {{0, 350, 40, 1}, {10, 350, 40, 1}, {20, 400, 40, 1}},
         0, 21, 0,
         {{0, 21, 350, 40, true, 0, 3}}},
        {"one point", {{100, 350, 40, 1}}, 100, 101, 0, {{100, 101, 350, 40, true, 0, 1}}},
        {"no points", {}, 0, 1, 40, {}},
    };
    for (const Case& c : cases) {
        const AbschnitteAusMessfahrt d = AbschnitteAusMessfahrt::Derive(Points(c.points), c.start, c.end, c.runLimit);
        ExpectSections(d.liste, c.sections, c.name);
    }
}

TEST(ModellAbleitung, ClosingPointCountsInBothSections)
{
    // The width changes at index 4 (speed 100): it closes the first section and opens the next.
    const auto pts = Points({{0, 350, 40, 10}, {10, 350, 40, 10}, {20, 350, 40, 10}, {30, 350, 40, 10},
                             {40, 400, 40, 100}, {50, 400, 40, 20}, {60, 400, 40, 20}});
    const AbschnitteAusMessfahrt d = AbschnitteAusMessfahrt::Derive(pts, 0, 61, 0);
    ASSERT_EQ(d.liste.Count(), 2);
    EXPECT_EQ(d.liste.Text(), "[0|350|40|10|||1||28.0|40.2|143.7][40|400|40|10|||1||46.7|46.2|99.0]");
    EXPECT_EQ(d.gesamt.Text(), "25.7|33.1|128.7");
}

TEST(ModellAbleitung, RouteStatisticsLeaveOutSectionsNotEvaluated)
{
    // Without a run limit the first part (no point limit) is not evaluated; its speeds of
    // 1000 must not reach the route statistics. The closing point at 30 belongs to the
    // evaluated section that starts there.
    const auto pts = Points({{0, 350, -1, 1000}, {10, 350, -1, 1000}, {20, 350, -1, 1000},
                             {30, 350, 40, 20}, {40, 350, 40, 40}, {50, 350, 40, 60}});
    const AbschnitteAusMessfahrt d = AbschnitteAusMessfahrt::Derive(pts, 0, 51, 0);
    ASSERT_EQ(d.liste.Count(), 2);
    EXPECT_FALSE(d.liste.abschnitte[0].auswerten);
    EXPECT_EQ(d.gesamt.Text(), "40.0|20.0|50.0");
    EXPECT_EQ(d.liste.abschnitte[0].mittlereGeschw, "755.0");   // its own statistics still use the shared point
}

TEST(ModellAbleitung, WidthChangingAtEveryPoint)
{
    const int n = 100000;
    std::vector<MESSUNG> pts(n);
    for (int i = 0; i < n; ++i) {
        pts[i].station = i;
        pts[i].breite = 300 + i % 2;
        pts[i].grenzwert = 40;
        pts[i].geschw = 50.0 + i % 3;
    }
    const AbschnitteAusMessfahrt d = AbschnitteAusMessfahrt::Derive(pts, 0, n, 0);
    ASSERT_EQ(d.liste.Count(), n - 1);
    for (int i = 0; i < n - 1; ++i) {
        ASSERT_EQ(d.liste.abschnitte[i].indexVon, i);
        ASSERT_EQ(d.liste.abschnitte[i].indexBis, i + 2);
    }
    EXPECT_EQ(d.liste.abschnitte[n - 2].bis, n);
    EXPECT_FALSE(d.gesamt.Empty());
}

}  // namespace

// Speeds found anywhere in the run (first point, last point, one section only) give the same
// statistics as asked of each section and of the route one by one; a run without any gives
// none at all.
TEST(ModellAbleitung, StatisticsWhereverTheSpeedsAre)
{
    struct Case {
        const char* name;
        std::vector<int> withSpeed;   // indexes of the points that have one
    } cases[] = {
        {"none", {}}, {"first two points", {0, 1}}, {"last two points", {58, 59}},
        {"second section only", {25, 27, 29}}, {"every point", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MESSUNG> pts(60);
        for (size_t i = 0; i < pts.size(); ++i) {
            pts[i].station = static_cast<int>(i) * 10;
            pts[i].breite = i < 20 ? 350 : i < 40 ? 375 : 300;
            pts[i].grenzwert = 40;
            pts[i].geschw = std::string(c.name) == "every point" ? 40.0 + static_cast<double>(i % 7) : -1.0;
        }
        for (int i : c.withSpeed) pts[static_cast<size_t>(i)].geschw = 30.0 + i;
        const AbschnitteAusMessfahrt d = AbschnitteAusMessfahrt::Derive(pts, 0, 600, 40);
        ASSERT_EQ(d.liste.abschnitte.size(), 3u);
        for (const Abschnitt& a : d.liste.abschnitte) {
            const SpeedStatistics s = SpeedStatistics::Compute(pts, a.indexVon, a.indexBis);
            EXPECT_EQ(a.mittlereGeschw, s.mittlereGeschw);
            EXPECT_EQ(a.standardabweichung, s.standardabweichung);
            EXPECT_EQ(a.varK, s.varK);
        }
        EXPECT_EQ(d.gesamt.Text(), d.liste.RouteStatistics(pts).Text());
        EXPECT_EQ(d.gesamt.Empty(), std::string(c.name) == "none");
    }
}
