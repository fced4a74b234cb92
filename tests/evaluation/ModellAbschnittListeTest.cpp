// The section list: stored group text, normalising against the range, statistics and the
// route filter.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "evaluation/AbschnittListe.h"

namespace {

// A group holds eleven fields split by '|', and GroupText writes back what ParseAbschnitt
// understood, not the bytes it was given. Number fields are normalised on the way: a limit of -5
// or 0 becomes empty, a flag of 2 becomes 1, and 99999999999 is held at the largest 32-bit value.
// Text fields such as the factor and the price come back unchanged.
TEST(ModellAbschnitt, GroupTextRoundTrip)
{
    struct Case {
        const char* group;
        const char* written;
    };
    const Case cases[] = {
        {"100|350|40|10|1.5|2,30|1|AC 11 D S|50.0|3.2|6.4", "100|350|40|10|1.5|2,30|1|AC 11 D S|50.0|3.2|6.4"},
        {"0|350||10|||0||||", "0|350||10|||0||||"},
        {"0|350|-5|10|||1||||", "0|350||10|||1||||"},          // a limit not above 0 is left empty
        {"0|350|0|10|||2||||", "0|350||10|||1||||"},           // any non-zero flag evaluates
        {"x|y|z|w|k|e|q|f|m|s|v", "0|0||0|k|e|0|f|m|s|v"},     // numbers that do not parse read 0
        {"100|300", "100|300||0|||0||||"},                     // missing fields
        {"99999999999|-99999999999|5|1|||1||||", "2147483647|-2147483648|5|1|||1||||"},
    };
    for (const Case& c : cases) EXPECT_EQ(GroupText(ParseAbschnitt(c.group)), c.written) << c.group;

    // Reads the fields one by one, since the round trip alone would also pass if reading and
    // writing swapped the same two fields. The price keeps its comma because it is held as text
    // and not converted.
    const Abschnitt a = ParseAbschnitt("100|350|40|12|1.5|2,30|1|AC 11 D S|50.0|3.2|6.4");
    EXPECT_EQ(a.von, 100);
    EXPECT_EQ(a.breite, 350);
    EXPECT_EQ(a.grenzwert, 40);
    EXPECT_EQ(a.hilfswert, 12);
    EXPECT_EQ(a.faktorK, "1.5");
    EXPECT_EQ(a.einheitspreis, "2,30");
    EXPECT_TRUE(a.auswerten);
    EXPECT_EQ(a.fahrbahnoberflaeche, "AC 11 D S");
    EXPECT_EQ(a.varK, "6.4");
}

// One stored text, the range it is parsed against and the sections expected after normalising. A
// stored group carries only its start, so every end in vonBis is derived.
struct NormCase {
    const char* name;
    const char* text;
    // A start greater than the end stands for a descending range.
    int start, end;
    std::vector<std::pair<int, int>> vonBis;
    std::vector<int> breiten;   // identifies which stored sections remain
};

// A section ends where the next stored one starts, and the last one ends at the range end.
// Sections left without length or running against the direction are removed. With starts 0, 1000,
// 1000, 2000 the second section would run from 1000 to 1000 and goes. With 0, 2000, 1000 the
// middle one would run from 2000 back to 1000 and goes, while its neighbours keep the borders they
// already had: 0 to 2000 and 1000 to 3000.
TEST(ModellAbschnittListe, Normalize)
{
    const NormCase cases[] = {
        {"ascending", "[0|1||10|||1||||][1000|2||10|||1||||][2000|3||10|||1||||]", 0, 3000,
         {{0, 1000}, {1000, 2000}, {2000, 3000}}, {1, 2, 3}},
        {"same start twice: the first is removed",
         "[0|1||10|||1||||][1000|2||10|||1||||][1000|3||10|||1||||][2000|4||10|||1||||]", 0, 3000,
         {{0, 1000}, {1000, 2000}, {2000, 3000}}, {1, 3, 4}},
        {"start below the range is moved up", "[-200|1||10|||1||||][1000|2||10|||1||||]", 0, 3000,
         {{0, 1000}, {1000, 3000}}, {1, 2}},
        {"one section over the whole range stays", "[-200|1||10|||1||||]", 0, 3000, {{0, 3000}}, {1}},
        {"a section wholly below the range goes", "[-500|1||10|||1||||][-100|2||10|||1||||][1000|3||10|||1||||]", 0,
         3000, {{0, 1000}, {1000, 3000}}, {2, 3}},
        {"descending", "[3100|1||10|||1||||][2000|2||10|||1||||][1000|3||10|||1||||]", 3000, 0,
         {{3000, 2000}, {2000, 1000}, {1000, 0}}, {1, 2, 3}},
        {"empty text", "", 0, 3000, {}, {}},
        // Sections never overlap: one starting beyond the range end ends there and goes.
        {"a section beyond the range end goes", "[0|1||10|||1||||][5000|2||10|||1||||]", 0, 1001, {{0, 1001}}, {1}},
        {"a section reaching beyond the range end is cut", "[0|1||10|||1||||][800|2||10|||1||||][5000|3||10|||1||||]",
         0, 1001, {{0, 800}, {800, 1001}}, {1, 2}},
        {"descending, beyond the range end", "[3000|1||10|||1||||][-500|2||10|||1||||]", 3000, 0, {{3000, 0}}, {1}},
        {"descending, reaching beyond the range end", "[3000|1||10|||1||||][1000|2||10|||1||||][-500|3||10|||1||||]",
         3000, 0, {{3000, 1000}, {1000, 0}}, {1, 2}},
        {"out of order: the one that would run backwards goes",
         "[0|1||10|||1||||][2000|2||10|||1||||][1000|3||10|||1||||]", 0, 3000, {{0, 2000}, {1000, 3000}}, {1, 3}},
    };
    for (const NormCase& c : cases) {
        AbschnittListe l;
        l.Parse(c.text, c.start, c.end);
        EXPECT_EQ(l.aufsteigend, c.start < c.end) << c.name;
        // Stops the test on a wrong count, because the loop below uses the same index for the
        // expected borders and widths and would otherwise read past their end.
        ASSERT_EQ(l.Count(), static_cast<int>(c.vonBis.size())) << c.name;
        for (int i = 0; i < l.Count(); ++i) {
            EXPECT_EQ(l.abschnitte[i].von, c.vonBis[i].first) << c.name << " section " << i;
            EXPECT_EQ(l.abschnitte[i].bis, c.vonBis[i].second) << c.name << " section " << i;
            EXPECT_EQ(l.abschnitte[i].breite, c.breiten[i]) << c.name << " section " << i;
        }
    }
}

// Text writes the list as it stands after normalising, so neither a removed group nor the
// characters between two groups come back. Both complete groups start at 0, which leaves the first
// one without length.
TEST(ModellAbschnittListe, TextOfTheNormalisedList)
{
    AbschnittListe l;
    l.Parse("[0|350|40|10|1.0|0.60|1|AC|||][0|300|40|10|||1||||]junk[500|300||10|||0||||", 0, 1000);
    // The unclosed last group is not read; the first zero-length section is removed.
    EXPECT_EQ(l.Text(), "[0|300|40|10|||1||||]");
    // A list without sections gives an empty text, with no empty brackets.
    AbschnittListe leer;
    leer.Parse("", 0, 1000);
    EXPECT_EQ(leer.Text(), "");
}

// Builds points in ascending order, point i standing at station i * step with speed(i). With a
// step of 10 a section border divided by 10 is the point index, which makes the expected indexes
// below easy to check. The plain function pointer accepts only lambdas without captures.
std::vector<MESSUNG> SpeedRun(int count, int step, double (*speed)(int))
{
    std::vector<MESSUNG> pts;
    for (int i = 0; i < count; ++i) {
        MESSUNG m;
        m.station = i * step;
        m.geschw = speed(i);
        pts.push_back(m);
    }
    return pts;
}

// The index range is half open: section 0 to 50 takes points 0 to 4, so its indexBis is 5, the
// first index of the next section. Its speeds 10 to 14 have mean 12 and squared deviations summing
// to 10; divided by n - 1 = 4 the root is 1.58, written 1.6. The coefficient 13.2 comes from the
// unrounded deviation, as 1.6 / 12 would give 13.3. The second section holds 50 and 70 three times
// each: the root of 600 / 5 is 10.95, written 11.0.
TEST(ModellAbschnittListe, StatisticsPerSection)
{
    // Points 0..100 dm; speeds 10 below station 50, 50/70 alternating from 50 on.
    const auto pts = SpeedRun(11, 10, [](int i) { return i < 5 ? 10.0 + i : (i % 2 ? 50.0 : 70.0); });
    AbschnittListe l;
    l.Parse("[0|350|40|10|||1|||old|][50|350|40|10|||1||||][200|350|40|10|||1||||]", 0, 101);
    l.ComputeStatistics(pts);
    // The third section starts beyond the range end (101): it would run backwards over the
    // second and is dropped.
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l.Text().find("[200|"), std::string::npos);
    EXPECT_EQ(l.abschnitte[0].indexVon, 0);
    EXPECT_EQ(l.abschnitte[0].indexBis, 5);
    EXPECT_EQ(l.abschnitte[0].mittlereGeschw, "12.0");
    EXPECT_EQ(l.abschnitte[0].standardabweichung, "1.6");
    EXPECT_EQ(l.abschnitte[0].varK, "13.2");
    EXPECT_EQ(l.abschnitte[1].indexVon, 5);
    EXPECT_EQ(l.abschnitte[1].indexBis, 11);   // the end beyond the last point takes all
    EXPECT_EQ(l.abschnitte[1].mittlereGeschw, "60.0");
    EXPECT_EQ(l.abschnitte[1].standardabweichung, "11.0");
    // The 36 characters cover the whole first group and the start of the second, so this also
    // shows that the stored "old" was replaced and that nothing stands between two groups.
    EXPECT_EQ(l.Text().substr(0, 36), "[0|350|40|10|||1||12.0|1.6|13.2][50|");
    // A section that starts after the last point but inside the range: no statistics, old
    // texts replaced.
    AbschnittListe spaet;
    spaet.Parse("[0|350|40|10|||1||||][150|350|40|10|||1|||old|]", 0, 201);
    spaet.ComputeStatistics(pts);
    ASSERT_EQ(spaet.Count(), 2);
    EXPECT_EQ(spaet.abschnitte[1].mittlereGeschw, "");
    EXPECT_EQ(spaet.abschnitte[1].varK, "");
}

