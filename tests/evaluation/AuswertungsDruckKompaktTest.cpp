// The printout as it is held (rows in one block, page ends written when read) against the
// same passes over lines as strings: the examples, and generated models of many sections of
// every shape, page breaks included.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "document/NivoraDoc.h"
#include "evaluation/AuswertungsCsv.h"
#include "AuswertungsDruckModell.h"

using evalprint::AbschnittDaten;
using evalprint::Modell;

namespace {

namespace fs = std::filesystem;

// Section pass, page-break walk and key pass, each on a list of strings.
std::vector<std::string> StagedLines(const AuswertungsDruck& druck, const std::vector<std::string>& eingabe,
                                     int& seiten)
{
    // The order matters: AppendKeys fills in the page-end lines, so the breaks must already stand
    // in the list, and the breaks depend on the finished rows. The last two passes change the
    // vector in place, and AppendKeys returns the page count.
    std::vector<std::string> lines = druck.SectionLines(eingabe);
    AuswertungsDruck::InsertPageBreaks(lines);
    seiten = druck.AppendKeys(lines);
    return lines;
}

// Every way of reading the built list gives the same lines: in order, backwards (each page end
// written from its kept state alone), and page by page.
void ExpectReadsAgree(const AuswertungsDruck& druck, const std::vector<std::string>& erwartet)
{
    ASSERT_EQ(druck.LineCount(), static_cast<int>(erwartet.size()));
    for (int i = druck.LineCount() - 1; i >= 0; --i) ASSERT_EQ(druck.Line(i), erwartet[static_cast<size_t>(i)]) << i;
    int vorher = -1;
    for (int p = 1; p <= druck.PageCount(); ++p) {
        int first = 0, command = 0;
        ASSERT_TRUE(druck.PageLines(p, first, command));
        EXPECT_EQ(first, vorher + 1);
        ASSERT_TRUE(StartsWith(erwartet[static_cast<size_t>(command)], "FF ")) << p;
        for (int i = first; i < command; ++i) EXPECT_FALSE(StartsWith(erwartet[static_cast<size_t>(i)], "FF"));
        vorher = command;
    }
    int first = 0, command = 0;
    EXPECT_FALSE(druck.PageLines(druck.PageCount() + 1, first, command));
    EXPECT_EQ(erwartet.back(), "ENDE");
    // Only ENDE may follow the last page end: with that page end at index vorher, ENDE is at
    // vorher + 1 and the count is vorher + 2. Without pages vorher is still -1 and the count must
    // be 1.
    EXPECT_EQ(vorher + 2, druck.LineCount());
}

std::string Remark(int lines)
{
    // The first line is written in any case, so a count below 1 still gives one line.
    std::string t = "Zeile 1";
    for (int i = 2; i <= lines; ++i) t += "{{CRLF}}Zeile " + std::to_string(i);
    return t;
}

int Count(const std::vector<std::string>& lines, const char* prefix)
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& z) { return StartsWith(z, prefix); }));
}

}  // namespace

TEST(AuswertungsDruckKompakt, ExamplesGiveTheLinesOfTheStagedPasses)
{
    // Counts the examples that really produce pages, so the test cannot pass on documents that
    // were all refused or have no sections.
    int mitSeiten = 0;
    for (const auto& e : fs::directory_iterator(NIVORA_EXAMPLES)) {
        const std::string ext = e.path().extension().string();
        if (ext == ".zi4" || ext == ".PGC" || ext == ".md" || ext == ".ini" || ext == ".lng") continue;
        SCOPED_TRACE(e.path().filename().string());
        CNivoraDoc doc;
        if (!doc.OnOpenDocument(e.path().string())) continue;   // refused formats
        // Sorted before the lines are taken, because row markers carry the position in the input.
        // Both BuildPages overloads below have to match the staged result of this one order.
        doc.ueberschreitungen.SortExceedances();
        const std::vector<std::string> eingabe = doc.ueberschreitungen.EvaluationLines();
        int seiten = 0;
        const std::vector<std::string> erwartet = StagedLines(doc.auswertungsDruck, eingabe, seiten);

        doc.auswertungsDruck.BuildPages(doc.ueberschreitungen);
        EXPECT_EQ(doc.auswertungsDruck.Lines(), erwartet);
        EXPECT_EQ(doc.auswertungsDruck.PageCount(), seiten);
        ExpectReadsAgree(doc.auswertungsDruck, erwartet);
        doc.auswertungsDruck.BuildPages(eingabe);
        EXPECT_EQ(doc.auswertungsDruck.Lines(), erwartet);
        if (seiten > 0) ++mitSeiten;
    }
    EXPECT_GE(mitSeiten, 3);
}

