// The evaluation as CSV: RFC 4180 quoting, the two spreadsheet conventions, and the same
// numbers as the printout and the evaluation dialog on every example.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "document/NivoraDoc.h"
#include "evaluation/AuswertungsCsv.h"
#include "evaluation/AuswertungsDialogModell.h"
#include "evaluation/AuswertungsZahlen.h"
#include "base/Text.h"
#include "AuswertungsDruckModell.h"

namespace {

namespace fs = std::filesystem;
using Tabelle = std::vector<std::vector<std::string>>;

// RFC 4180 reader: records end in CR LF, quoted fields may hold anything.
Tabelle Lies(const std::string& text, char sep)
{
    Tabelle t;
    std::vector<std::string> record;
    std::string field;
    // A leading UTF-8 byte-order mark is three bytes long and must not end up in the first cell.
    size_t i = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    // The flag any marks content in the current field that the text alone may not show: an empty
    // quoted field leaves both field and record empty, yet still needs a closing CR LF.
    bool quoted = false, any = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote character. This has to be tested
            // before the closing quote, or the first of the pair would end the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
            // Separators and line breaks inside quotes have been added to the field by now and
            // must not reach the tests below.
            continue;
        }
        if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == sep) {
            record.push_back(field);
            // An empty field is kept as a cell of its own, so two separators in a row do not shift
            // the columns.
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            record.push_back(field);
            t.push_back(record);
            record.clear();
            field.clear();
            // Steps over the LF, which would otherwise be reported as a bare line break at the
            // start of the next record.
            ++i;
            any = false;
        } else {
            EXPECT_NE(c, '\n') << "a bare line break outside quotes";
            field += c;
            any = true;
        }
    }
    EXPECT_TRUE(record.empty() && field.empty() && !any) << "the last record has no CR LF";
    return t;
}

// Turns a number written with a point into the form of the semicolon and tab exports. It replaces
// each point in the string, so it suits numbers and not remarks.
std::string Komma(std::string s)
{
    for (char& c : s)
        if (c == '.') c = ',';
    return s;
}

std::vector<std::string> Examples()
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(NIVORA_EXAMPLES)) {
        const std::string n = e.path().filename().string();
        const std::string ext = e.path().extension().string();
        if (ext == ".zi4" || ext == ".PGC" || ext == ".md") continue;
        names.push_back(n);
    }
    // The directory iterator gives no fixed order; sorting makes the examples run in the same
    // sequence on each machine.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(AuswertungsCsv, QuotingAndTheTwoConventions)
{
    // The section is 3.50 m wide with a limit of 4.0. Its last two values are given once with a
    // point and once with a comma, and both spellings must be understood.
    evalprint::Modell d(0, 3000);
    d.Abschnitt(evalprint::AbschnittDaten{0, 350, 40, "1.25", "2,5"});
    d.Add(120, 3, true, 45.26, "Riss; quer \"breit\"{{CRLF}}zweite Zeile");
    // This exceedance is marked as not counted, so its p of 2 adds nothing: the section sum is 9 +
    // 1 = 10. The bytes are Windows-1252, which the export must turn into UTF-8.
    d.Add(1850, 2, false, -1.0, "Stra\xDF" "e \x80 5 \x84unten\x93");
    d.Add(2200, 1);
    d.Build();

    struct Case {
        CAuswertungsCsv::Art art;
        char sep;
        const char* station;
        const char* abzug;
    } cases[] = {
        {CAuswertungsCsv::Art::Semikolon, ';', "0,0120", "109,38"},   // 10 x 3.5 x 1.25 x 2.5
        {CAuswertungsCsv::Art::Komma, ',', "0.0120", "109.38"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sep);
        const std::string text = CAuswertungsCsv(c.art).Exceedances(d.druck, d.verwaltung);
        ASSERT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u) << "byte-order mark";
        const Tabelle t = Lies(text, c.sep);
        ASSERT_EQ(t.size(), 6u);   // head, three rows, the section, the route
        EXPECT_EQ(t[0], CAuswertungsCsv::ExceedanceColumns());
        // Station 120 is in decimetres and becomes 0.0120 km, the speed 45.26 is rounded to one
        // decimal, and the line break marker turns into a real line break inside the quoted cell.
        EXPECT_EQ(t[1], (std::vector<std::string>{"1", c.station, c.sep == ';' ? "3,0" : "3.0", "3", "9", "ja",
                                                  c.sep == ';' ? "45,3" : "45.3",
                                                  "Riss; quer \"breit\"\nzweite Zeile", "1", "", "", ""}));
        EXPECT_EQ(t[2][5], "nein");
        EXPECT_EQ(t[2][6], "") << "unknown speed";
        EXPECT_EQ(t[2][7], "Stra\xC3\x9F" "e \xE2\x82\xAC 5 \xE2\x80\x9Eunten\xE2\x80\x9C");
        // A section row leaves the exceedance columns empty and fills the last four: section
        // number, sum of squares, deduction and currency. With 109.375 worked out, the deduction
        // is rounded to 109.38.
        EXPECT_EQ(t[4], (std::vector<std::string>{"", "", "", "", "", "", "", "", "1", "10", c.abzug, "EUR"}));
        // The route row is told from a section row by the word in its first cell; with a single
        // section both carry the same totals.
        EXPECT_EQ(t[5][0], "Gesamt");
        EXPECT_EQ(t[5][9], "10");
        EXPECT_EQ(t[5][10], c.abzug);
    }

    // Without an argument the export uses the semicolon convention, with decimal commas.
    const std::string sections = CAuswertungsCsv().Sections(d.druck, d.verwaltung);
    const Tabelle s = Lies(sections, ';');
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0], CAuswertungsCsv::SectionColumns());
    EXPECT_EQ(s[1], (std::vector<std::string>{"1", "0,0000", "0,3000", "0,3000", "3,50", "AC 11 D S", "4,0", "1,25",
                                              "2,5", "ja", "10", "109,38", "EUR"}));
}

