// The run's adjustments and queries.

#include <gtest/gtest.h>

#include <climits>

#include "measurement/MessFahrtDaten.h"

namespace {

// Exercises a run's adjustments and queries on small runs held in memory. Most cases build a run
// from bare stations, whose points get the values 1, 2, 3 and so on in order, so that a point can
// still be recognised after the order turns. They then apply a range, kilometrage, mirroring,
// shift or calibration and compare the run's points with its selection. The selection is filled by
// setting a range, so a test that reads it has to do that first; a later shift carries it along.
// The last cases cover the cached file text, the header items and the cleaning of remarks.
CMessFahrtDaten RunAt(const std::vector<int>& stations)
{
    CMessFahrtDaten run;
    int w = 1;
    for (int s : stations) {
        MESSUNG m;
        m.station = s;
        m.wert = w++;
        run.messungen.push_back(m);
    }
    return run;
}

// Works on anything that iterates over MESSUNG, so the run's points and its selection go through
// the same comparison.
template <typename Points>
std::vector<int> Stations(const Points& v)
{
    std::vector<int> s;
    for (const MESSUNG& m : v) s.push_back(m.station);
    return s;
}

}  // namespace

TEST(Run, NormalizeRange)
{
    // The higher end of the range lies one past its station, whichever way the run goes: 1000 to
    // 5000 gives 1000 and 5001, the descending run 5001 and 1000. Equal stations count as
    // ascending, a run without points gets 0 and 1, and INT_MAX stays as it is because one more
    // would overflow.
    struct Case {
        std::initializer_list<int> stations;
        int von, bis;
    } cases[] = {
        {{1000, 3000, 5000}, 1000, 5001}, {{5000, 3000, 1000}, 5001, 1000}, {{300}, 300, 301},
        {{}, 0, 1},                       {{7, 7}, 7, 8},                     {{INT_MAX - 1, INT_MAX}, INT_MAX - 1, INT_MAX},
    };
    for (const Case& c : cases) {
        CMessFahrtDaten run = RunAt(c.stations);
        run.NormalizeRange();
        EXPECT_EQ(run.vonStation, c.von);
        EXPECT_EQ(run.bisStation, c.bis);
    }
}

TEST(Run, ApplyKilometrage)
{
    // The kilometrage is the first point's new station and a direction, 1 for counting up and 0
    // for down. Only the distance from the first point matters, so 20, 10, 0 with "1000;1" becomes
    // 1000, 1010, 1020. The verschiebung is the first point's old station minus its new one, here
    // 20 - 1000 = -980. Reversing the order does not change it: it still belongs to the point that
    // was first before the turn.
    struct Case {
        std::initializer_list<int> stations;
        const char* kilometrage;
        bool reverse;
        std::vector<int> result;
        int verschiebung;
    } cases[] = {
        {{0, 10, 20}, "1000;1", false, {1000, 1010, 1020}, -1000},
        {{0, 10, 20}, "1000;0", false, {1000, 990, 980}, -1000},
        {{20, 10, 0}, "1000;1", false, {1000, 1010, 1020}, -980},
        {{20, 10, 0}, "1000;0", false, {1000, 990, 980}, -980},
        {{0, 10, 20}, "abc;1", false, {0, 10, 20}, 0},             // no number: start 0
        {{0, 10, 20}, "", true, {20, 10, 0}, 0},                   // only the order turns
        {{0, 10, 20}, "1000;1", true, {1020, 1010, 1000}, -1000},
        {{0, 10}, "-2147483648;1", false, {-INT_MAX, -INT_MAX + 10}, INT_MAX},   // saturates, no overflow
    };
    for (const Case& c : cases) {
        CMessFahrtDaten run = RunAt(c.stations);
        run.kilometrierungAngepasst = c.kilometrage;
        run.reihenfolgeUmkehren = c.reverse;
        run.ApplyKilometrage();
        EXPECT_EQ(Stations(run.messungen), c.result) << c.kilometrage;
        EXPECT_EQ(run.verschiebung, c.verschiebung) << c.kilometrage;
        EXPECT_TRUE(run.auswahl.empty());   // the selection follows with SetRange
    }
    CMessFahrtDaten reversed = RunAt({0, 10, 20});
    reversed.reihenfolgeUmkehren = true;
    reversed.ApplyKilometrage();
    EXPECT_EQ(reversed.messungen.front().wert, 3);   // the points move with their values
    // The range is set anew for the turned order, so its one-past end is now the start: 20 + 1 =
    // 21, down to 0.
    EXPECT_FALSE(reversed.IsAscending());
    EXPECT_EQ(reversed.vonStation, 21);
    EXPECT_EQ(reversed.bisStation, 0);

    CMessFahrtDaten empty;
    empty.kilometrierungAngepasst = "1000;1";
    empty.ApplyKilometrage();
    EXPECT_EQ(empty.vonStation, 0);
    EXPECT_EQ(empty.bisStation, 1);
}

