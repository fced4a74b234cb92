// The evaluation dialog's Ctrl+C copy (tab-separated rows) gives formula-like remarks as text
// cells, read back by Python's csv module as a spreadsheet would paste them (where Python is:
// not under Windows' test runner).

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "evaluation/AuswertungsCsv.h"
#include "evaluation/AuswertungsDialogModell.h"
#include "AuswertungsDruckModell.h"

#ifndef _WIN32
namespace {

// The cells of one column of a tab-separated text, as Python's csv module reads them: one JSON
// string per line.
std::string ColumnByPython(const std::string& text, int column)
{
    const std::string file =
        ::testing::TempDir() + "nivora-copy-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".tsv";
    std::ofstream(file, std::ios::binary) << text;
    const std::string cmd = "python3 -c 'import csv, json, sys\n"
                            "for row in list(csv.reader(open(sys.argv[1], newline=\"\", encoding=\"utf-8\"), delimiter=\"\\t\"))[1:]:\n"
                            "    print(json.dumps(row[" + std::to_string(column) + "]))' " + file;
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        EXPECT_EQ(pclose(p), 0);
    }
    std::remove(file.c_str());
    return out;
}

}  // namespace

TEST(AuswertungsCsvFormulas, TheDialogCopyGivesFormulaLikeRemarksAsText)
{
    evalprint::Modell d(0, 3000);
    d.Abschnitt(evalprint::AbschnittDaten{0, 350, 40, "1.25", "2,5"});
    d.Add(100, 3, true, 45.0, "=HYPERLINK(\"http://x/?\"&A1)");
    d.Add(200, 2, true, 45.0, "+1+2");
    d.Add(300, 2, true, 45.0, "-3+4");
    d.Add(400, 2, true, 45.0, "@SUM(1;2)");
    d.Add(500, 2, true, 45.0, "\tTab");
    d.Add(600, 2, true, 45.0, "\rCR");
    d.Bereich(620, 650, "=B2");
    d.Add(700, 2, true, 45.0, "Riss = 3 mm");
    CAuswertungsDialogModell m;
    m.Build(d.verwaltung, d.bereiche);
    const std::string text = CAuswertungsCsv(CAuswertungsCsv::Art::Tabulator).DialogRows(m, d.verwaltung, {});
    EXPECT_EQ(ColumnByPython(text, 7),
              "\"'=HYPERLINK(\\\"http://x/?\\\"&A1)\"\n\"'+1+2\"\n\"'-3+4\"\n\"'@SUM(1;2)\"\n\"'\\tTab\"\n\"'\\rCR\"\n"
              "\"'=B2\"\n\"Riss = 3 mm\"\n\"\"\n");
    // Numbers are left as they are.
    EXPECT_EQ(ColumnByPython(text, 2), "\"3,0\"\n\"2,0\"\n\"2,0\"\n\"2,0\"\n\"2,0\"\n\"2,0\"\n\"\"\n\"2,0\"\n\"\"\n");
}
#endif

TEST(AuswertungsCsvFormulas, OnlyALeadingFormulaSignIsNeutralised)
{
    const struct {
        const char* text;
        const char* cell;
    } cases[] = {
        {"=1+1", "'=1+1"}, {"+1", "'+1"}, {"-1", "'-1"}, {"@A1", "'@A1"}, {"\tx", "'\tx"}, {"\rx", "'\rx"},
        {"", ""}, {"a=1", "a=1"}, {" =1", " =1"}, {"'=1", "'=1"}, {"\xC3\xA4=1", "\xC3\xA4=1"},
    };
    for (const auto& c : cases) EXPECT_EQ(CAuswertungsCsv::TextCell(c.text), c.cell) << c.text;
}
