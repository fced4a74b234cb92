// The evaluation dialog's rows without widgets: exceedances, ranges between them, sum rows
// with deductions, displayed cells, and the stored column profile of the lists.

#include <gtest/gtest.h>

#include "evaluation/AuswertungsDialogModell.h"
#include "platform/MemorySettings.h"
#include "AuswertungsDruckModell.h"

namespace {

using evalprint::AbschnittDaten;
using M = CAuswertungsDialogModell;

// Builds the expected sum row. The asterisk and \xBF in front belong to the stored text;
// SummenText swaps these two characters for four spaces. A null abzug leaves the deduction part
// out altogether, which differs from a deduction of 0.00.
std::string Summe(int p, int p2, const char* grenzwert, const char* abzug)
{
    std::string s = Sprintf("*\xBFSumme p = %d          Summe p\xB2 = %d          bei Grenzwert: %s", p, p2, grenzwert);
    if (abzug) s += Sprintf("     Abzug [EUR]: %s", abzug);
    return s;
}

// Kind of each row: E exceedance, R range, S sum.
std::string Kinds(const M& m)
{
    std::string k;
    // The sum test comes first, then a filled bereichIndex tells a range; what is left counts as
    // an exceedance, so a row of no known kind would show up as E.
    for (const AUSWERTUNGSZEILE& z : m.zeilen) k += z.IstSumme() ? 'S' : !z.bereichIndex.empty() ? 'R' : 'E';
    return k;
}

// A section and a range alone give no rows, not even a sum row.
TEST(DialogAuswertung, NoExceedancesGiveAnEmptyList)
{
    evalprint::Modell d(0, 3000);
    d.Abschnitt(0);
    d.Bereich(100, 200, "Br\xFC" "cke");
    M m;
    m.Build(d.verwaltung, d.bereiche);
    EXPECT_EQ(m.Count(), 0);
}

TEST(DialogAuswertung, SumRowAfterEverySectionWithDeduction)
{
    evalprint::Modell d(0, 3000);
    d.Abschnitt(0);                        // 375 cm, 4.0 mm, k 1.5, price 2.0
    d.Abschnitt(AbschnittDaten{1000, 350, 30, "2", "0.5"});
    // It still gets a row, the second E, and is added before station 500 to show that the rows do
    // not depend on the order of Add.
    d.Add(700, 2, false);                  // not considered: no part of the sums
    d.Add(500, 3);
    d.Add(1500, 4);
    d.Add(2500, 1);
    M m;
    m.Build(d.verwaltung, d.bereiche);
    ASSERT_EQ(Kinds(m), "EESEES");
    EXPECT_EQ(m.zeilen[0].stationKey, "500");   // sorted order
    EXPECT_EQ(m.zeilen[2].summe, Summe(3, 9, "4.0", "101.25"));   // 9 x 3.75 x 1.5 x 2.0
    EXPECT_EQ(m.zeilen[5].summe, Summe(5, 17, "3.0", "59.50"));   // 17 x 3.50 x 2 x 0.5
    EXPECT_EQ(m.SummenText(2), "    " + Summe(3, 9, "4.0", "101.25").substr(2));
    EXPECT_EQ(m.CellText(2, M::Nr), "");
    EXPECT_FALSE(m.Beruecksichtigt(1));
    EXPECT_TRUE(m.Beruecksichtigt(0));
}

TEST(DialogAuswertung, DeductionOnlyAboveTheDialogThreshold)
{
    struct Fall {
        const char* faktorK;
        const char* preis;
        const char* abzug;
    };
    // A factor of 0.00001 counts as none and drops the deduction text, while 0.00005 is above the
    // threshold and prints 0.00 although the amount rounds to nothing.
    const Fall faelle[] = {
        {"0", "2.0", nullptr},         {"1.5", "0", nullptr},
        {"0.00001", "2.0", nullptr},   {"1.5", "0.00001", nullptr},
        {"0.00005", "2.0", "0.00"},    // 9 x 3.75 x 0.00005 x 2 = 0.003375
        {"1", "1,6", "54.00"},         // price with a decimal comma: 9 x 3.75 x 1.6
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.faktorK) + " " + f.preis);
        evalprint::Modell d(0, 3000);
        d.Abschnitt(AbschnittDaten{0, 375, 40, f.faktorK, f.preis});
        d.Add(500, 3);
        M m;
        m.Build(d.verwaltung, d.bereiche);
        ASSERT_EQ(Kinds(m), "ES");
        EXPECT_EQ(m.zeilen[1].summe, Summe(3, 9, "4.0", f.abzug));
    }
}