TEST(Run, MirrorStations)
{
    // Each station becomes the run's length minus itself, and the order turns so that the run
    // still ascends: with length 2000, 500 becomes 1500. A run that does not start at 0 shows that
    // the length counts and not the last station: 100 and 300 have length 200 and give -100 and
    // 100.
    CMessFahrtDaten run = RunAt({0, 500, 2000});
    run.MirrorStations();
    EXPECT_EQ(Stations(run.messungen), (std::vector<int>{0, 1500, 2000}));
    EXPECT_EQ(run.messungen.front().wert, 3);
    CMessFahrtDaten shifted = RunAt({100, 300});
    shifted.MirrorStations();
    EXPECT_EQ(Stations(shifted.messungen), (std::vector<int>{-100, 100}));
}

TEST(Run, SelectionCalibrationAndShift)
{
    CMessFahrtDaten run = RunAt({0, 10, 20, 30, 40});
    run.messungen[1].geschw = 50;
    // A speed of 0 is still a measured speed, so the points at 10 and 30 both count, while the one
    // at 20, which was given none, does not.
    run.messungen[3].geschw = 0;
    run.SetRange(10, 30);
    EXPECT_EQ(Stations(run.auswahl), (std::vector<int>{10, 20, 30}));   // both bounds inclusive
    EXPECT_EQ(run.anzahlMitGeschw, 2);
    run.SetRange(30, 10);                                                // descending range
    EXPECT_EQ(Stations(run.auswahl), (std::vector<int>{10, 20, 30}));
    // Calibration is added in what the selection returns, 2 + 5 = 7, and the stored point keeps
    // its raw 2.
    run.SetCalibration(5);
    EXPECT_EQ(run.auswahl[0].wert, 7);
    EXPECT_EQ(run.messungen[1].wert, 2);
    // Points, selection and range move together: the range 30 to 10 becomes 20 to 0.
    run.ShiftStations(-10);
    EXPECT_EQ(Stations(run.auswahl), (std::vector<int>{0, 10, 20}));
    EXPECT_EQ(run.messungen.front().station, -10);
    EXPECT_EQ(run.vonStation, 20);
    EXPECT_EQ(run.bisStation, 0);
    run.SetRange(100, 200);
    EXPECT_EQ(run.SelectionCount(), 0);
    EXPECT_EQ(run.anzahlMitGeschw, 0);

    CMessFahrtDaten big = RunAt({0});
    big.messungen[0].wert = INT_MAX;
    big.RangeToWholeRun();
    big.SetCalibration(10);
    EXPECT_EQ(big.auswahl[0].wert, INT_MAX);
    // The range end is already 1, so adding INT_MAX has to stop at the limit instead of wrapping
    // round.
    big.ShiftStations(INT_MAX);
    EXPECT_EQ(big.bisStation, INT_MAX);
}