// An excluded range is known by its marker field: a remark that holds the marker's letters
// keeps its exceedance in the export and in the figures of the summary.
TEST(AuswertungsCsv, ARemarkWithTheRangeMarkerKeepsItsRow)
{
    evalprint::Modell d(0, 3000);
    d.Abschnitt(evalprint::AbschnittDaten{0, 350, 40, "1.25", "2,5"});
    // The marker's letters sit in the remark of an ordinary exceedance, while the real range is
    // added below through Bereich. Treating the remark as a range would lose 9 from the sum.
    d.Add(120, 3, true, 45.0, "siehe {{BOK}}");
    d.Add(900, 2);
    d.Bereich(1500, 1650, "Baustelle");
    d.Build();
    const Tabelle t = Lies(CAuswertungsCsv().Exceedances(d.druck, d.verwaltung), ';');
    ASSERT_EQ(t.size(), 5u);   // head, two rows, the section, the route
    EXPECT_EQ(t[1][1], "0,0120");
    EXPECT_EQ(t[1][7], "siehe {{BOK}}");
    EXPECT_EQ(t[2][1], "0,0900");
    EXPECT_EQ(t[3][8], "1");
    // 3 squared plus 2 squared; the excluded range has no row and adds nothing.
    EXPECT_EQ(t[3][9], "13");

    // The summary's figures are read from the same printout, so the range must be counted apart
    // from the two exceedances there as well.
    const AUSWERTUNGSZAHLEN z = ReadEvaluationFigures(d.druck);
    ASSERT_EQ(z.abschnitte.size(), 1u);
    EXPECT_EQ(z.abschnitte[0].ueberschreitungen, 2);
    EXPECT_EQ(z.abschnitte[0].beruecksichtigt, 2);
    EXPECT_EQ(z.abschnitte[0].bereiche, 1);
}

