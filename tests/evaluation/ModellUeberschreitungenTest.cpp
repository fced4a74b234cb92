// The exceedance manager: reading, p², sorting and numbering, remarks, deductions,
// evaluation lines and the section lookups it passes on to the store.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "state/Bearbeitungsstand.h"
#include "evaluation/UeberschreitungsVerwaltung.h"

namespace {

// Of each group the reader takes station, value and p from the first three fields, the flag from
// the sixth and the speed from the eighth. A damaged or short group still yields an entry, with
// fields that do not parse reading 0 and numbers too large held at the int limits.
TEST(ModellUeberschreitungen, ReadingGroups)
{
    UeberschreitungsVerwaltung v;
    v.ReadExceedances("[1200;35;3;7;2;1;;45.5;;][800;40;4;0;0;0;;52,5;;][x;y;z;;;;;;;;]"
                      "[99999999999;-99999999999;3;;;;;-1.0;;][5;1;1]");
    ASSERT_EQ(v.Count(), 5);
    EXPECT_TRUE(v.SortNeeded());
    // Read through the field itself, because access through Exceedance would sort first.
    const auto& u = v.ueberschreitungen;   // file order
    EXPECT_EQ(u[0].station, 1200);
    EXPECT_EQ(u[0].messwert, 35);
    EXPECT_EQ(u[0].p, 3);
    EXPECT_EQ(u[0].pQuadrat, 9);
    EXPECT_EQ(u[0].seite, -999);   // stored page and number are not taken over
    EXPECT_EQ(u[0].lfdNr, 0);
    EXPECT_TRUE(u[0].beruecksichtigen);
    EXPECT_DOUBLE_EQ(u[0].geschw, 45.5);
    EXPECT_FALSE(u[1].beruecksichtigen);
    EXPECT_DOUBLE_EQ(u[1].geschw, 52.5);   // comma accepted
    EXPECT_EQ(u[2].station, 0);
    EXPECT_EQ(u[2].p, 0);
    EXPECT_TRUE(u[2].beruecksichtigen);     // only "0" means not considered
    EXPECT_EQ(u[3].station, INT_MAX);
    EXPECT_EQ(u[3].messwert, INT_MIN);
    EXPECT_DOUBLE_EQ(u[3].geschw, -1.0);
    EXPECT_TRUE(u[4].beruecksichtigen);     // short group
    // A speed missing from the group reads 0, which differs from a stored -1.
    EXPECT_DOUBLE_EQ(u[4].geschw, 0.0);

    // Reading replaces the entries held so far, so an empty text empties the list.
    v.ReadExceedances("");
    EXPECT_EQ(v.Count(), 0);
}

TEST(ModellUeberschreitungen, PQuadrat)
{
    struct Case {
        int p, pq;
    };
    // 46340 is the largest p whose square fits an int; 46341 squared is 2147488281, so the result
    // stays at INT_MAX. INT_MIN must not overflow on the way either.
    const Case cases[] = {{3, 9}, {0, 0}, {-4, 16}, {46340, 2147395600}, {46341, INT_MAX}, {INT_MIN, INT_MAX}};
    for (const Case& c : cases) EXPECT_EQ(UeberschreitungsVerwaltung::PQuadrat(c.p), c.pq) << c.p;
}

// Descending order is not the ascending one reversed: turning 2, 5, 4, 1, 3 round would put tag 3
// before tag 1 at station 300, while the file order asks for 1 before 3.
TEST(ModellUeberschreitungen, SortingKeepsFileOrderOfEqualStations)
{
    // messwert tags the file position.
    const char* text = "[300;1;1;;;1;;;;][100;2;1;;;1;;;;][300;3;1;;;1;;;;][200;4;1;;;1;;;;][100;5;1;;;1;;;;]";
    struct Case {
        bool ascending;
        std::vector<int> stations;
        std::vector<int> tags;
    };
    const Case cases[] = {
        {true, {100, 100, 200, 300, 300}, {2, 5, 4, 1, 3}},
        {false, {300, 300, 200, 100, 100}, {1, 3, 4, 2, 5}},
    };
    for (const Case& c : cases) {
        UeberschreitungsVerwaltung v;
        // The direction is set before the first access, since that access sorts by it.
        v.SetRunAscending(c.ascending);
        v.ReadExceedances(text);
        for (int i = 0; i < v.Count(); ++i) {
            const UEBERSCHREITUNG u = v.Exceedance(i);   // sorts on first access
            EXPECT_EQ(u.station, c.stations[i]) << c.ascending << " " << i;
            EXPECT_EQ(u.messwert, c.tags[i]) << c.ascending << " " << i;
            EXPECT_EQ(u.lfdNr, i + 1) << c.ascending << " " << i;
        }
        EXPECT_FALSE(v.SortNeeded());
    }
}

// Indexes refer to the sorted list, so both SetPage and Exceedance sort first if needed. An index
// outside the list gives a neutral record with page -999 and changes nothing.
TEST(ModellUeberschreitungen, IndexAccessAndPages)
{
    UeberschreitungsVerwaltung v;
    v.ReadExceedances("[200;1;2;;;1;;;;][100;1;3;;;1;;;;]");
    v.SetPage(0, 4);   // sorts first: index 0 is station 100
    EXPECT_EQ(v.Exceedance(0).station, 100);
    EXPECT_EQ(v.Exceedance(0).seite, 4);
    EXPECT_EQ(v.Exceedance(1).seite, -999);
    v.SetPage(5, 1);   // out of range: ignored
    const UEBERSCHREITUNG none = v.Exceedance(2);
    EXPECT_EQ(none.station, 0);
    EXPECT_EQ(none.seite, -999);
    EXPECT_EQ(v.Exceedance(-1).p, 0);

    // Adding only marks the list as unsorted. The next access moves station 50 to the front and
    // numbers the entries again, so the last of the three has number 3.
    v.Add(50, 1, 1, true, -1.0);
    EXPECT_TRUE(v.SortNeeded());
    EXPECT_EQ(v.Exceedance(0).station, 50);
    EXPECT_EQ(v.Exceedance(2).lfdNr, 3);
}

// The currency number only matters when nothing is stored: 1 gives CHF, and 0 or the unknown 2
// gives EUR. A stored text is kept as it is, and the unit is its sixth field, empty when the text
// is shorter.
TEST(ModellUeberschreitungen, ParametersAndCurrency)
{
    struct Case {
        const char* stored;
        int waerung;
        const char* parameter;
        const char* unit;
    };
    const Case cases[] = {
        {"", 0, "0.0;1.0;0.60;;;EUR;;;;;;;;;;;;", "EUR"},
        {"", 1, "0.0;1.0;0.60;;;CHF;;;;;;;;;;;;", "CHF"},
        {"", 2, "0.0;1.0;0.60;;;EUR;;;;;;;;;;;;", "EUR"},
        {"1;2;3;4;5;DM;7", 1, "1;2;3;4;5;DM;7", "DM"},
        {"1;2;3", 0, "1;2;3", ""},
    };
    for (const Case& c : cases) {
        UeberschreitungsVerwaltung v;
        v.ReadParameters(c.stored, c.waerung);
        EXPECT_EQ(v.auswertungsParameter, c.parameter) << c.stored;
        EXPECT_EQ(v.CurrencyUnit(), c.unit) << c.stored;
    }
}

TEST(ModellUeberschreitungen, RemarksAndDiagramRemark)
{
    UeberschreitungsVerwaltung v;
    // Station, text and flag are separated by the byte BF. The literals are split after it because
    // a hex escape takes in every hex digit that follows, so "\xBF1" would be read as one
    // oversized character.
    v.ReadRemarks("[1200\xBFSchacht{{CRLF}}Deckel\xBF" "1]"
                  "[800\xBFRiss\xBF" "0]"
                  "[900\xBF" "12345678901234567890\xBF" "1]"
                  "[950\xBFkurz\xBF" "1 ]"
                  "[960 ohne Trenner]"
                  "[970\xBF" "12345678901234{{CRLF}}x\xBF" "1]");
    // The entry is everything after the first separator, line break mark and flag included. A
    // group without a separator gives no entry.
    EXPECT_EQ(v.RemarkEntry(1200), "Schacht{{CRLF}}Deckel\xBF" "1");
    EXPECT_EQ(v.RemarkEntry(960), "");
    EXPECT_EQ(v.RemarkEntry(1), "");
    struct Case {
        int station;
        const char* remark;
    };
    // For station 970 the line break is looked for before the text is cut: cutting to 15 first
    // would split the mark and leave a brace behind the 14 digits.
    const Case cases[] = {
        {1200, "Schacht"},           // first line only
        {800, ""},                   // flag "0"
        {900, "123456789012345"},    // cut to 15
        {950, ""},                   // flag not exactly "1"
        {970, "12345678901234"},
        {1, ""},                     // no entry
    };
    for (const Case& c : cases) EXPECT_EQ(v.DiagramRemark(c.station), c.remark) << c.station;
}

// Inside a remark '|', "<<<" and ">>>" are replaced by the single bytes A6, AB and BB, because a
// reader would otherwise take them for the line's own field and line marks. Station 300 stays
// ahead of 100, as in the text read, and 45.26 is written with one decimal as 45.3.
TEST(ModellUeberschreitungen, EvaluationLinesInArrayOrderWithMaskedRemarks)
{
    UeberschreitungsVerwaltung v;
    v.ReadExceedances("[300;10;3;;;1;;45.26;;][100;10;2;;;0;;-1;;]");
    v.ReadRemarks("[300\xBF" "a|b <<<c>>> d\xBF" "1]");
    const std::vector<std::string> lines = v.EvaluationLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "<<<300|3|9|a\xA6" "b \xAB" "c\xBB d\xBF" "1|1||45.3>>>");
    EXPECT_EQ(lines[1], "<<<100|2|4||0||-1.0>>>");
    EXPECT_TRUE(v.SortNeeded());   // building lines does not sort
}