// The selection reads the run's own points; where the points in range are not one stretch it
// holds them apart, and a copied run keeps its points when the original goes.
TEST(Run, SelectionIsAViewOverThePoints)
{
    struct Case {
        const char* what;
        std::vector<int> stations;
        int von, bis;
        std::vector<int> selected;
        // False only where a point out of range splits the others: with 0 to 30 over 0, 10, 50,
        // 20, 30, the 50 lies between them. An empty selection owns nothing either and counts as a
        // view.
        bool view;
    };
    const Case cases[] = {
        {"whole run", {0, 10, 20, 30}, 0, 31, {0, 10, 20, 30}, true},
        {"inner stretch", {0, 10, 20, 30, 40}, 10, 30, {10, 20, 30}, true},
        {"descending range", {40, 30, 20, 10, 0}, 30, 10, {30, 20, 10}, true},
        {"nothing in range", {0, 10}, 100, 200, {}, true},
        {"leaves the range and comes back", {0, 10, 50, 20, 30}, 0, 30, {0, 10, 20, 30}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMessFahrtDaten run = RunAt(c.stations);
        for (size_t i = 0; i < run.messungen.size(); ++i) run.messungen[i].wert = static_cast<int>(i);
        run.kalibrierwert = 3;
        run.SetRange(c.von, c.bis);
        EXPECT_EQ(Stations(run.auswahl), c.selected);
        EXPECT_EQ(run.auswahl.OwnsPoints(), !c.view);
        // An empty selection has no point whose address could be looked up among the run's points.
        if (c.view && !c.selected.empty()) {
            const MESSUNG* p = run.auswahl.Raw().data();
            EXPECT_TRUE(p >= run.messungen.data() && p < run.messungen.data() + run.messungen.size());
        }
        for (size_t i = 0; i < run.auswahl.size(); ++i) {
            EXPECT_EQ(run.auswahl[i].wert, run.auswahl.RawAt(i).wert + 3);
            EXPECT_EQ(run.PointAt(static_cast<int>(i)).wert, run.auswahl.Wert(i));
        }

        CMessFahrtDaten copy;
        {
            CMessFahrtDaten original = run;
            copy = original;
            // Overwriting the points and then leaving the scope shows up a copied selection that
            // still refers to the original's points instead of the copy's own.
            original.messungen.assign(original.messungen.size(), MESSUNG{});
        }
        EXPECT_EQ(Stations(copy.auswahl), c.selected);
        CMessFahrtDaten moved = std::move(copy);
        EXPECT_EQ(Stations(moved.auswahl), c.selected);
        moved.ShiftStations(5);
        std::vector<int> shifted = c.selected;
        for (int& s : shifted) s += 5;
        EXPECT_EQ(Stations(moved.auswahl), shifted);
        // A run taken from another keeps the selection when the other's points change.
        CMessFahrtDaten taken = std::move(run);
        run.messungen.assign(run.messungen.size(), MESSUNG{});
        // Only the copy has been shifted so far, so one shift by 5 leads to the same stations
        // here.
        taken.ShiftStations(5);
        EXPECT_EQ(Stations(taken.auswahl), shifted);
    }
}

TEST(Run, HasSpeedNeedsSixPoints)
{
    for (int n : {5, 6}) {
        CMessFahrtDaten run = RunAt({0, 1, 2, 3, 4, 5, 6});
        for (int i = 0; i < n; ++i) run.messungen[static_cast<size_t>(i)].geschw = 30;
        // The speeds are counted when the range is set; writing geschw directly does not touch the
        // count.
        run.RangeToWholeRun();
        EXPECT_EQ(run.anzahlMitGeschw, n);
        EXPECT_EQ(run.HasSpeed(), n == 6);
    }
}

TEST(Run, QueriesOutOfRangeAreNeutral)
{
    CMessFahrtDaten run = RunAt({100, 200});
    run.SetComment(1, " Riss ");
    run.verschiebung = -50;
    run.RangeToWholeRun();
    // Valid indices are 0 and 1, so 2 is the first one past the end.
    for (int i : {-1, 2, INT_MAX, INT_MIN}) {
        MESSUNG p = run.PointAt(i);
        EXPECT_EQ(p.station, 0);
        EXPECT_EQ(p.geschw, -1.0);
        EXPECT_EQ(p.grenzwert, -1);
        EXPECT_EQ(run.StationAt(i), 0);
        EXPECT_FALSE(run.HasCommentAt(i));
        EXPECT_EQ(run.CommentAt(i), "");
        int s = 7, o = 7;
        // Out of range, both stations are set to 0 but the text is left alone, so a caller that
        // reuses one string keeps the previous remark in it.
        std::string remark = "unchanged";
        run.RemarkPointAt(i, s, o, remark);
        EXPECT_EQ(s, 0);
        EXPECT_EQ(o, 0);
        EXPECT_EQ(remark, "unchanged");
    }
    EXPECT_TRUE(run.HasCommentAt(1));
    EXPECT_EQ(run.CommentAt(1), "Riss");
    int s = 0, o = 0;
    std::string remark;
    run.RemarkPointAt(1, s, o, remark);
    EXPECT_EQ(s, 200);
    // The original station is the present one plus the verschiebung: 200 - 50 = 150.
    EXPECT_EQ(o, 150);
    EXPECT_EQ(remark, "Riss");
    EXPECT_EQ(run.FirstStation(), 100);
    EXPECT_EQ(run.LastStation(), 200);
    CMessFahrtDaten empty;
    EXPECT_EQ(empty.FirstStation(), 0);
    EXPECT_EQ(empty.LastStation(), 0);
}

TEST(Run, FileTextIsBuiltOnceUntilClear)
{
    CMessFahrtDaten run;
    run.ReadContent("a\r\n\r\nb\rc");
    EXPECT_EQ(run.FileText(), "a\nb\nc\n");
    // The text was built by the first call, so a line added later stays out of it until Clear
    // drops the text; the lines themselves survive, and the next call includes "d".
    run.zeilen.push_back("d");
    EXPECT_EQ(run.FileText(), "a\nb\nc\n");
    run.Clear();
    EXPECT_EQ(run.FileText(), "a\nb\nc\nd\n");
    // Clear keeps lines, header, flags and range.
    run.kopfText = "k";
    run.vonStation = 4;
    run.messungen.push_back(MESSUNG{});
    run.SetComment(0, "Riss");
    // Points held apart by the selection do not vanish with the run's points, so Clear has to
    // empty the selection itself.
    run.auswahl.Own({MESSUNG{}});
    run.anzahlMitGeschw = 3;
    run.Clear();
    EXPECT_TRUE(run.messungen.empty());
    EXPECT_TRUE(run.kommentare.empty());
    EXPECT_TRUE(run.auswahl.empty());
    EXPECT_EQ(run.anzahlMitGeschw, 0);
    EXPECT_EQ(run.kopfText, "k");
    EXPECT_EQ(run.vonStation, 4);
    EXPECT_EQ(run.zeilen.size(), 4u);
}

TEST(Run, HeaderItems)
{
    struct Case {
        // Items are separated by the byte BF. The literals are broken after some escapes because a
        // hex escape takes in every hex digit that follows, such as the A of "Amt" or the f after
        // FC.
        std::string text;
        int n;
        // Labels come either from the items themselves or from a fixed list by position, which has
        // six names and leaves later items unlabelled. With own labels, only the first colon
        // divides, so "B: c : d " gives "c : d", and an item without a colon gets an empty label.
        std::vector<std::pair<std::string, std::string>> pairs;
    } cases[] = {
        {"Datum: 01.02.2020\xBFPr\xFC" "fer: X\xBF", 3, {{"Datum:", "01.02.2020"}, {"Pr\xFC" "fer:", "X"}, {"", ""}}},
        {"12.03.2021 10:15\xBF" "Amt\xBF", 3, {{"Messzeitpunkt", "12.03.2021 10:15"}, {"Dienststelle", "Amt"}, {"Abteilung", ""}}},
        {"Abc: x\xBF" "y", 2, {{"Messzeitpunkt", "Abc: x"}, {"Dienststelle", "y"}}},
        {"Datum:a\xBF" "ohne Doppelpunkt\xBF" "B: c : d ", 3, {{"Datum:", "a"}, {"", "ohne Doppelpunkt"}, {"B:", "c : d"}}},
        {"Strasse : x", 1, {{"Messzeitpunkt", "Strasse : x"}}},   // the colon must follow the letters
        {"a\xBF" "b\xBF" "c\xBF" "d\xBF" "e\xBF" "f\xBF" "g\xBF" "h\xBF" "i", 9,
         {{"Messzeitpunkt", "a"}, {"Dienststelle", "b"}, {"Abteilung", "c"}, {"Pr\xFC" "fer", "d"}, {"Str.-Typ", "e"},
          {"Str.-Nr.", "f"}, {"", "g"}, {"", "h"}, {"", "i"}}},
        {"", 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<HeaderPair> got = CMessFahrtDaten::HeaderItems(c.text, c.n);
        ASSERT_EQ(got.size(), c.pairs.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].label, c.pairs[i].first) << c.text << " #" << i;
            EXPECT_EQ(got[i].value, c.pairs[i].second) << c.text << " #" << i;
        }
    }
}

