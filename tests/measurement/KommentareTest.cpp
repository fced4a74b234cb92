// A run keeps its points' remarks beside the points: every move of the points must take each
// remark along to its own point.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "measurement/Kommentare.h"
#include "measurement/MessFahrtDaten.h"

namespace {

struct Remark {
    bool flag;
    std::string text;
    bool operator==(const Remark&) const = default;
};

// Points at the stations; each point's deviation is its number, so it can be told after a move.
CMessFahrtDaten RunWith(const std::vector<int>& stations, const std::map<int, Remark>& remarks)
{
    CMessFahrtDaten run;
    for (size_t i = 0; i < stations.size(); ++i) {
        MESSUNG m;
        m.station = stations[i];
        m.wert = static_cast<int>(i);
        run.messungen.push_back(m);
    }
    for (const auto& [i, r] : remarks) {
        run.SetKommentar(static_cast<size_t>(i), r.text);
        run.SetHatKommentar(static_cast<size_t>(i), r.flag);
    }
    return run;
}

// The remark of every point, by the point's number, as the run's points hold them.
std::map<int, Remark> RemarksOfPoints(const CMessFahrtDaten& run)
{
    std::map<int, Remark> out;
    for (size_t i = 0; i < run.messungen.size(); ++i)
        if (run.HatKommentar(i) || !run.Kommentar(i).empty())
            out[run.messungen[i].wert] = {run.HatKommentar(i), std::string(run.Kommentar(i))};
    return out;
}

// The same, as the selection's readers see them: flag, text and station of each point.
std::map<int, Remark> RemarksOfSelection(const CMessFahrtDaten& run)
{
    std::map<int, Remark> out;
    std::vector<int> flagged;
    for (int i = 0; i < run.SelectionCount(); ++i) {
        if (run.HasCommentAt(i)) flagged.push_back(i);
        const MESSUNG& m = run.auswahl.RawAt(static_cast<size_t>(i));
        int station = 0, original = 0;
        std::string text;
        run.RemarkPointAt(i, station, original, text);
        EXPECT_EQ(station, m.station);
        EXPECT_EQ(text, run.CommentAt(i));
        if (run.HasCommentAt(i) || !text.empty()) out[m.wert] = {run.HasCommentAt(i), text};
    }
    EXPECT_EQ(run.SelectionWithComment(), flagged);   // the star texts' walk over the remarks
    return out;
}

std::map<int, int> StationsByPoint(const CMessFahrtDaten& run)
{
    std::map<int, int> out;
    for (const MESSUNG& m : run.messungen) out[m.wert] = m.station;
    return out;
}

}  // namespace

TEST(Remarks, StayWithTheirPointsThroughEveryMove)
{
    const std::vector<int> stations{0, 10, 20, 30, 40, 50, 60};
    struct Layout {
        const char* what;
        std::map<int, Remark> remarks;
    };
    const Layout layouts[] = {
        {"first", {{0, {true, "Riss"}}}},
        {"middle", {{3, {true, "Fuge"}}}},
        {"last", {{6, {true, "Schachtdeckel"}}}},
        {"flagged, empty", {{0, {true, ""}}, {6, {true, ""}}}},
        {"text without flag", {{2, {false, "ohne Stern"}}}},
        {"first, middle and last", {{0, {true, "A"}}, {3, {true, ""}}, {6, {false, "C"}}}},
        {"none", {}},
    };
    struct Move {
        const char* what;
        void (*apply)(CMessFahrtDaten&);
        bool keepsStations;
    };
    const Move moves[] = {
        {"order reversed", [](CMessFahrtDaten& r) { r.reihenfolgeUmkehren = true; r.ApplyKilometrage(); }, true},
        {"mirrored", [](CMessFahrtDaten& r) { r.MirrorStations(); }, false},
        {"mirrored twice", [](CMessFahrtDaten& r) { r.MirrorStations(); r.MirrorStations(); }, true},
        // As a comparison run against a mirrored main run: mirrored, then its order reversed.
        {"comparison run", [](CMessFahrtDaten& r) {
             r.MirrorStations();
             r.reihenfolgeUmkehren = true;
             r.kilometrierungAngepasst = "1000;0";
             r.ApplyKilometrage();
         }, false},
        {"copied run", [](CMessFahrtDaten& r) {
             CMessFahrtDaten copy = r;
             r = CMessFahrtDaten();
             r = copy;
         }, true},
        {"shifted", [](CMessFahrtDaten& r) { r.ShiftStations(-25); }, false},
    };
    for (const Layout& l : layouts) {
        for (const Move& mv : moves) {
            SCOPED_TRACE(std::string(l.what) + ", " + mv.what);
            CMessFahrtDaten run = RunWith(stations, l.remarks);
            const std::map<int, int> before = StationsByPoint(run);
            mv.apply(run);
            EXPECT_EQ(RemarksOfPoints(run), l.remarks);
            if (mv.keepsStations) {
                EXPECT_EQ(StationsByPoint(run), before);
            }
            run.RangeToWholeRun();
            EXPECT_EQ(RemarksOfSelection(run), l.remarks);
        }
    }
}

