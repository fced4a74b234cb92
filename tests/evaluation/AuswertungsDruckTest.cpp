/*
 * Checks the printout from exact lines down to single keys of the page ends. Small models with
 * hand-computed sums cover boundaries, page breaks, carry-overs and rounding; each is built, split
 * into pages and then inspected. Slow but simple reference passes are compared with the real
 * section and page-break passes on randomly generated models, and the keyed result of those passes
 * with the built printout. The last test covers the parser of page-end lines, on which the other
 * checks rely when they read keys.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "AuswertungsDruckModell.h"

using evalprint::AbschnittDaten;
using evalprint::Modell;
using evalprint::RowField;
using evalprint::Seite;

namespace {

// The page-break walk as first written: after every break it starts again from the top.
std::vector<std::string> RestartingWalk(std::vector<std::string> lines)
{
    // Each pass inserts at most one break and the next starts at the top; the inserted line begins
    // with FF and resets the sum there. This ends only because RowHeight is capped below the page
    // height: a row too high for an empty page would get a new break before it forever.
    for (;;) {
        int used = 0;
        bool inserted = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (StartsWith(lines[i], "FF")) {
                used = 0;
                continue;
            }
            const int h = AuswertungsDruck::RowHeight(lines[i]);
            // The comparison is strict, so a row that fills the page exactly still stays on it.
            if (used + h > AuswertungsDruck::kSeitenHoehe) {
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), "FF ABSCH_UMBRUCH |");
                inserted = true;
                break;
            }
            used += h;
        }
        if (!inserted) return lines;
    }
}

// The section pass as first written: every section scans every input line, then sorts its rows.
std::vector<std::string> SectionLinesReference(const CBearbeitungsstand& stand,
                                               const std::vector<BEREICH_OHNE_ERKENNUNG_DATEN>& bereiche,
                                               const std::vector<std::string>& input)
{
    // The station is kept beside the finished text so that the sort need not parse the row again.
    struct Zeile {
        int station;
        std::string text;
    };
    std::vector<std::string> out;
    for (const ABSCHNITT& a : std::vector<ABSCHNITT>(stand.Sections())) {
        const int lo = std::min(a.von, a.bis), hi = std::max(a.von, a.bis);
        std::vector<Zeile> liste;
        for (size_t j = 0; j < input.size(); ++j) {
            const int st = Atoi(RowField(input[j], 0, 0));
            // The interval is half open towards the higher station in both directions. With
            // ascending sections 0 to 1000 and 1000 to 3000, station 1000 falls in the second;
            // with descending 3000 to 2000 and 2000 to 0, station 2000 falls in the first.
            if (st < lo || st >= hi) continue;
            int nummer = 0, breite = 0;
            // Number and width come from a lookup by station, not from section a. On a section
            // start the two can differ: in the boundary case below, the row at 1000 is printed in
            // the second section but carries number 1.
            stand.NumberSection(st, nummer, breite);
            // The last marker field is the position in the whole input, counted from 1, and does
            // not restart with each section.
            liste.push_back({st, input[j] + Sprintf("<<<%d|%d|%d>>>", nummer, breite, static_cast<int>(j + 1))});
        }
        for (const BEREICH_OHNE_ERKENNUNG_DATEN& b : bereiche) {
            const int blo = std::min(b.von, b.bis), bhi = std::max(b.von, b.bis);
            // A range gets a row only where one of its ends lies strictly inside the section. 900
            // to 2100 over sections of 1000 gives rows in the first and third section but none in
            // the second, which it covers completely.
            if (!((lo < blo && blo < hi) || (lo < bhi && bhi < hi))) continue;
            // The row is placed at the end that the run reaches first, whichever way round the
            // range was entered. That station may lie outside this section.
            const int erstes = a.von < a.bis ? blo : bhi, anderes = a.von < a.bis ? bhi : blo;
            liste.push_back({erstes, Sprintf("<<<%d|0|0|%s|1|%d||{{BOK}}>>><<<0|0|0>>>", erstes,
                                             MaskMarkers(b.bemerkung).c_str(), anderes)});
        }
        // Exchange sort of neighbours in the wrong strict order.
        const bool auf = a.von <= a.bis;
        // Only strictly wrong neighbours are swapped, so equal stations keep their order:
        // exceedances stay before ranges, which were appended later. Counting n down to 1 also
        // leaves an empty list alone, where size() - 1 would wrap around.
        for (size_t n = liste.size(); n > 1; --n)
            for (size_t i = 0; i + 1 < n; ++i)
                if (auf ? liste[i].station > liste[i + 1].station : liste[i].station < liste[i + 1].station)
                    std::swap(liste[i], liste[i + 1]);
        for (Zeile& z : liste) out.push_back(z.text);
        // Written for a section without rows too, so each section has at least one page.
        out.push_back("FF ABSCH_ENDE |");
    }
    return out;
}

std::string Remark(int lines)
{
    std::string t = "Zeile 1";
    for (int i = 2; i <= lines; ++i) t += "{{CRLF}}Zeile " + std::to_string(i);
    return t;
}

}  // namespace

TEST(AuswertungsDruck, WithoutSectionsOnlyTheEndLine)
{
    Modell m(0, 3000);
    m.Add(100, 3);
    m.Build();
    EXPECT_EQ(m.druck.Lines(), std::vector<std::string>{"ENDE"});
    EXPECT_EQ(m.druck.PageCount(), 0);
    int first = 0, command = 0;
    EXPECT_FALSE(m.druck.PageLines(1, first, command));
    // An index past the end gives an empty string; the printout here has a single line.
    EXPECT_EQ(m.druck.Line(5), "");
}

TEST(AuswertungsDruck, LinesOfTwoSectionsExactly)
{
    Modell m(0, 3000);
    m.Abschnitt(AbschnittDaten{0});
    AbschnittDaten b{1000, 300, 45, "", "", true, "", "", "", ""};
    m.Abschnitt(b);
    m.Add(120, 3, true, 55.2, "Kante");
    m.Add(1500, 2, false, -1.0);
    // Entered from the higher to the lower station; the row still starts at 1800, the end an
    // ascending run meets first.
    m.Bereich(2200, 1800, "Br\xFC" "cke");
    m.Build();
    // The deduction is 9 x 3.75 x 1.5 x 2.0 = 101.25. In the second section the row is not
    // considered and the price is empty, so SUMMEPQ is 0 and ABZUG is left out, while ABZUGGES
    // still carries 101.25. An empty varK drops its key, whereas an empty MGESCHW stays as a key
    // without value.
    const std::vector<std::string> erwartet = {
        "<<<120|3|9|Kante\xBF" "1|1||55.2>>><<<1|375|1>>>",
        "FF ABSCH_ENDE |SUMMEPQ=9\xBFSUMMEPQGES=9\xBFVON=0\xBF" "BIS=1000\xBFPREIS=2.00\xBF"
        "FAKTORK=1.50\xBFGRENZWERT=40.0\xBFLAENGE=1000\xBF" "BREITE=375\xBF"
        "FAHRBAHNOB=AC 11 D S\xBFMGESCHW=80.0\xBFVARK=6.3\xBFKEINE_UEBERSCHREITUNGSZEILEN=0\xBF"
        "KEINE_AUSWERTUNG=0\xBFLFDNR_ABSCHNITT=1\xBFLFDNR_SEITE_IM_ABSCHNITT=1\xBF"
        "NUR_EINE_SEITE_IM_ABSCHNITT=1\xBF" "ABZUG=101.25\xBF" "ABZUGGES=101.25\xBFUNTERSCHRIFT=1\xBF",
        "<<<1500|2|4||0||-1.0>>><<<2|300|2>>>",
        "<<<1800|0|0|Br\xFC" "cke|1|2200||{{BOK}}>>><<<0|0|0>>>",
        "FF ABSCH_ENDE |SUMMEPQ=0\xBFSUMMEPQGES=9\xBFVON=1000\xBF" "BIS=3000\xBFPREIS=0.00\xBF"
        "FAKTORK=0.00\xBFGRENZWERT=45.0\xBFLAENGE=2000\xBF" "BREITE=300\xBF"
        "FAHRBAHNOB=\xBFMGESCHW=\xBFKEINE_UEBERSCHREITUNGSZEILEN=0\xBF"
        "KEINE_AUSWERTUNG=0\xBFLFDNR_ABSCHNITT=2\xBFLFDNR_SEITE_IM_ABSCHNITT=1\xBF"
        "NUR_EINE_SEITE_IM_ABSCHNITT=1\xBF" "ABZUGGES=101.25\xBFUNTERSCHRIFT=1\xBF",
        "ENDE",
    };
    EXPECT_EQ(m.druck.Lines(), erwartet);
    EXPECT_EQ(m.druck.PageCount(), 2);
    EXPECT_EQ(m.druck.LineCount(), 6);
    int first = 0, command = 0;
    ASSERT_TRUE(m.druck.PageLines(2, first, command));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(command, 4);
}

TEST(AuswertungsDruck, RowHeightsByRemarkLines)
{
    struct Fall {
        int zeilen;
        int hoehe;
    };
    // A row takes 100 plus 400 for each remark line: 4 lines give 1700 and 21 give 8500. From
    // there the height stays at 8500, so any row fits on a page.
    const Fall faelle[] = {{1, 500}, {2, 900}, {3, 1300}, {4, 1700}, {21, 8500}, {22, 8500}, {200, 8500}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.zeilen);
        const std::string zeile = "<<<10|1|1|" + Remark(f.zeilen) + "\xBF" "1|1||1.0>>><<<1|1|1>>>";
        EXPECT_EQ(AuswertungsDruck::RowHeight(zeile), f.hoehe);
    }
    // The flag after the remark does not count; a range row counts its remark likewise.
    EXPECT_EQ(AuswertungsDruck::RowHeight("<<<1|0|0|a{{CRLF}}b|1|5||{{BOK}}>>><<<0|0|0>>>"), 900);
}

// The edge cases of the printout, each over a model built for it.
TEST(AuswertungsDruck, EdgeCases)
{
    // The case builds its model in aufbau and checks the finished pages in pruefung. von and bis
    // come last with defaults, so that only the descending cases have to give them.
    struct Fall {
        const char* name;
        std::function<void(Modell&)> aufbau;
        std::function<void(const Modell&, const std::vector<Seite>&)> pruefung;
        int von = 0, bis = 3000;
    };
    const std::vector<Fall> faelle = {
        {"section without rows",
         [](Modell& m) { m.Abschnitt(0); },
         [](const Modell&, const std::vector<Seite>& s) {
             ASSERT_EQ(s.size(), 1u);
             EXPECT_TRUE(s[0].zeilen.empty());
             EXPECT_EQ(s[0].map.Get("KEINE_UEBERSCHREITUNGSZEILEN"), "1");
             // The sum is printed as 0 while the deduction keys are missing altogether, so absence
             // and a zero amount are different results.
             EXPECT_EQ(s[0].map.Get("SUMMEPQ"), "0");
             EXPECT_FALSE(s[0].map.Has("ABZUG"));
             EXPECT_FALSE(s[0].map.Has("ABZUGGES"));
             EXPECT_EQ(s[0].map.Get("NUR_EIN_ABSCHNITT"), "1");
         }},
        {"18 one-line rows break before the 18th",
         [](Modell& m) {
             m.Abschnitt(0);
             // Seventeen rows take 8500 and the 18th would make 9000. The row with p = 5 is not
             // considered: it takes up space but is left out of the sum.
             for (int i = 0; i < 18; ++i) m.Add(10 + 100 * i, i + 1, i != 4);
         },
         [](const Modell&, const std::vector<Seite>& s) {
             ASSERT_EQ(s.size(), 2u);
             EXPECT_EQ(s[0].zeilen.size(), 17u);
             EXPECT_TRUE(StartsWith(s[0].befehl, "FF ABSCH_UMBRUCH |"));
             EXPECT_EQ(RowField(s[1].zeilen[0], 1, 2), "18");
             // The squares of 1 to 17 add up to 1785; without 25 for the row not considered that
             // leaves 1760. The second page adds 18 x 18 = 324 to reach 2084, which gives a
             // deduction of 23445.00.
             long long summe = 0;
             for (int p = 1; p <= 17; ++p)
                 if (p != 5) summe += p * p;
             EXPECT_EQ(s[0].map.Get("SUMMEPQ"), std::to_string(summe));
             EXPECT_FALSE(s[0].map.Has("SUMMEPQ_UEBERTRAG"));
             EXPECT_EQ(s[0].map.Get("NUR_EINE_SEITE_IM_ABSCHNITT"), "0");
             EXPECT_EQ(s[0].map.Get("LFDNR_SEITE_IM_ABSCHNITT"), "1");
             EXPECT_FALSE(s[0].map.Has("UNTERSCHRIFT"));
             EXPECT_FALSE(s[0].map.Has("ABZUG"));
             EXPECT_EQ(s[1].map.Get("SUMMEPQ_UEBERTRAG"), std::to_string(summe));
             EXPECT_EQ(s[1].map.Get("SUMMEPQ"), std::to_string(summe + 18 * 18));
             EXPECT_EQ(s[1].map.Get("LFDNR_SEITE_IM_ABSCHNITT"), "2");
             EXPECT_EQ(s[1].map.Get("NUR_EINE_SEITE_IM_ABSCHNITT"), "0");
             EXPECT_EQ(s[1].map.Get("UNTERSCHRIFT"), "1");
             // (sum) x 3.75 m x 1.5 x 2.0
             EXPECT_EQ(s[1].map.Get("ABZUG"), FormatFixed((summe + 324) * 3.75 * 1.5 * 2.0, 2));
         }},
        {"8600 exactly fills a page, one row more does not",
         [](Modell& m) {
             m.Abschnitt(0);
             // Two remarks of three lines take 2 x 1300 = 2600, and twelve one-line rows bring the
             // page to 8600. The thirteenth goes to the next page.
             m.Add(10, 1, true, 1, Remark(3));
             m.Add(20, 1, true, 1, Remark(3));
             for (int i = 0; i < 13; ++i) m.Add(100 + i, 2);
         },
         [](const Modell&, const std::vector<Seite>& s) {
             ASSERT_EQ(s.size(), 2u);
             EXPECT_EQ(s[0].zeilen.size(), 14u);
             EXPECT_EQ(s[0].Hoehe(), 8600);
             EXPECT_EQ(s[1].zeilen.size(), 1u);
         }},
        {"not considered rows add nothing",
         [](Modell& m) {
             m.Abschnitt(0);
             m.Add(10, 7, false);
             m.Add(20, 3);
         },
         [](const Modell&, const std::vector<Seite>& s) {
             ASSERT_EQ(s.size(), 1u);
             EXPECT_EQ(s[0].zeilen.size(), 2u);
             EXPECT_EQ(s[0].map.Get("SUMMEPQ"), "9");
             EXPECT_EQ(s[0].map.Get("SUMMEPQGES"), "9");
             EXPECT_EQ(s[0].map.Get("ABZUG"), "101.25");
         }},
        {"ascending boundaries: start belongs, end of the last section does not",
         [](Modell& m) {
             m.Abschnitt(0);
             m.Abschnitt(1000);
             m.Add(1000, 2);
             // The end of the route is outside the half-open last section, and -1 lies before the
             // first. Neither row is printed, so their 25 and 16 are missing from the total of 4
             // checked below.
             m.Add(3000, 5);
             m.Add(-1, 4);
         },
         [](const Modell&, const std::vector<Seite>& s) {
             ASSERT_EQ(s.size(), 2u);
             EXPECT_TRUE(s[0].zeilen.empty());
             ASSERT_EQ(s[1].zeilen.size(), 1u);
             EXPECT_EQ(RowField(s[1].zeilen[0], 0, 0), "1000");
             // The marker number still follows the section list lookup: number 1, width of section 0.
             EXPECT_EQ(RowField(s[1].zeilen[0], 1, 0), "1");
             // The position counts unprinted rows too: after sorting, -1 is first and 1000 second.
             EXPECT_EQ(RowField(s[1].zeilen[0], 1, 2), "2");
             EXPECT_EQ(s[1].map.Get("SUMMEPQGES"), "4");
         }},
        {"descending boundaries: a section's start belongs to the section before",
         [](Modell& m) {
             m.Abschnitt(3000);
             m.Abschnitt(2000);
             m.Add(2000, 2);
             m.Add(2500, 3);
             m.Add(2999, 4);
         },
         [](const Modell&, const std::vector<Seite>& s) {
             ASSERT_EQ(s.size(), 2u);
             ASSERT_EQ(s[0].zeilen.size(), 3u);
             // Rows run from the higher station down.
             EXPECT_EQ(RowField(s[0].zeilen[0], 0, 0), "2999");
             EXPECT_EQ(RowField(s[0].zeilen[1], 0, 0), "2500");
             EXPECT_EQ(RowField(s[0].zeilen[2], 0, 0), "2000");
             EXPECT_TRUE(s[1].zeilen.empty());
             EXPECT_EQ(s[0].map.Get("VON"), "3000");
             EXPECT_EQ(s[0].map.Get("BIS"), "2000");
         },
         3000, 0},
        {"excluded ranges: inside, overlapping, covering, on the boundaries",
         [](Modell& m) {
             m.Abschnitt(0);
             m.Abschnitt(1000);
             m.Abschnitt(2000);
             m.Bereich(900, 2100, "ganz");   // covers section 1, ends inside 0 and 2
             m.Bereich(1000, 2000, "rand");  // exactly section 1: no row anywhere
             // Entered backwards, yet its row starts at 2400, the same station as the exceedance
             // added next; this sets up the tie checked below.
             m.Bereich(2600, 2400, "innen");
             m.Add(2400, 1);
         },
         [](const Modell&, const std::vector<Seite>& s) {
             ASSERT_EQ(s.size(), 3u);
             ASSERT_EQ(s[0].zeilen.size(), 1u);
             EXPECT_EQ(s[0].zeilen[0], "<<<900|0|0|ganz|1|2100||{{BOK}}>>><<<0|0|0>>>");
             EXPECT_TRUE(s[1].zeilen.empty());
             ASSERT_EQ(s[2].zeilen.size(), 3u);
             // The row carries the station where the range begins, 900, although this section
             // starts at 2000; it therefore sorts before the section's own rows.
             EXPECT_EQ(RowField(s[2].zeilen[0], 0, 0), "900");
             // Equal stations: the exceedance before the range.
             EXPECT_EQ(RowField(s[2].zeilen[1], 0, 0), "2400");
             EXPECT_EQ(RowField(s[2].zeilen[1], 0, 7), "");
             EXPECT_EQ(s[2].zeilen[2], "<<<2400|0|0|innen|1|2600||{{BOK}}>>><<<0|0|0>>>");
             // A section with only range rows has rows.
             EXPECT_EQ(s[0].map.Get("KEINE_UEBERSCHREITUNGSZEILEN"), "0");
         }},
        {"descending range rows start at the higher end",
         [](Modell& m) {
             m.Abschnitt(3000);
             m.Bereich(1000, 1200, "x");
         },
         [](const Modell&, const std::vector<Seite>& s) {
             ASSERT_EQ(s.size(), 1u);
             ASSERT_EQ(s[0].zeilen.size(), 1u);
             EXPECT_EQ(s[0].zeilen[0], "<<<1200|0|0|x|1|1000||{{BOK}}>>><<<0|0|0>>>");
         },
         3000, 0},
        {"deductions are summed after rounding: 10.004 twice is 20.00",
         [](Modell& m) {
             // With a width of 1.00 m, factor 1 and price 0.001, the sum 100 x 100 + 2 x 2 = 10004
             // gives 10.004, printed as 10.00. Adding the unrounded values would give 20.008 and
             // print 20.01, which would not match the two amounts shown.
             AbschnittDaten a{0, 100, 40, "1", "0.001"};
             m.Abschnitt(a);
             a.von = 1000;
             m.Abschnitt(a);
             m.Add(10, 100);
             m.Add(20, 2);
             m.Add(1010, 100);
             m.Add(1020, 2);
         },
         [](const Modell&, const std::vector<Seite>& s) {
             ASSERT_EQ(s.size(), 2u);
             EXPECT_EQ(s[0].map.Get("ABZUG"), "10.00");
             EXPECT_EQ(s[0].map.Get("ABZUGGES"), "10.00");
             EXPECT_EQ(s[1].map.Get("ABZUG"), "10.00");
             EXPECT_EQ(s[1].map.Get("ABZUGGES"), "20.00");
             EXPECT_EQ(s[1].map.Get("SUMMEPQGES"), "20008");
         }},
        {"no deduction without price; not evaluated section",
         [](Modell& m) {
             AbschnittDaten a{0};
             a.einheitspreis = "0";
             m.Abschnitt(a);
             AbschnittDaten b{1000};
             b.auswerten = false;
             b.varK = "";
             m.Abschnitt(b);
             m.Add(10, 3);
             m.Add(1010, 3);
         },
         [](const Modell&, const std::vector<Seite>& s) {
             ASSERT_EQ(s.size(), 2u);
             EXPECT_FALSE(s[0].map.Has("ABZUG"));
             EXPECT_FALSE(s[0].map.Has("ABZUGGES"));
             EXPECT_EQ(s[0].map.Get("SUMMEPQ"), "9");
             EXPECT_EQ(s[1].map.Get("KEINE_AUSWERTUNG"), "1");
             // A section that is not evaluated prints a limit of 0.0, but its row still counts
             // towards the route total: 9 + 9 = 18.
             EXPECT_EQ(s[1].map.Get("GRENZWERT"), "0.0");
             EXPECT_FALSE(s[1].map.Has("VARK"));
             // Get falls back to a default for a missing key, so Has is needed to tell a missing
             // varK from a printed one.
             EXPECT_EQ(s[1].map.Get("VARK"), "-");
             EXPECT_EQ(s[1].map.Get("SUMMEPQGES"), "18");
         }},
        {"carry-over over three pages and the route total",
         [](Modell& m) {
             m.Abschnitt(0);
             m.Abschnitt(1000);
             // Each row adds 4, and 17 fit on a page: 68 is carried to page 2 and 136 to page 3,
             // where the last six rows make 160. The next section starts again at zero with 100,
             // while the route total goes on to 260.
             for (int i = 0; i < 40; ++i) m.Add(1 + i, 2);
             m.Add(1500, 10);
         },
         [](const Modell&, const std::vector<Seite>& s) {
             ASSERT_EQ(s.size(), 4u);
             EXPECT_EQ(s[1].map.Get("SUMMEPQ_UEBERTRAG"), "68");
             EXPECT_EQ(s[2].map.Get("SUMMEPQ_UEBERTRAG"), "136");
             EXPECT_EQ(s[2].map.Get("SUMMEPQ"), "160");
             EXPECT_EQ(s[2].map.Get("LFDNR_SEITE_IM_ABSCHNITT"), "3");
             EXPECT_FALSE(s[3].map.Has("SUMMEPQ_UEBERTRAG"));
             EXPECT_EQ(s[3].map.Get("SUMMEPQ"), "100");
             EXPECT_EQ(s[3].map.Get("SUMMEPQGES"), "260");
             EXPECT_EQ(s[3].map.Get("LFDNR_ABSCHNITT"), "2");
             EXPECT_EQ(s[3].map.Get("NUR_EINE_SEITE_IM_ABSCHNITT"), "1");
             EXPECT_FALSE(s[3].map.Has("NUR_EIN_ABSCHNITT"));
         }},
        {"sums beyond 32 bits",
         [](Modell& m) {
             m.Abschnitt(0);
             m.Abschnitt(1000);
             // 46340 is the largest integer whose square, 2147395600, fits a signed 32-bit int.
             // Single rows therefore pass, and only the sums over three and four rows, 6442186800
             // and 8589582400, need the wider type.
             for (int i = 0; i < 3; ++i) m.Add(10 + i, 46340);
             m.Add(1010, 46340);
         },
         [](const Modell&, const std::vector<Seite>& s) {
             ASSERT_EQ(s.size(), 2u);
             EXPECT_EQ(s[0].map.Get("SUMMEPQ"), "6442186800");
             EXPECT_EQ(s[1].map.Get("SUMMEPQGES"), "8589582400");
             EXPECT_EQ(s[0].map.Get("ABZUG"), FormatFixed(6442186800.0 * 3.75 * 1.5 * 2.0, 2));
         }},
        {"a long remark is cut so that its row fits a page",
         [](Modell& m) {
             m.Abschnitt(0);
             m.Add(10, 1);
             // Sixty lines are capped at 8500. Neither neighbour of 500 fits beside that, so the
             // row gets a page of its own.
             m.Add(20, 1, true, 1, Remark(60));
             m.Add(30, 1);
         },
         [](const Modell&, const std::vector<Seite>& s) {
             // 500, then 8500 alone, then 500 again.
             ASSERT_EQ(s.size(), 3u);
             EXPECT_EQ(s[0].zeilen.size(), 1u);
             EXPECT_EQ(s[1].Hoehe(), 8500);
             EXPECT_EQ(s[2].zeilen.size(), 1u);
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Modell m(f.von, f.bis);
        f.aufbau(m);
        m.Build();
        const std::vector<Seite> seiten = m.Seiten();
        EXPECT_EQ(m.druck.PageCount(), static_cast<int>(seiten.size()));
        EXPECT_EQ(m.druck.Line(m.druck.LineCount() - 1), "ENDE");
        for (const Seite& s : seiten) EXPECT_LE(s.Hoehe(), AuswertungsDruck::kSeitenHoehe);
        f.pruefung(m, seiten);
    }
}

// The section pass by one ordering of the input must give the rows of the scan per section, and
// the one walk must break exactly where the restarting walk does.
TEST(AuswertungsDruck, FastPassesEqualTheFirstWrittenOnes)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // The fixed seed repeats a model with the same build. Other compilers or libraries may
        // draw other models, because distributions and the order in which arguments are evaluated
        // are not fixed by the language.
        std::mt19937 rng(seed);
        auto zufall = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        const bool aufsteigend = seed % 3 != 0;
        const int laenge = zufall(2000, 60000);
        Modell m(aufsteigend ? 0 : laenge, aufsteigend ? laenge : 0);
        const int abschnitte = zufall(1, 30);
        std::vector<int> starts;
        // Equal starts can come up. They give sections of length zero, which hold no rows but
        // still print their page end.
        for (int i = 0; i < abschnitte; ++i) starts.push_back(zufall(0, laenge - 1));
        std::sort(starts.begin(), starts.end());
        starts[0] = 0;
        if (!aufsteigend) {
            // Mirroring turns the sorted list into a falling one, so the sections again follow the
            // direction of the run.
            for (int& s : starts) s = laenge - s;
            starts[0] = laenge;
        }
        for (int s : starts) {
            AbschnittDaten a{s};
            a.auswerten = zufall(0, 5) != 0;
            m.Abschnitt(a);
        }
        // Stations on and beside section starts, repeated stations and range ends on them.
        std::vector<int> stationen;
        // About one station in ten repeats an earlier one, two in ten lie within 1 of a section
        // start, and the rest spread from 100 before the route to 100 past it. While there is
        // nothing to repeat, the first kind falls through to the second.
        auto station = [&]() {
            const int art = zufall(0, 9);
            if (art == 0 && !stationen.empty()) return stationen[static_cast<size_t>(zufall(0, static_cast<int>(stationen.size()) - 1))];
            if (art <= 2) return starts[static_cast<size_t>(zufall(0, abschnitte - 1))] + zufall(-1, 1);
            return zufall(-100, laenge + 100);
        };
        const int anzahl = zufall(0, 400);
        for (int i = 0; i < anzahl; ++i) {
            // Mostly one to three lines; one draw in ten gives up to 30, so that some rows reach
            // the height cap.
            const int zeilen = zufall(0, 9) == 0 ? zufall(4, 30) : zufall(1, 3);
            stationen.push_back(station());
            m.Add(stationen.back(), zufall(0, 30), zufall(0, 7) != 0, zufall(-1, 90),
                  zufall(0, 2) ? Remark(zeilen) : std::string());
        }
        // The two ends are drawn independently, so a range can be reversed, empty, outside the
        // route or across several sections.
        for (int i = zufall(0, 12); i > 0; --i) m.Bereich(station(), station(), Remark(zufall(1, 3)));

        const std::vector<std::string> eingabe = m.Eingabe();
        std::vector<std::string> einmal = m.druck.SectionLines(eingabe);
        ASSERT_EQ(einmal, SectionLinesReference(m.stand, m.bereiche, eingabe));
        // RestartingWalk takes its list by value, so einmal is still without breaks when
        // InsertPageBreaks changes it in the next step.
        const std::vector<std::string> referenz = RestartingWalk(einmal);
        AuswertungsDruck::InsertPageBreaks(einmal);
        ASSERT_EQ(einmal, referenz);

        // A copy, because AppendKeys writes into the page-end lines. BuildPages must then reach
        // the same lines and page count from the raw input in one call.
        std::vector<std::string> mitSchluesseln = referenz;
        const int seiten = m.druck.AppendKeys(mitSchluesseln);
        m.druck.BuildPages(eingabe);
        EXPECT_EQ(m.druck.Lines(), mitSchluesseln);
        EXPECT_EQ(m.druck.PageCount(), seiten);
        for (int p = 1; p <= seiten; ++p) {
            int first = 0, command = 0;
            ASSERT_TRUE(m.druck.PageLines(p, first, command));
            EXPECT_TRUE(StartsWith(m.druck.Line(command), "FF "));
        }
        for (const Seite& s : m.Seiten()) EXPECT_LE(s.Hoehe(), AuswertungsDruck::kSeitenHoehe);
    }
}

// Markers in remarks are masked by the model, so every row keeps its two groups and fields.
TEST(AuswertungsDruck, RemarksWithMarkersKeepRowsWellFormed)
{
    Modell m(0, 3000);
    m.Abschnitt(0);
    // These texts contain the field bar, the group brackets, the mark of a range row and the item
    // separator. Unmasked, each would shift fields or end a group early. The 5000 characters test
    // length without line breaks.
    const std::vector<std::string> bemerkungen = {
        "a|b|c", "<<<x>>>", "{{BOK}}", "mit \xBF im Text", std::string(5000, 'W'),
        Remark(11),
    };
    for (size_t i = 0; i < bemerkungen.size(); ++i) m.Add(10 + static_cast<int>(i), 2, true, 50, bemerkungen[i]);
    m.Bereich(100, 200, "|<<<{{BOK}}>>>|");
    m.Build();
    const std::vector<Seite> seiten = m.Seiten();
    // One page is expected, so the long text without line breaks must not be counted as many
    // lines.
    ASSERT_EQ(seiten.size(), 1u);
    ASSERT_EQ(seiten[0].zeilen.size(), bemerkungen.size() + 1);
    for (size_t i = 0; i < bemerkungen.size(); ++i) {
        const std::string& z = seiten[0].zeilen[i];
        EXPECT_EQ(RowField(z, 0, 0), std::to_string(10 + i));
        EXPECT_EQ(RowField(z, 0, 4), "1");
        // Field 7 tells range rows from exceedances, so a remark containing {{BOK}} must leave it
        // empty here.
        EXPECT_EQ(RowField(z, 0, 7), "");
        EXPECT_EQ(RowField(z, 1, 2), std::to_string(i + 1));
    }
    EXPECT_EQ(RowField(seiten[0].zeilen.back(), 0, 7), "{{BOK}}");
    EXPECT_EQ(RowField(seiten[0].zeilen.back(), 0, 5), "200");
    // Six rows with p = 2 give 6 x 4 = 24; the range row adds nothing.
    EXPECT_EQ(seiten[0].map.Get("SUMMEPQ"), "24");
}

TEST(MapSeite, ParsesItemsAndDefaults)
{
    MapSeite map("FF ABSCH_ENDE |SUMMEPQ=12\xBF" "FAHRBAHNOB=a=b\xBFX\xBF\xBF" "VARK=9\xBF");
    EXPECT_EQ(map.Get("SUMMEPQ"), "12");
    // The value ends at the second equals sign, so "a=b" is read as "a".
    EXPECT_EQ(map.Get("FAHRBAHNOB"), "a");
    EXPECT_TRUE(map.Has("X"));
    EXPECT_EQ(map.Get("X"), "");
    // Items stop at the first empty one.
    EXPECT_FALSE(map.Has("VARK"));
    struct Standard {
        const char* key;
        const char* wert;
    };
    // Keys missing from the line get a default of their own. FAHRBAHNOB shows the parsed "a"
    // instead, and VARK its default "-", because reading stopped before that item.
    const Standard standard[] = {
        {"BREITE", "0"}, {"FAHRBAHNOB", "a"}, {"MGESCHW", ""}, {"PREIS", "0"}, {"FAKTORK", "0"},
        {"GRENZWERT", "0"}, {"SUMMEPQGES", "-1"}, {"SUMMEPQ_UEBERTRAG", "-1"}, {"ABZUG", ""},
        {"ABZUGGES", ""}, {"UNTERSCHRIFT", "0"}, {"KEINE_AUSWERTUNG", "0"},
        {"KEINE_UEBERSCHREITUNGSZEILEN", "0"}, {"LFDNR_ABSCHNITT", "-1"}, {"NUR_EIN_ABSCHNITT", "0"},
        {"LFDNR_SEITE_IM_ABSCHNITT", "-1"}, {"NUR_EINE_SEITE_IM_ABSCHNITT", "0"}, {"VON", "0"},
        {"BIS", "0"}, {"VARK", "-"},
    };
    for (const Standard& s : standard) EXPECT_EQ(map.Get(s.key), s.wert) << s.key;
    // The flag is set only by exactly "1"; a trailing space already makes it false.
    EXPECT_FALSE(MapSeite("FF ABSCH_ENDE |UNTERSCHRIFT=1 \xBF").Flag("UNTERSCHRIFT"));
    EXPECT_TRUE(MapSeite("FF ABSCH_ENDE |UNTERSCHRIFT=1\xBF").Flag("UNTERSCHRIFT"));
    // Without a bar there is no item part, so the map stays empty and every Get would return a
    // default.
    EXPECT_TRUE(MapSeite("no bar at all").werte.empty());
}