TEST(DialogAuswertung, RangesAppearOnlyBetweenExceedances)
{
    evalprint::Modell d(0, 3000);
    d.Abschnitt(0);
    d.Bereich(100, 150, "Br\xFC" "cke\xBF" "x");   // before the first exceedance
    d.Bereich(600, 650, "Einm\xFC" "ndung");       // between 500 and 800
    d.Bereich(500, 520, "am Punkt");               // von at 500 belongs before it
    d.Bereich(900, 950, "danach");                 // after the last: not shown
    d.Add(500, 3);
    d.Add(800, 2);
    M m;
    m.Build(d.verwaltung, d.bereiche);
    // Sorted by start: the ranges at 100 and 500, the exceedance at 500, the range at 600, the
    // exceedance at 800, then the sum. The range at 900 has no exceedance after it and gets no
    // row.
    ASSERT_EQ(Kinds(m), "RRERES");
    const AUSWERTUNGSZEILE& r = m.zeilen[0];
    EXPECT_EQ(r.bemerkung, "Br\xFC" "cke");
    EXPECT_EQ(r.nummer, "1");
    EXPECT_EQ(r.station, "10.0 - 15.0");
    EXPECT_EQ(r.stationKey, "100");
    EXPECT_EQ(r.bereichIndex, "0");
    // bereichIndex is the position in bereiche as added, not the row: the range at 500 was added
    // third, so it carries 2.
    EXPECT_EQ(m.zeilen[1].bereichIndex, "2");
    EXPECT_EQ(m.zeilen[3].nummer, "2");
    EXPECT_EQ(m.zeilen[3].bereichIndex, "1");
    for (int c : {M::P, M::PQuadrat, M::Geschw}) EXPECT_EQ(m.CellText(3, c), "--");
    EXPECT_EQ(m.CellText(3, M::Breite), "");
    EXPECT_FALSE(m.Beruecksichtigt(3));
    // Ranges count nothing.
    EXPECT_EQ(m.zeilen[5].summe, Summe(5, 13, "4.0", "146.25"));
}

TEST(DialogAuswertung, ExceedanceCells)
{
    evalprint::Modell d(0, 3000);
    d.Abschnitt(0);
    // Station in dm, measured value in tenths of a mm, p, the considered flag and the speed.
    // Speeds of -1.0 and 0.0 both show as an empty cell, 50.26 as 50.3.
    d.verwaltung.Add(1234, 25, 3, true, 50.26);
    d.verwaltung.Add(1300, -5, 2, true, -1.0);
    d.verwaltung.Add(1400, 0, 1, false, 0.0);
    d.verwaltung.bemerkungen["1234"] = "Schacht{{CRLF}}links\xBF" "1";
    d.verwaltung.bemerkungen["1400"] = "ohne Flag";
    M m;
    m.Build(d.verwaltung, d.bereiche);
    // The page is set after m was built, so m must keep -999, the text for no page, while m2 shows
    // 3. A built model is a snapshot and has to be built again after changes.
    d.verwaltung.SetPage(0, 3);
    M m2;
    m2.Build(d.verwaltung, d.bereiche);
    ASSERT_EQ(Kinds(m), "EEES");

    const char* erwartet[3][M::kSpaltenAnzahl] = {
        {"1", "-999", "123.4", "3.75", "2.5", "3", "9", "50.3", "Schacht links"},
        {"2", "-999", "130.0", "3.75", "-0.5", "2", "4", "", ""},
        {"3", "-999", "140.0", "3.75", "0.0", "1", "1", "", "ohne Flag"},
    };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < M::kSpaltenAnzahl; ++c) EXPECT_EQ(m.CellText(r, c), erwartet[r][c]) << r << "," << c;
    // The row keeps {{CRLF}} and only CellText turns it into a space. The character after \xBF
    // goes to diagrammFlag instead of the remark.
    EXPECT_EQ(m.zeilen[0].bemerkung, "Schacht{{CRLF}}links");
    EXPECT_EQ(m.zeilen[0].diagrammFlag, "1");
    EXPECT_EQ(m.zeilen[0].beruecksichtigt, "1");
    EXPECT_EQ(m.zeilen[2].beruecksichtigt, "0");
    EXPECT_EQ(m2.CellText(0, M::Seite), "3");
    EXPECT_EQ(m.CellText(3, M::Bemerkung), "");   // sum row
    EXPECT_EQ(m.CellText(9, M::Nr), "");          // out of range
}

