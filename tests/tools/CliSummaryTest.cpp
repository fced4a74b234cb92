// nivora-cli summary: one block of text per file with the figures of the evaluation pages.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <vector>

#include "CliRun.h"

using namespace clitest;

namespace {

// Checks the text of the summary command by running the program through RunCli and reading its
// status, output and messages. One test pins the whole block of one example word for word; the
// next takes several examples and looks up figures from the export and inspect commands in the
// summary. The last two cover several files in one call, one of them refused, and wrong arguments.
// Lines and Fields cut the outputs into rows and columns, and Komma brings the export's decimals
// into the form the summary uses for amounts.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The fields of a CSV record written with ";" (no quoted fields in these rows).
std::vector<std::string> Fields(std::string line)
{
    // std::getline cuts at the line feed only, so a record ending in CR LF still carries the CR.
    // Left there it would cling to the last field and hide a trailing ";" from the check below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> f;
    std::istringstream in(line);
    for (std::string x; std::getline(in, x, ';');) f.push_back(x);
    // std::getline yields no empty field after a final separator: "a;b;" gives two fields. The
    // extra one makes it three, so that the column count stays right when the last column is
    // empty.
    if (!line.empty() && line.back() == ';') f.emplace_back();
    return f;
}

// Turns a decimal comma into a point, "78,75" into "78.75". Only amounts of money go through it:
// the summary prints those with a point, but its kilometres with a comma like the export.
std::string Komma(std::string t)
{
    for (char& c : t)
        if (c == ',') c = '.';
    return t;
}

}  // namespace

TEST(ToolsSummary, TheMainExampleReadsAsItsEvaluationPagesPrintIt)
{
    Result r = RunCli("summary " + Quote(Example("f7-lindenallee.txt")));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The figures hang together: 4 + 0 + 3 exceedances make 7, of which 3 + 2 = 5 are counted, 9 +
    // 0 + 2 make 11 mm², and 78.75 + 16.12 make 94.87 EUR. Section 4 is not evaluated and adds
    // nothing.
    EXPECT_EQ(r.out, Example("f7-lindenallee.txt") +
                         "\n"
                         "  format       7, date-line list, five fields\n"
                         "  run          0,0000 - 0,3201 km, 0,3201 km, 3201 points\n"
                         "  evaluated    0,0000 - 0,3201 km, 0,3201 km\n"
                         "  sections     4, 3 evaluated\n"
                         "    1  0,0000 - 0,1200 km, 4 exceedances (3 counted), \u2211 p\u00b2 9 mm\u00b2, deduction 78.75 EUR\n"
                         "    2  0,1200 - 0,2500 km, 0 exceedances, \u2211 p\u00b2 0 mm\u00b2, no deduction, 1 excluded range\n"
                         "    3  0,2500 - 0,2900 km, 3 exceedances (2 counted), \u2211 p\u00b2 2 mm\u00b2, deduction 16.12 EUR\n"
                         "    4  0,2900 - 0,3201 km, not evaluated\n"
                         "  exceedances  7, 5 counted\n"
                         "  total        \u2211 p\u00b2 11 mm\u00b2, \u2211 deductions 94.87 EUR\n"
                         "  printout     4 evaluation pages, 2 diagram pages\n");
}