TEST(AuswertungsDruckKompakt, ManySectionsOfEveryShape)
{
    struct Fall {
        const char* name;
        bool aufsteigend;
        int abschnitte;
        std::function<void(Modell&, const std::vector<int>& starts)> fuellen;
        int umbruecheMindestens;   // "FF ABSCH_UMBRUCH" lines at least
    };
    const int kLaenge = 2000000;
    const std::vector<Fall> faelle = {
        {"sections without rows", true, 3000, [](Modell&, const std::vector<int>&) {}, 0},
        {"one row each, some not considered", true, 3000,
         [](Modell& m, const std::vector<int>& s) {
             for (size_t i = 0; i < s.size(); ++i) m.Add(s[i] + 3, 2 + static_cast<int>(i % 5), i % 4 != 0);
         },
         0},
        {"one section over a hundred pages among short ones", true, 400,
         [](Modell& m, const std::vector<int>& s) {
             // Sections are 5000 long here, so all 1800 stations stay inside section 7. At 17
             // one-line rows a page that makes 106 pages and 105 breaks, just above the minimum of
             // 100.
             for (int k = 0; k < 1800; ++k) m.Add(s[7] + 1 + k % 4000, 1 + k % 9, k % 11 != 0);
             for (size_t i = 8; i < s.size(); i += 3) m.Add(s[i], 3);
         },
         100},
        {"remarks of one to thirty lines", true, 600,
         [](Modell& m, const std::vector<int>& s) {
             // Each of the 600 sections gets four rows at offsets 0 to 3. As 600 is a multiple of
             // 30, these four have remarks of equal length, so short and long remarks fill
             // different sections.
             for (int k = 0; k < 2400; ++k)
                 m.Add(s[static_cast<size_t>(k % 600)] + k / 600, 4, true, 50.0, Remark(1 + k % 30));
         },
         200},
        {"descending run with ranges across sections", false, 1500,
         [](Modell& m, const std::vector<int>& s) {
             // Stations begin one below the section start, because in a descending run the start
             // itself belongs to the section before. Sections get 0 to 39 rows, and those with 18
             // or more need a break.
             for (size_t i = 0; i < s.size(); ++i)
                 for (int k = 0; k < static_cast<int>(i % 40); ++k) m.Add(s[i] - 1 - k, 2 + k % 3, true, -1.0);
             // The literal is split because a hex escape takes every hex digit that follows, and
             // the "c" would be read as part of it.
             for (size_t i = 1; i + 1 < s.size(); i += 5) m.Bereich(s[i] - 3, s[i + 1] + 2, "Br\xFC" "cke");
         },
         20},
        {"every third section not evaluated, unpriced ones between", true, 2400,
         [](Modell& m, const std::vector<int>& s) {
             for (size_t i = 0; i < s.size(); ++i) m.Add(s[i] + 1, 5, true, 60.0, i % 2 ? "Riss" : "");
         },
         0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Modell m(f.aufsteigend ? 0 : kLaenge, f.aufsteigend ? 0 + kLaenge : 0);
        std::vector<int> starts;
        std::string text;
        for (int i = 0; i < f.abschnitte; ++i) {
            // The product needs 64 bits: for i = 2999 it is 5,998,000,000, beyond the range of a
            // 32-bit int.
            const int von = static_cast<int>(static_cast<long long>(kLaenge) * i / f.abschnitte);
            starts.push_back(f.aufsteigend ? von : kLaenge - von);
            AbschnittDaten a{starts.back()};
            a.breite = 300 + 25 * (i % 3);
            // Evaluation changes with period 3, price with 5 and varK with 2, so all their
            // combinations come up within 30 sections, in every case of the table.
            a.auswerten = i % 3 != 2;
            if (i % 5 == 4) a.einheitspreis = "0";
            a.varK = i % 2 ? "" : "6.3";
            // The list is collected here and stored once, while Modell::Abschnitt stores the whole
            // grown list on each call. The two must not be mixed: a later Abschnitt call would
            // replace this list with the model's own.
            text += "[" + Sprintf("%d|%d|%d|10|%s|%s|%d|%s|%s|%s|%s", a.von, a.breite, a.grenzwert, a.faktorK.c_str(),
                                  a.einheitspreis.c_str(), a.auswerten ? 1 : 0, a.oberflaeche.c_str(), a.mittel.c_str(),
                                  a.stdabw.c_str(), a.varK.c_str()) +
                    "]";
        }
        m.stand.Set("ABSCHNITTE", text);
        f.fuellen(m, starts);

        const std::vector<std::string> eingabe = m.Eingabe();
        int seiten = 0;
        const std::vector<std::string> erwartet = StagedLines(m.druck, eingabe, seiten);
        ASSERT_EQ(Count(erwartet, "FF ABSCH_ENDE"), f.abschnitte);
        EXPECT_GE(Count(erwartet, "FF ABSCH_UMBRUCH"), f.umbruecheMindestens);

        m.druck.BuildPages(m.verwaltung);
        EXPECT_EQ(m.druck.PageCount(), seiten);
        ExpectReadsAgree(m.druck, erwartet);

        // The input in another order: the rows are sorted into their sections all the same.
        std::vector<std::string> umgekehrt(eingabe.rbegin(), eingabe.rend());
        // The expectation is built anew because row markers hold the input position, which
        // reversing changes. The call also overwrites seiten with the page count for this order.
        const std::vector<std::string> erwartetUmgekehrt = StagedLines(m.druck, umgekehrt, seiten);
        m.druck.BuildPages(umgekehrt);
        EXPECT_EQ(m.druck.PageCount(), seiten);
        ExpectReadsAgree(m.druck, erwartetUmgekehrt);
    }
}

// A section list changed after the printout was built does not reach its pages; the next
// build takes it.
TEST(AuswertungsDruckKompakt, KeepsTheSectionsItWasBuiltWith)
{
    Modell m(0, 3000);
    m.Abschnitt(AbschnittDaten{0});
    m.Abschnitt(AbschnittDaten{1000});
    m.Add(120, 3);
    m.Add(1500, 2);
    m.Build();
    const std::vector<std::string> vorher = m.druck.Lines();
    ASSERT_NE(vorher[1].find("BREITE=375\xBF"), std::string::npos);

    // The second section now starts at 2000 instead of 1000, so the row at 1500 changes section as
    // soon as the pages are built again.
    m.stand.Set("ABSCHNITTE", "[0|500|40|10|1.5|2.0|1|Beton|||][2000|250|45|10|1.5|2.0|1|Beton|||]");
    EXPECT_EQ(m.druck.Lines(), vorher);

    m.Build();
    // Expected order: rows 120 and 1500, the end of section 0 to 2000, the end of the empty
    // section 2000 to 3000, then ENDE.
    const std::vector<std::string> nachher = m.druck.Lines();
    // Both rows now lie in the first section, which ends the third line.
    ASSERT_EQ(nachher.size(), 5u);
    EXPECT_TRUE(StartsWith(nachher[1], "<<<1500|"));
    EXPECT_NE(nachher[2].find("BREITE=500\xBF"), std::string::npos);
    EXPECT_NE(nachher[2].find("FAHRBAHNOB=Beton\xBF"), std::string::npos);
}

// The tables of a large printout go out in pieces; a write that refuses one stops them.
TEST(AuswertungsDruckKompakt, CsvTablesInPieces)
{
    Modell m(0, 3000000);
    std::string text;
    for (int i = 0; i < 5000; ++i) text += Sprintf("[%d|375|40|10|1.5|2.0|1|AC 11 D S|80.0|5.0|6.3]", i * 600);
    m.stand.Set("ABSCHNITTE", text);
    for (int i = 0; i < 5000; ++i) m.Add(i * 600 + 5, 3, true, 50.0, "Riss");
    m.Build();
    const CAuswertungsCsv csv;
    for (int tabelle = 0; tabelle < 2; ++tabelle) {
        SCOPED_TRACE(tabelle);
        auto schreiben = [&](const std::function<bool(std::string_view)>& w) {
            return tabelle == 0 ? csv.WriteExceedances(m.druck, m.verwaltung, w) : csv.WriteSections(m.druck, m.verwaltung, w);
        };
        std::vector<std::string> stuecke;
        ASSERT_TRUE(schreiben([&](std::string_view s) {
            stuecke.emplace_back(s);
            return true;
        }));
        ASSERT_GT(stuecke.size(), 2u);
        std::string ganz;
        for (const std::string& s : stuecke) {
            // Each piece must stay below 80 KiB (81920 bytes), while the pieces joined must equal
            // the table returned as one string.
            EXPECT_LT(s.size(), size_t{80} << 10);
            ganz += s;
        }
        EXPECT_EQ(ganz, tabelle == 0 ? csv.Exceedances(m.druck, m.verwaltung) : csv.Sections(m.druck, m.verwaltung));
        EXPECT_EQ(std::count(ganz.begin(), ganz.end(), '\n'), tabelle == 0 ? 1 + 5000 + 5000 + 1 : 1 + 5000);

        int aufrufe = 0;
        // The sink refuses the first piece but would accept later ones, so a writer that carried
        // on would show up in the call count as well as in the result.
        EXPECT_FALSE(schreiben([&](std::string_view) { return ++aufrufe > 1 ? true : false; }));
        EXPECT_EQ(aufrufe, 1);
    }
}