// Rows follow the run, so 2000 comes before 1000 although it was added later. Each sum uses its
// own section's width: 9 x 3.00 = 27.00 and 4 x 4.00 = 16.00.
TEST(DialogAuswertung, DescendingRunSumsPerSection)
{
    evalprint::Modell d(3000, 0);
    d.Abschnitt(AbschnittDaten{3000, 300, 40, "1", "1"});
    d.Abschnitt(AbschnittDaten{1500, 400, 50, "1", "1"});
    d.Add(1000, 2);
    d.Add(2000, 3);
    M m;
    m.Build(d.verwaltung, d.bereiche);
    ASSERT_EQ(Kinds(m), "ESES");
    EXPECT_EQ(m.zeilen[0].stationKey, "2000");
    EXPECT_EQ(m.zeilen[1].summe, Summe(3, 9, "4.0", "27.00"));
    EXPECT_EQ(m.zeilen[3].summe, Summe(2, 4, "5.0", "16.00"));
}

TEST(DialogAuswertung, ColumnsOfTheList)
{
    const char* titel[] = {"Nr.", "Seite", "Station [m]", "Breite", "Messwert [mm]", "p [mm]", "p\xB2 [mm]",
                           "Geschw. [km/h]", "Bemerkung"};
    // Seite has width 0: its cells hold text, but the list gives them no room.
    const int breite[] = {40, 0, 100, 40, 90, 50, 50, 100, 270};
    for (int i = 0; i < M::kSpaltenAnzahl; ++i) {
        EXPECT_STREQ(M::kSpalten[i].titel, titel[i]);
        EXPECT_EQ(M::kSpalten[i].breite, breite[i]);
    }
    EXPECT_STREQ(M::kTitel, "Auswertung \xDC" "berschreitungen und Abz\xFC" "ge");
}

TEST(DialogSpaltenProfil, ListTexts)
{
    struct Fall {
        const char* text;
        std::vector<int> werte;
    };
    // Parsing stops at the first empty item, so the 100 is lost in 40;;100;. Text that is no
    // number reads as 0 and does not stop it, and the last value needs no semicolon.
    const Fall faelle[] = {
        {"", {}},
        {"40;0;100;", {40, 0, 100}},
        {"40;;100;", {40}},
        {"7", {7}},
        {"x;5;", {0, 5}},
    };
    for (const Fall& f : faelle) EXPECT_EQ(SpaltenProfil::ParseList(f.text), f.werte) << f.text;
    EXPECT_EQ(SpaltenProfil::ListText({40, 0, 100}), "40;0;100;");
    EXPECT_EQ(SpaltenProfil::ListText({}), "");
}

TEST(DialogSpaltenProfil, WrittenAndReadUnderSectionAndEntry)
{
    platform::MemorySettings s;
    SpaltenProfil p{{40, 0, 120}, {2, 0, 1}, -1};
    p.Write(s, "Spaltenbreiten", "AuswertungDlg");
    EXPECT_EQ(s.GetText("Spaltenbreiten", "AuswertungDlg", "?"), "40;0;120;");
    EXPECT_EQ(s.GetText("Spaltenbreiten", "AuswertungDlgiOrder", "?"), "2;0;1;");
    // A sortInfo of -1 means there is none and is not stored; Read gives -1 back when the entry is
    // missing.
    EXPECT_FALSE(s.Has("Spaltenbreiten", "AuswertungDlgiSortInfo"));

    SpaltenProfil q = SpaltenProfil::Read(s, "Spaltenbreiten", "AuswertungDlg");
    EXPECT_EQ(q.breiten, p.breiten);
    EXPECT_EQ(q.reihenfolge, p.reihenfolge);
    EXPECT_EQ(q.sortInfo, -1);

    q.sortInfo = 3;
    q.Write(s, "Spaltenbreiten", "AuswertungDlg");
    EXPECT_EQ(s.GetInt("Spaltenbreiten", "AuswertungDlgiSortInfo", -1), 3);
    EXPECT_EQ(SpaltenProfil::Read(s, "Spaltenbreiten", "AuswertungDlg").sortInfo, 3);

    // Without a section or an entry nothing is kept.
    platform::MemorySettings leer;
    p.Write(leer, "", "AuswertungDlg");
    p.Write(leer, "Spaltenbreiten", "");
    EXPECT_TRUE(leer.Groups().empty());
    // The last argument is the width list used when nothing is stored under the entry.
    EXPECT_EQ(SpaltenProfil::Read(leer, "Spaltenbreiten", "X", "10;20;").breiten, (std::vector<int>{10, 20}));
}

}  // namespace