// A selection that is a stretch of the points, and one whose points are not a stretch (held
// apart), both read the remark of each of their points; a copy of the run keeps them.
TEST(Remarks, SelectionReadsTheRemarksOfItsOwnPoints)
{
    struct Case {
        const char* what;
        std::vector<int> stations;
        int von, bis;
        std::map<int, Remark> expected;   // of the points in range
    };
    const std::map<int, Remark> remarks{{0, {true, "A"}}, {2, {true, ""}}, {3, {false, "C"}}, {4, {true, "D"}}};
    const Case cases[] = {
        {"whole run", {0, 10, 20, 30, 40}, 0, 41, remarks},
        {"inner stretch", {0, 10, 20, 30, 40}, 10, 30, {{2, {true, ""}}, {3, {false, "C"}}}},
        {"descending", {40, 30, 20, 10, 0}, 30, 0, {{2, {true, ""}}, {3, {false, "C"}}, {4, {true, "D"}}}},
        {"leaves the range and comes back", {0, 10, 90, 20, 30}, 0, 30, {{0, {true, "A"}}, {3, {false, "C"}}, {4, {true, "D"}}}},
        {"nothing in range", {0, 10, 20, 30, 40}, 100, 200, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMessFahrtDaten run = RunWith(c.stations, remarks);
        run.SetRange(c.von, c.bis);
        EXPECT_EQ(RemarksOfSelection(run), c.expected);
        CMessFahrtDaten copy;
        {
            CMessFahrtDaten original = run;
            copy = original;
        }
        EXPECT_EQ(RemarksOfSelection(copy), c.expected);
        EXPECT_FALSE(run.HasCommentAt(-1));
        EXPECT_FALSE(run.HasCommentAt(run.SelectionCount()));
    }
}

// A list read line by line starts as four-field list and turns out to be a five-field one at
// its first five-field line: the points so far go, and their remarks with them.
TEST(Remarks, FiveFieldListDropsTheFourFieldPointsAndTheirRemarks)
{
    const std::string head = "14.05.2024 09:32:10\r\nMessstelle: Teststrecke\r\n";
    struct Case {
        const char* what;
        std::string lines;
        std::map<int, Remark> expected;   // by station
        size_t points;
    };
    const Case cases[] = {
        {"remarks before and after the switch",
         "0.0;1,0;1;Vier\r\n0.5;1,5;1;\r\n1.0;2.0;3.50;1;Erste\r\n1.5;2.5;3.50;0;\r\n2.0;3.0;3.50;0;Mitte\r\n"
         "2.5;3.5;3.50;1;\r\n",
         {{10, {true, "Erste"}}, {20, {false, "Mitte"}}, {25, {true, ""}}}, 4},
        {"only the four-field points had remarks", "0.0;1,0;1;Vier\r\n1.0;2.0;3.50;0;\r\n1.5;2.5;3.50;0;\r\n", {}, 2},
        {"five fields from the start", "1.0;2.0;3.50;1;A\r\n1.5;2.5;3.50;1;B\r\n",
         {{10, {true, "A"}}, {15, {true, "B"}}}, 2},
        {"four fields throughout", "0.0;1,0;1;Vier\r\n0.5;1,5;0;\r\n1.0;2,0;1;\r\n",
         {{0, {true, "Vier"}}, {10, {true, ""}}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMessFahrtDaten run;
        ASSERT_TRUE(run.ReadContent(head + c.lines));
        ASSERT_EQ(run.messungen.size(), c.points);
        std::map<int, Remark> got;
        for (size_t i = 0; i < run.messungen.size(); ++i)
            if (run.HatKommentar(i) || !run.Kommentar(i).empty())
                got[run.messungen[i].station] = {run.HatKommentar(i), std::string(run.Kommentar(i))};
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(run.kommentare.size(), c.expected.size());   // no remark left without its point
    }
}

// The side table alone: dropping a stretch of points moves the remarks behind it down.
TEST(Remarks, EraseAndReverseRenumber)
{
    const std::vector<size_t> at{0, 2, 5, 9};
    struct Case {
        size_t first, last;
        std::vector<std::pair<size_t, std::string>> expected;
    };
    const Case cases[] = {
        {0, 1, {{1, "2"}, {4, "5"}, {8, "9"}}},
        {1, 3, {{0, "0"}, {3, "5"}, {7, "9"}}},
        {3, 3, {{0, "0"}, {2, "2"}, {5, "5"}, {9, "9"}}},
        {6, SIZE_MAX, {{0, "0"}, {2, "2"}, {5, "5"}}},
        {0, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.last));
        CKommentare k;
        for (size_t p : at) k.SetText(p, std::to_string(p));
        k.Erase(c.first, c.last);
        std::vector<std::pair<size_t, std::string>> got;
        for (const auto& e : k) got.emplace_back(e.punkt, e.kommentar.str());
        EXPECT_EQ(got, c.expected);
    }
    CKommentare k;
    for (size_t p : at) k.SetText(p, std::to_string(p));
    k.SetFlag(5, true);
    k.Reverse(10);
    std::vector<std::pair<size_t, std::string>> got;
    for (const auto& e : k) got.emplace_back(e.punkt, e.kommentar.str());
    EXPECT_EQ(got, (std::vector<std::pair<size_t, std::string>>{{0, "9"}, {4, "5"}, {7, "2"}, {9, "0"}}));
    EXPECT_TRUE(k.Flag(4));
    EXPECT_FALSE(k.Flag(5));
    // Set out of order, and a text taken from another entry of the table.
    k.SetText(3, k.Text(9));
    k.SetComment(8, k.Text(7));
    EXPECT_EQ(k.Text(3), "0");
    EXPECT_EQ(k.Text(8), "2");
    EXPECT_TRUE(k.Flag(8));
    EXPECT_FALSE(k.Flag(3));
}