// Every example: the sections' sums and deductions and the route's totals are those of the CSV
// export (which the evaluation dialog and the printout agree with), the exceedances those the
// document holds, and the page counts those render writes.
TEST(ToolsSummary, FiguresAgreeWithTheExportAndTheRenderedPages)
{
    for (const char* name : {"f7-lindenallee.txt", "f3-birkenweg.txt", "f5-tannbach.dat", "f1001-pm01bs01-nordheim.txt",
                             "f1002-pm01bs02-weidenweg.pbs"}) {
        SCOPED_TRACE(name);
        const std::string file = Quote(Example(name));
        Result s = RunCli("summary " + file);
        ASSERT_EQ(s.status, 0) << s.err;
        const std::vector<std::string> lines = Lines(s.out);

        Result csv = RunCli("export " + file + " --what sections");
        ASSERT_EQ(csv.status, 0) << csv.err;
        std::vector<std::string> rows = Lines(csv.out);
        // Without the title row, rows[i] and sectionLines[i] speak of the same section.
        rows.erase(rows.begin());   // titles
        std::vector<std::string> sectionLines;
        // Section lines are indented by four spaces, the other figures by two, so this prefix
        // picks out the sections alone.
        for (const std::string& l : lines)
            if (l.rfind("    ", 0) == 0) sectionLines.push_back(l);
        // Has to stop the test on a difference, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(sectionLines.size(), rows.size()) << s.out;
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::vector<std::string> f = Fields(rows[i]);
            // The checks below read up to f[12], so a shorter record must end the test here.
            ASSERT_EQ(f.size(), 13u) << rows[i];
            const std::string& line = sectionLines[i];
            SCOPED_TRACE(line);
            EXPECT_NE(line.find(f[1] + " - " + f[2] + " km"), std::string::npos);
            // A section with "nein" in this column shows neither sum nor deduction in the summary,
            // so the remaining checks are left out for it.
            if (f[9] == "nein") {
                EXPECT_NE(line.find("not evaluated"), std::string::npos);
                continue;
            }
            EXPECT_NE(line.find("\u2211 p\u00b2 " + f[10] + " mm\u00b2"), std::string::npos);
            // An empty amount in the export stands for a section without deduction, which the
            // summary puts in words. Otherwise f[11] is the amount and f[12] its currency, as in
            // "deduction 78.75 EUR".
            if (f[11].empty())
                EXPECT_NE(line.find("no deduction"), std::string::npos);
            else
                EXPECT_NE(line.find("deduction " + Komma(f[11]) + " " + f[12]), std::string::npos);
        }

        Result ex = RunCli("export " + file + " --what exceedances");
        ASSERT_EQ(ex.status, 0) << ex.err;
        const std::vector<std::string> exRows = Lines(ex.out);
        // The totals are in the last row. Sum, deductions and currency are in columns 9, 10 and 11
        // here, one lower than in the sections export.
        const std::vector<std::string> gesamt = Fields(exRows.back());
        ASSERT_EQ(gesamt.at(0), "Gesamt");
        const std::string deductions = gesamt[10].empty() ? "none" : Komma(gesamt[10]) + " " + gesamt[11];
        EXPECT_NE(s.out.find("  total        \u2211 p\u00b2 " + gesamt[9] + " mm\u00b2, \u2211 deductions " + deductions + "\n"),
                  std::string::npos)
            << s.out;
        int exceedances = 0, counted = 0;
        for (const std::string& row : exRows) {
            const std::vector<std::string> f = Fields(row);
            // Only rows with "ja" or "nein" in column 5 are exceedances; other rows fall through.
            // The size check comes first because f[5] must exist.
            if (f.size() > 5 && (f[5] == "ja" || f[5] == "nein")) {
                ++exceedances;
                // The comparison adds 1 for "ja" and 0 for "nein".
                counted += f[5] == "ja";
            }
        }
        EXPECT_NE(s.out.find("  exceedances  " + std::to_string(exceedances) + ", " + std::to_string(counted) +
                             " counted\n"),
                  std::string::npos)
            << s.out;

        Json doc = Inspect(file + " --summary");
        const long long evaluationPages = doc["auswertungsDruck"]["seitenAnzahl"].Int();
        const long long diagramPages = doc["layout"]["seitenAnzahl"].Int();
        // The search text stops before the plural "s", so it fits "1 evaluation page" as well as
        // "4 evaluation pages".
        EXPECT_NE(s.out.find(std::to_string(evaluationPages) + " evaluation page"), std::string::npos) << s.out;
        EXPECT_NE(s.out.find(std::to_string(diagramPages) + " diagram page"), std::string::npos) << s.out;
        EXPECT_NE(s.out.find(std::to_string(doc["messfahrt"]["messungenAnzahl"].Int()) + " point"), std::string::npos)
            << s.out;
    }
}

TEST(ToolsSummary, OneBlockPerFileAndARefusedFileDoesNotStopTheOthers)
{
    const std::string a = Example("f7-lindenallee.txt"), b = Example("f5-tannbach.dat");
    const std::string refused = Example("f1002-imexport001-weidenweg.exp");
    // The refused file stands between the two good ones, so the block for b proves that the run
    // went on after the refusal. The quotes keep the semicolon inside the option's value.
    Result r = RunCli("summary " + Quote(a) + " " + Quote(refused) + " " + Quote(b) + " --kilometrage '1000;0'");
    // One refused file is enough for status 1, even though the other two were summarised.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Unerwartetes Dateiformat."), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(refused + ": not summarised"), std::string::npos) << r.err;
    std::vector<std::string> heads;
    // A block's first line is the file name, the only kind that does not start with a space. The
    // empty lines between blocks are passed over before l[0] is read.
    for (const std::string& l : Lines(r.out))
        if (!l.empty() && l[0] != ' ') heads.push_back(l);
    EXPECT_EQ(heads, (std::vector<std::string>{a, b}));
    EXPECT_NE(r.out.find("\n\n" + b + "\n"), std::string::npos) << "blocks are parted by an empty line";
    // The open options answer the first-load question of the file without a processing state.
    EXPECT_NE(r.out.find("  run          1,0001 - 0,9555 km, 0,0446 km, 90 points\n"), std::string::npos) << r.out;
}

TEST(ToolsSummary, WrongUsageIsRefusedBeforeAnythingIsOpened)
{
    const std::string f = Quote(Example("f7-lindenallee.txt"));
    struct Case {
        std::string args;
        std::string message;
    };
    // Each entry pairs the arguments with a part of the message they must bring. The existing file
    // f in most of them makes sure that the refusal comes from the option and not from the file.
    const std::vector<Case> cases = {
        {"", "FILE missing"},
        {"--strips 2", "FILE missing"},
        {f + " --summary", "unknown option '--summary'"},
        {f + " --kind diagram", "unknown option '--kind'"},
        {f + " --strips 4", "--strips takes 2 or 3"},
        {f + " --lang", "--lang needs a value"},
        {f + " -", "render only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Result r = RunCli("summary " + c.args);
        // Status 2 stands for wrong usage, in contrast to status 1 for a file that cannot be
        // summarised.
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // After "--" a word that looks like an option is a file name.
    Result r = RunCli("summary -- --strips");
    // Status 1 and not 2: the arguments were accepted, and it was the file of that name that
    // failed.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--strips"), std::string::npos) << r.err;
}