TEST(Run, SetComment)
{
    // Spaces, tabs and line ends are trimmed, but the byte A0 is not. UTF-8 is turned into single
    // bytes, C3 A4 into E4, while bytes that are not valid UTF-8 stay as they are. A text that is
    // not empty sets the flag.
    struct Case {
        const char* text;
        bool before;
        const char* kommentar;
        bool after;
    } cases[] = {
        {"  Riss \r\n", false, "Riss", true},
        {" \t\r\n ", false, "", false},
        {" \t ", true, "", true},   // an empty result leaves the flag as it was
        {"L\xC3\xA4ngsriss", false, "L\xE4ngsriss", true},
        {"\xA0x\xA0", false, "\xA0x\xA0", true},
    };
    for (const Case& c : cases) {
        CMessFahrtDaten run = RunAt({0, 10, 20});
        run.SetHatKommentar(1, c.before);
        // An old text is in place so that a new one trimmed to nothing is seen to remove it.
        run.SetKommentar(1, "alt");
        run.SetComment(1, c.text);
        EXPECT_EQ(run.Kommentar(1), c.kommentar) << c.text;
        EXPECT_EQ(run.HatKommentar(1), c.after) << c.text;
        EXPECT_EQ(run.kommentare.size(), c.after ? 1u : 0u) << c.text;   // nothing kept for no remark
        EXPECT_FALSE(run.HatKommentar(0) || run.HatKommentar(2)) << c.text;
    }
    MESSUNG m;
    // Values are stored in tenths of a millimetre and halves round away from zero: -2.5 becomes
    // -3, which reads back as -0.3.
    m.SetValueMm(-0.25);
    EXPECT_EQ(m.wert, -3);
    EXPECT_DOUBLE_EQ(m.ValueMm(), -0.3);
}