// The deduction is the sum times width / 100 times factor times price: 100 * 3.5 * 1.0 * 0.6 =
// 210.00. The threshold does not judge this result, since a sum of 0 still gives an existing 0.00.
// With factor 0.00008 the amount is 0.028, which counts with the dialog's threshold but not with
// the one for printing.
TEST(ModellUeberschreitungen, Deduction)
{
    using V = UeberschreitungsVerwaltung;
    struct Case {
        long long sum;
        int breite;
        double k, preis, schwelle;
        bool exists;
        const char* text;
    };
    const Case cases[] = {
        {100, 350, 1.0, 0.6, kAbzugSchwelleDruck, true, "210.00"},
        {100, 350, 0.0, 0.6, kAbzugSchwelleDruck, false, ""},
        {100, 350, 1.0, 0.0, kAbzugSchwelleDruck, false, ""},
        {100, 350, 0.00008, 1.0, kAbzugSchwelleDruck, false, ""},
        {100, 350, 0.00008, 1.0, kAbzugSchwelleDialog, true, "0.03"},
        {0, 350, 1.0, 0.6, kAbzugSchwelleDruck, true, "0.00"},         // a deduction of nothing still exists
        {3000000000LL, 100, 1.0, 1.0, kAbzugSchwelleDruck, true, "3000000000.00"},   // beyond 32 bits
        {1, 100, 10.004, 1.0, kAbzugSchwelleDruck, true, "10.00"},
    };
    for (const Case& c : cases) {
        const auto a = V::SectionDeduction(c.sum, c.breite, c.k, c.preis, c.schwelle);
        ASSERT_EQ(a.has_value(), c.exists) << c.sum << " " << c.k << " " << c.preis;
        if (a) { EXPECT_EQ(V::DeductionText(*a), c.text); }
    }
}