// The points' table gives each selected point its own remark, where the selection is a stretch
// of the run's points and where it is not (a station outside the range between).
TEST(AuswertungsCsv, EachPointRowCarriesItsOwnRemark)
{
    struct Case {
        const char* what;
        std::vector<int> stations;
        int von, bis;
        std::vector<std::pair<size_t, std::string>> remarks;   // by point index
        std::vector<std::string> cells;                        // the remark cell of each row
    };
    // In the first case the selection starts at point 1, so the remark of point 0 must drop out
    // and not move to the first row. In the second, station 90 lies outside 0 to 40 and splits the
    // selection into points 0, 1, 3, 4 and 5; counting on from the first point would put "X" in
    // the third row.
    const Case cases[] = {
        {"stretch", {0, 10, 20, 30, 40}, 10, 40, {{0, "vorher"}, {1, "B"}, {4, "E"}}, {"B", "", "", "E"}},
        {"not a stretch", {0, 10, 90, 20, 30, 40}, 0, 40, {{0, "A"}, {2, "X"}, {3, ""}, {5, "E"}},
         {"A", "", "", "", "E"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMessFahrtDaten run;
        for (int st : c.stations) {
            MESSUNG m;
            m.station = st;
            run.messungen.push_back(m);
        }
        // Remarks are set by index into the run's points, not into the selection. Text and flag
        // are set separately, so point 3 of the second case is flagged with an empty remark.
        for (const auto& [i, text] : c.remarks) {
            run.SetKommentar(i, text);
            run.SetHatKommentar(i, true);
        }
        run.SetRange(c.von, c.bis);
        const Tabelle t = Lies(CAuswertungsCsv().Points(run), ';');
        ASSERT_EQ(t.size(), c.cells.size() + 1);
        for (size_t r = 0; r < c.cells.size(); ++r) EXPECT_EQ(t[r + 1].back(), c.cells[r]) << r;
    }
}

TEST(AuswertungsCsv, DialogRowsAsTabSeparatedText)
{
    evalprint::Modell d(0, 3000);
    d.Abschnitt(0);
    // Width 3.5, factors 2 and 0.5 and a sum of 4 squared give the second section's deduction: 16
    // x 3.5 x 2 x 0.5 = 56.00.
    d.Abschnitt(evalprint::AbschnittDaten{1000, 350, 30, "2", "0.5"});
    d.Add(500, 3, true, 50.0, "zwei{{CRLF}}Zeilen");
    d.Add(1500, 4);
    d.Bereich(1200, 1300, "Br\xFC" "cke");
    CAuswertungsDialogModell m;
    m.Build(d.verwaltung, d.bereiche);
    ASSERT_EQ(m.Count(), 5);   // E S R E S

    const CAuswertungsCsv tab(CAuswertungsCsv::Art::Tabulator);
    // An empty list of row indices stands for the whole dialog.
    const std::string alle = tab.DialogRows(m, d.verwaltung, {});
    EXPECT_NE(alle.rfind("Nr.\tStation [km]\t", 0), std::string::npos) << "no byte-order mark on the clipboard";
    const Tabelle t = Lies(alle, '\t');
    // The head and the five dialog rows; unlike the exceedance export, the copy has no route row
    // but does list the excluded range.
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[0], CAuswertungsCsv::ExceedanceColumns());
    EXPECT_EQ(t[1], (std::vector<std::string>{"1", "0,0500", "3,0", "3", "9", "ja", "50,0", "zwei\nZeilen", "1", "",
                                              "", ""}));
    EXPECT_EQ(t[2], (std::vector<std::string>{"", "", "", "", "", "", "", "", "1", "9", "101,25", "EUR"}));
    EXPECT_EQ(t[3][1], "0,1200 - 0,1300");
    EXPECT_EQ(t[3][7], "Br\xC3\xBC" "cke");
    EXPECT_EQ(t[5], (std::vector<std::string>{"", "", "", "", "", "", "", "", "2", "16", "56,00", "EUR"}));

    // Index 3 counts dialog rows from zero, sums and ranges included, so it is the second
    // exceedance. It keeps its number and its section although the rows before it are not copied.
    const Tabelle eine = Lies(tab.DialogRows(m, d.verwaltung, {3}), '\t');
    ASSERT_EQ(eine.size(), 2u);
    EXPECT_EQ(eine[1][0], "2");
    EXPECT_EQ(eine[1][8], "2");
}

TEST(AuswertungsCsv, SameNumbersAsPrintoutAndDialogOnEveryExample)
{
    // Counts the exceedances compared, so that the test cannot pass with nothing but refused or
    // empty examples.
    int mitZeilen = 0;
    for (const std::string& name : Examples()) {
        SCOPED_TRACE(name);
        CNivoraDoc doc;
        if (!doc.OnOpenDocument((fs::path(NIVORA_EXAMPLES) / name).string())) continue;   // refused formats
        // The lines are sorted before the pages are built from them, and the export then reads
        // those pages; the comparison below relies on both having the same order.
        doc.ueberschreitungen.SortExceedances();
        doc.auswertungsDruck.BuildPages(doc.ueberschreitungen.EvaluationLines());
        const Tabelle t = Lies(CAuswertungsCsv().Exceedances(doc.auswertungsDruck, doc.ueberschreitungen), ';');
        const Tabelle s = Lies(CAuswertungsCsv().Sections(doc.auswertungsDruck, doc.ueberschreitungen), ';');
        CAuswertungsDialogModell dlg;
        dlg.Build(doc.ueberschreitungen, doc.bereicheOhneErkennung);

        // The printout, line by line: rows in order, and every section's sum and deduction.
        size_t row = 1, sec = 1;
        // Keeps the last form line parsed, because the totals of the whole route are read from it
        // after the loop.
        MapSeite letzte;
        for (const std::string& z : doc.auswertungsDruck.zeilen) {
            if (z == "ENDE") break;
            if (StartsWith(z, "FF ")) {
                letzte.Parse(z);
                // Other form lines are parsed for their values but have no row of their own in the
                // export.
                if (!StartsWith(z, "FF ABSCH_ENDE")) continue;
                ASSERT_LT(row, t.size());
                EXPECT_EQ(t[row][0], "");
                EXPECT_EQ(t[row][9], letzte.Get("SUMMEPQ"));
                EXPECT_EQ(t[row][10], Komma(letzte.Get("ABZUG")));
                ASSERT_LT(sec, s.size());
                EXPECT_EQ(s[sec][10], letzte.Get("SUMMEPQ"));
                EXPECT_EQ(s[sec][11], Komma(letzte.Get("ABZUG")));
                // VON is in decimetres; dividing by 10000 gives kilometres, written with four
                // decimals.
                EXPECT_EQ(s[sec][1], Komma(FormatFixed(Atoi(letzte.Get("VON")) / 10000.0, 4)));
                ++row;
                ++sec;
                continue;
            }
            // Excluded ranges appear in the printout but have no row in this export, so row must
            // not advance.
            if (z.find("{{BOK}}") != std::string::npos) continue;
            ASSERT_LT(row, t.size());
            EXPECT_EQ(t[row][0], evalprint::RowField(z, 1, 2));
            EXPECT_EQ(t[row][1], Komma(FormatFixed(Atoi(evalprint::RowField(z, 0, 0)) / 10000.0, 4)));
            EXPECT_EQ(t[row][3], evalprint::RowField(z, 0, 1));
            EXPECT_EQ(t[row][4], evalprint::RowField(z, 0, 2));
            // The line that ends a section comes after its exceedances, so sec still holds the
            // number of the section they belong to.
            EXPECT_EQ(t[row][8], std::to_string(sec));
            ++row;
            ++mitZeilen;
        }
        ASSERT_EQ(t.size(), row + 1) << "one route row at the end";
        EXPECT_EQ(t[row][9], letzte.Get("SUMMEPQGES"));
        EXPECT_EQ(t[row][10], Komma(letzte.Get("ABZUGGES")));
        // sec started at 1 for the head, so it now equals the head plus one row for each section
        // end seen.
        EXPECT_EQ(s.size(), sec);

        // The dialog: each exceedance row as the list shows it, each sum row's numbers.
        std::map<std::string, const std::vector<std::string>*> nachNummer;
        for (size_t r = 1; r < t.size(); ++r)
            if (!t[r][0].empty()) nachNummer[t[r][0]] = &t[r];
        std::vector<std::pair<std::string, std::string>> dialogSummen, csvSummen;
        for (int r = 0; r < dlg.Count(); ++r) {
            const AUSWERTUNGSZEILE& z = dlg.zeilen[static_cast<size_t>(r)];
            if (z.IstSumme()) {
                // The dialog holds its sums as one text, so the sum of squares is cut out after
                // its label and the deduction after "]: ". A text without that second mark gives
                // an empty deduction.
                const size_t p = z.summe.find("Summe p\xB2 = ");
                const size_t a = z.summe.find("]: ");
                dialogSummen.emplace_back(std::to_string(Atoi(z.summe.substr(p + std::string("Summe p\xB2 = ").size()))),
                                          a == std::string::npos ? "" : Komma(z.summe.substr(a + 3)));
                continue;
            }
            // Ranges have no counterpart in the export, and rows whose number it does not hold are
            // passed over.
            if (!z.bereichIndex.empty() || !nachNummer.count(z.nummer)) continue;
            const std::vector<std::string>& c = *nachNummer[z.nummer];
            std::string bemerkung = z.bemerkung;
            // The dialog still has the raw marker and Windows-1252 bytes; both are converted here
            // the way the export does it before the remarks are compared.
            ReplaceText(bemerkung, "{{CRLF}}", "\n");
            EXPECT_EQ(c[1], Komma(FormatFixed(Atoi(z.stationKey) / 10000.0, 4)));
            EXPECT_EQ(c[2], Komma(z.messwert));
            EXPECT_EQ(c[3], z.p);
            EXPECT_EQ(c[4], z.pQuadrat);
            EXPECT_EQ(c[5], z.beruecksichtigt == "1" ? "ja" : "nein");
            EXPECT_EQ(c[7], platform::FromCp1252(bemerkung));
        }
        // Sections with rows have a sum row in the dialog too.
        for (size_t r = 1; r + 1 < t.size(); ++r)
            if (t[r][0].empty() && r > 1 && !t[r - 1][0].empty()) csvSummen.emplace_back(t[r][9], t[r][10]);
        // The loop above takes a section row just where a numbered row stands directly before it,
        // and stops short of the route row. Comparing the lists as a whole also catches a missing
        // or swapped sum.
        EXPECT_EQ(csvSummen, dialogSummen);
    }
    EXPECT_GT(mitZeilen, 5) << "the examples hold exceedances";
}