// Admits and the filter made by RouteFilter must give the same answer for a station. Only sections
// with flag 0 exclude anything.
TEST(ModellAbschnittListe, RouteFilter)
{
    AbschnittListe l;
    l.Parse("[0|1||10|||1||||][1000|2||10|||0||||][2000|3||10|||1||||]", 0, 3000);
    const StationFilter f = l.RouteFilter();
    struct Case {
        int station;
        bool admitted;
    };
    // The excluded section contains its start 1000 but not its end 2000. Station -10 lies in no
    // section and is admitted all the same.
    const Case cases[] = {{-10, true}, {999, true}, {1000, false}, {1999, false}, {2000, true}, {3000, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(l.Admits(c.station), c.admitted) << c.station;
        EXPECT_EQ(f(c.station), c.admitted) << c.station;
    }
    AbschnittListe alle;
    alle.Parse("[0|1||10|||1||||]", 0, 3000);
    // The filter then tests as false, so a caller has to check it before calling it and take its
    // absence as "every station admitted".
    EXPECT_FALSE(alle.RouteFilter());   // nothing excluded: no filter at all
}

// Compares the prepared filter with Admits on random lists. The sections are pushed straight into
// the list and so bypass the normalising in Parse; the filter must therefore not rely on sorted
// sections, on gaps between them or on von lying before bis.
TEST(ModellAbschnittListe, RouteFilterAgreesWithSectionWalk)
{
    // Unordered and overlapping sections in both directions.
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> st(0, 400);
    for (int round = 0; round < 30; ++round) {
        AbschnittListe l;
        l.SetRange(st(rng), st(rng));
        for (int k = 0; k < round % 8 + 1; ++k) {
            Abschnitt a;
            a.von = st(rng);
            a.bis = st(rng);
            // About one section in three is evaluated, so excluded sections often overlap
            // evaluated ones, where the two methods could differ most easily.
            a.auswerten = (rng() % 3) == 0;
            l.abschnitte.push_back(a);
        }
        const StationFilter f = l.RouteFilter();
        // The stations reach five beyond both ends of the possible borders 0 to 400. An absent
        // filter counts as admitting the station.
        for (int s = -5; s <= 405; ++s) ASSERT_EQ(!f || f(s), l.Admits(s)) << "round " << round << " station " << s;
    }
}

// The excluded section takes out points 5, 6 and 7; point 8 at station 80 counts again. The eight
// speeds left sum to 260, mean 32.5. Their squared deviations sum to 750, and the root of 750 / 7
// is 10.35. One speed of 1000 let through would change all three texts plainly.
TEST(ModellAbschnittListe, RouteStatisticsLeaveOutSectionsNotEvaluated)
{
    // Speeds 20 except 1000 in the section from 50 to 80 that is not evaluated.
    const auto pts = SpeedRun(11, 10, [](int i) { return (i >= 5 && i < 8) ? 1000.0 : (i % 2 ? 20.0 : 40.0); });
    AbschnittListe l;
    l.Parse("[0|1||10|||1||||][50|1||10|||0||||][80|1||10|||1||||]", 0, 101);
    const SpeedStatistics s = l.RouteStatistics(pts);
    // Points 0,1,2,3,4,8,9,10: speeds 40,20,40,20,40,40,20,40.
    EXPECT_EQ(s.mittlereGeschw, "32.5");
    EXPECT_EQ(s.standardabweichung, "10.4");
    EXPECT_EQ(s.varK, "31.8");
}

// Sections of length 10 over points one station apart. Going through all points for each section
// would take about a billion steps, so a slow search shows in the running time.
TEST(ModellAbschnittListe, TenThousandSections)
{
    std::string text;
    for (int i = 0; i < 10000; ++i) text += "[" + std::to_string(i * 10) + "|350|40|10|1.0|0.6|" + (i % 2 ? "0" : "1") + "||||]";
    const auto pts = SpeedRun(100001, 1, [](int i) { return 30.0 + i % 7; });
    AbschnittListe l;
    l.Parse(text, 0, 100001);
    l.ComputeStatistics(pts);
    ASSERT_EQ(l.Count(), 10000);
    EXPECT_EQ(l.abschnitte[9999].bis, 100001);
    // The range ends at 100001, one beyond the last point at 100000, so the exclusive index equals
    // the number of points.
    EXPECT_EQ(l.abschnitte[9999].indexBis, 100001);
    EXPECT_EQ(l.abschnitte[1].indexVon, 10);
    EXPECT_EQ(l.abschnitte[1].indexBis, 20);
    // Section 1 carries flag 0 and still gets its own statistics; the flag only keeps its points
    // out of the route statistics.
    EXPECT_FALSE(l.abschnitte[1].mittlereGeschw.empty());
    EXPECT_FALSE(l.RouteStatistics(pts).Empty());
}

// The open flow's one-pass form gives what the list gives, for lists a user's file may hold:
// both directions, sections outside the range, without length, repeated, damaged groups.
TEST(ModellAbschnittListe, StoredTextWithStatisticsIsTheListsText)
{
    // Every fifth point has the speed -1, which means no speed was recorded, so the statistics
    // also have to skip points inside the sections.
    const std::vector<MESSUNG> hin = SpeedRun(41, 10, [](int i) { return i % 5 == 0 ? -1.0 : 30.0 + i % 7; });
    std::vector<MESSUNG> rueck = hin;
    // The same speeds at mirrored stations: 0 becomes 400 and 400 becomes 0, giving a run in
    // descending order.
    for (size_t i = 0; i < rueck.size(); ++i) rueck[i].station = 400 - hin[i].station;
    struct Fall {
        const char* text;
        int von, bis;
    } const faelle[] = {
        {"", 0, 401},
        {"[0|350|40|10|1.0|2.50|1|AC 11 D S|old|old|old]", 0, 401},
        {"[0|350|40|10|||1||||][100|325||10|1,5|3|0|Beton|||][250|300|45|10|||1||||]", 0, 401},
        {"[-50|350|40|10|||1||||][100|350|40|10|||1||||][100|350|40|10|||1||||][900|1|||||1||||]", 0, 401},
        {"[401|350|40|10|||1||||][0|350|40|10|||1||||]", 0, 401},
        {"[400|350|40|10|||1||||][200|325|40|10|||1||||][50|300|40|10|||0||||]", 401, 0},
        {"[0|350|40|10|||1||||][[150|1|2|3|||1||||][300|x|y|||1|", 0, 401},
        {"[[[0|350|40|10|||1||||]][120|350]", 0, 401},
        {"junk[10|350|40|10|||1||||]junk[20|1]", 0, 401},
    };
    for (const Fall& f : faelle) {
        // Each text meets both runs, so the direction of the range and that of the points also
        // disagree; the trace names the direction of the points. The cast gives both list elements
        // the same pointer type, without which the braced list would not compile.
        for (const std::vector<MESSUNG>* pts : {&hin, static_cast<const std::vector<MESSUNG>*>(&rueck)}) {
            SCOPED_TRACE(std::string(f.text) + (pts == &hin ? " ascending" : " descending"));
            AbschnittListe l;
            l.Parse(f.text, f.von, f.bis);
            l.ComputeStatistics(*pts);
            EXPECT_EQ(AbschnittListe::StoredTextWithStatistics(f.text, f.von, f.bis, *pts), l.Text());
        }
    }
    std::string lang;
    // The starts jump about within 0 to 400, beginning 0, 300, 199, 98, so many groups would run
    // backwards, and they repeat after 401 groups.
    for (int i = 0; i < 5000; ++i) lang += "[" + std::to_string((i * 7919) % 401) + "|350|40|10|1.0|0.6|" + (i % 3 ? "1" : "0") + "|x|||]";
    AbschnittListe l;
    l.Parse(lang, 0, 401);
    l.ComputeStatistics(hin);
    EXPECT_EQ(AbschnittListe::StoredTextWithStatistics(lang, 0, 401, hin), l.Text());
}

// The section record's texts: in place up to 15 bytes, in a block beyond; every way of
// copying and assigning keeps the bytes, also from a part of the text itself.
TEST(ModellAbschnitt, TextsInPlaceAndInABlock)
{
    // Pins the size, since every text held in a section record costs this much.
    EXPECT_EQ(sizeof(CAbschnittsText), 16u);
    // The lengths surround the change from 15 to 16 bytes, with the empty text and one far beyond
    // it.
    for (const size_t n : {0, 1, 14, 15, 16, 17, 300}) {
        SCOPED_TRACE(n);
        std::string t;
        // Every third character is a zero byte, so a copy that looks for the end of the text
        // instead of keeping its length would cut it short.
        for (size_t i = 0; i < n; ++i) t += static_cast<char>(i % 3 == 2 ? '\0' : 'a' + i % 26);
        CAbschnittsText a(t);
        EXPECT_EQ(a.size(), n);
        EXPECT_EQ(a.view(), t);
        EXPECT_EQ(a.c_str()[n], '\0');
        EXPECT_EQ(a.empty(), n == 0);
        CAbschnittsText b = a;
        EXPECT_EQ(b.view(), t);
        CAbschnittsText c = std::move(b);
        EXPECT_EQ(c.view(), t);
        // Reading b after the move is intended: a text that was moved from must be empty.
        EXPECT_TRUE(b.empty());
        // The target starts out empty, short, or long enough to need a block, so assignment is
        // tried from and to both kinds of storage.
        for (const char* anders : {"", "kurz", "ein Text von mehr als sechzehn Bytes"}) {
            CAbschnittsText d(anders);
            d = a;
            EXPECT_EQ(d.view(), t);
            d = anders;
            EXPECT_EQ(d, anders);
            d = std::move(c);
            EXPECT_EQ(d.view(), t);
            // Refills c, which the move above left empty; the next pass and the check after the
            // loop need its text again.
            c = d;
        }
        // The source lies inside the target, so the bytes must be taken over before the old
        // storage is overwritten or released. With n = 16 the last 8 bytes remain, a length that
        // fits in place again.
        c = c.view().substr(n / 2);   // from its own bytes
        EXPECT_EQ(c.view(), t.substr(n / 2));
        const std::string s = a;
        EXPECT_EQ(s, t);
    }
    std::vector<ABSCHNITT> v(3);
    // One text too long to be held in place and one short one, so that both kinds of storage are
    // checked after the records have moved.
    v[1].fahrbahnoberflaeche = "Pflaster mit Rinne und Bord";
    v[2].varK = "5.2";
    v.resize(1000);   // moves the records
    EXPECT_EQ(v[1].fahrbahnoberflaeche, "Pflaster mit Rinne und Bord");
    EXPECT_EQ(v[2].varK, "5.2");
    EXPECT_TRUE(v[999].mittlereGeschw.empty());
}

}  // namespace