// The stations repeat a hundred times each and messwert holds the order of adding, so equal
// stations must show rising values although the stations themselves fall.
TEST(ModellUeberschreitungen, SortsManyExceedances)
{
    UeberschreitungsVerwaltung v;
    v.SetRunAscending(false);
    const int n = 100000;
    for (int i = 0; i < n; ++i) v.Add((i * 7919) % 1000, i, 1, true, -1.0);
    v.SortExceedances();
    for (int i = 1; i < n; ++i) {
        const UEBERSCHREITUNG& a = v.ueberschreitungen[i - 1];
        const UEBERSCHREITUNG& b = v.ueberschreitungen[i];
        ASSERT_TRUE(a.station > b.station || (a.station == b.station && a.messwert < b.messwert)) << i;
        ASSERT_EQ(b.lfdNr, i + 1);
    }
}

// The manager holds no sections of its own here: the store supplies them from the range and the
// section text, and the end 3000 of the last section comes from the range.
TEST(ModellUeberschreitungen, SectionLookupsComeFromTheStore)
{
    CBearbeitungsstand stand;
    stand.Set("MANUVONBIS", "0;3000");
    stand.Set("ABSCHNITTE", "[0|350|40|10|1.0|0.60|1||||][1000|300|40|10|1.0|0.60|1||||][2000|250||10|||0||||]");
    UeberschreitungsVerwaltung v(&stand);
    EXPECT_EQ(v.SectionCount(), 3);
    const SectionHit hit = v.FindSection(1000);
    EXPECT_TRUE(hit.found);
    // This differs from the route filter of the section list, where a boundary belongs to the
    // section starting there.
    EXPECT_EQ(hit.index, 0);   // a boundary belongs to the earlier section
    EXPECT_EQ(hit.breite, 350);
    int nummer = 0, breite = 0;
    v.NumberSection(1000, nummer, breite);
    // The number counts from 1, whereas the index in the hit counts from 0.
    EXPECT_EQ(nummer, 1);
    EXPECT_EQ(breite, 350);
    EXPECT_EQ(v.Section(1).von, 1000);
    EXPECT_EQ(v.Section(1).bis, 2000);
    EXPECT_EQ(v.Section(2).bis, 3000);
    EXPECT_EQ(v.Section(3).von, 0);   // out of range: neutral
    EXPECT_FALSE(v.FindSection(5000).found);

    UeberschreitungsVerwaltung ohne;
    EXPECT_EQ(ohne.SectionCount(), 0);
    EXPECT_FALSE(ohne.FindSection(0).found);
    // Both variables still hold 1 and 350 from the call above, so this shows that they are set to
    // 0 when there is no section.
    ohne.NumberSection(0, nummer, breite);
    EXPECT_EQ(nummer, 0);
    EXPECT_EQ(breite, 0);
}

}  // namespace
