// nivora-cli render with several files: one folder of outputs, distinct names, failures
// listed at the end, the report PDF, and the progress line on a terminal only.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "CliRun.h"
#include "PseudoTerminal.h"

using namespace clitest;
namespace fs = std::filesystem;

namespace {



// Runs the command through the shell and collects its standard output to the end. The exit status
// is dropped: a command that cannot run gives an empty string, which the caller's comparison then
// shows.
std::string Ausgabe(const std::string& cmd)
{
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Page sizes in order ("595 x 842" portrait, "842 x 595" landscape).
std::vector<std::string> PageSizes(const std::string& pdf)
{
    std::vector<std::string> sizes;
    std::istringstream lines(Ausgabe("pdfinfo -f 1 -l 9999 " + Quote(pdf) + " 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
        const size_t p = line.find(" size: ");
        // Both tests are needed: "File size:" has the word but not the start, "Pages:" the start
        // but not the word.
        if (line.rfind("Page", 0) != 0 || p == std::string::npos) continue;
        const size_t from = line.find_first_not_of(' ', p + 6);
        // Nine characters hold two three-digit sides: "Page 1 size: 595 x 842 pts" gives "595 x
        // 842", without the unit.
        sizes.push_back(line.substr(from, 9));
    }
    return sizes;
}

// The expected page count comes from the program's own summary, not from a number in the test, so
// the comparison follows the example file. A kind other than "diagram" counts the evaluation
// pages.
long long Pages(const std::string& file, const char* kind)
{
    Json d = Inspect(Quote(Example(file)) + " --summary");
    return std::string(kind) == "diagram" ? d["layout"]["seitenAnzahl"].Int()
                                          : d["auswertungsDruck"]["seitenAnzahl"].Int();
}

void Copy(const std::string& example, const fs::path& to)
{
    fs::create_directories(to.parent_path());
    fs::copy_file(Example(example), to, fs::copy_options::overwrite_existing);
}

}  // namespace

TEST(ToolsBatch, GoodFilesAreWrittenBadOnesListedWithTheirReason)
{
    Ordner in("eingang"), out("ausgang");
    // Two measurements of the same name in different folders, each with its processing state.
    Copy("f7-lindenallee.txt", in / "a/strasse.txt");
    Copy("f7-lindenallee.txt.zi4", in / "a/strasse.txt.zi4");
    Copy("f3-birkenweg.txt", in / "b/strasse.txt");
    Copy("f1002-imexport001-weidenweg.exp", in / "abgelehnt.exp");   // a format that is refused
    fs::create_directories(in / "ordner.txt");
    // Five names and one blank line: two good files and three that fail. Were the blank line taken
    // as a failing name, the count would be 4; were the CR kept, b/strasse.txt would not be found.
    const std::string liste = (in / "a/strasse.txt") + "\n" + (in / "fehlt.txt") + "\n\n" +
                              (in / "b/strasse.txt") + "\r\n" + (in / "abgelehnt.exp") + "\n" +
                              (in / "ordner.txt") + "\n";
    {
        // The unnamed stream is closed at the end of this statement, so the list is written out
        // before the shell reads it.
        std::ofstream(in / "liste.txt") << liste;
    }

    Result r = RunShell(Cli() + " render - --out " + Quote(out.str()) + " --jobs 3 < " +
                        Quote((in / "liste.txt")));
    EXPECT_EQ(r.status, 1) << r.err;
    // The second strasse.txt takes the "-2" by its place in the list. With three jobs it may
    // finish first, and the page counts below check that the names still belong to the right
    // inputs.
    EXPECT_EQ(Names(fs::path(out.str())),
              (std::set<std::string>{"strasse-diagramm.pdf", "strasse-auswertung.pdf", "strasse-2-diagramm.pdf",
                                     "strasse-2-auswertung.pdf"}))
        << "no temporary or half file is left";
    // Each output is the one of its own input.
    EXPECT_EQ(PageSizes(out / "strasse-diagramm.pdf").size(), static_cast<size_t>(Pages("f7-lindenallee.txt", "diagram")));
    EXPECT_EQ(PageSizes(out / "strasse-auswertung.pdf").size(),
              static_cast<size_t>(Pages("f7-lindenallee.txt", "evaluation")));
    EXPECT_EQ(PageSizes(out / "strasse-2-diagramm.pdf").size(), static_cast<size_t>(Pages("f3-birkenweg.txt", "diagram")));

    struct Fehler {
        std::string file;
        std::string grund;
    } fehler[] = {
        {(in / "fehlt.txt"), "no such file"},
        {(in / "abgelehnt.exp"), "Unerwartetes Dateiformat."},
        {(in / "ordner.txt"), "is a directory"},
    };
    EXPECT_NE(r.err.find("3 files failed:"), std::string::npos) << r.err;
    // Starting at the list keeps text before it from satisfying the checks, and lets the last one
    // look for good files in the list alone.
    const std::string liste2 = r.err.substr(r.err.find("failed:"));
    for (const Fehler& f : fehler) {
        const size_t at = liste2.find("  " + f.file + ": ");
        ASSERT_NE(at, std::string::npos) << f.file << "\n" << r.err;
        const std::string zeile = liste2.substr(at, liste2.find('\n', at) - at);
        EXPECT_NE(zeile.find(f.grund), std::string::npos) << zeile;
        // The entry starts with two blanks and the path, so the search begins just behind them and
        // finds only a second mention.
        EXPECT_EQ(zeile.find(f.file, 2 + f.file.size()), std::string::npos) << "the file is named once: " << zeile;
        EXPECT_EQ(zeile.find("QStandardPaths"), std::string::npos) << zeile;
    }
    EXPECT_EQ(liste2.find("strasse.txt"), std::string::npos) << "good files are not listed";

    // All good: exit 0.
    Result ok = RunCli("render " + Quote((in / "a/strasse.txt")) + " " +
                       Quote((in / "b/strasse.txt")) + " --kind evaluation --quiet --out " +
                       Quote((out / "neu")));
    EXPECT_EQ(ok.status, 0) << ok.err;
    EXPECT_EQ(Names(out / "neu"), (std::set<std::string>{"strasse-auswertung.pdf", "strasse-2-auswertung.pdf"}));
    EXPECT_EQ(ok.err.find("files rendered"), std::string::npos) << "--quiet prints no summary:\n" << ok.err;
}

TEST(ToolsBatch, ReportIsEvaluationPagesThenDiagramPagesWithTheirOwnEnclosureNumbers)
{
    Ordner out("bericht");
    const long long auswertung = Pages("f7-lindenallee.txt", "evaluation");
    const long long diagramm = Pages("f7-lindenallee.txt", "diagram");
    ASSERT_GE(auswertung, 2);
    ASSERT_GE(diagramm, 2);

    // In a folder, and as one file.
    Result batch = RunCli("render " + Quote(Example("f7-lindenallee.txt")) + " " + Quote(Example("f3-birkenweg.txt")) +
                          " --kind report --out " + Quote(out.str()));
    ASSERT_EQ(batch.status, 0) << batch.err;
    const std::string pdf = out / "f7-lindenallee-bericht.pdf";
    // The orientation of the paper tells the parts apart: 3 evaluation and 2 diagram pages would
    // give three portrait sizes, then two landscape ones.
    std::vector<std::string> want(static_cast<size_t>(auswertung), "595 x 842");
    want.insert(want.end(), static_cast<size_t>(diagramm), "842 x 595");
    EXPECT_EQ(PageSizes(pdf), want);
    EXPECT_TRUE(fs::exists(out / "f3-birkenweg-bericht.pdf"));

    Result single = RunCli("render " + Quote(Example("f7-lindenallee.txt")) + " --kind report --log");
    ASSERT_EQ(single.status, 0) << single.err;
    std::vector<long long> pages;
    std::vector<std::string> anlagen;   // the diagram pages' enclosure labels
    std::istringstream lines(single.out);
    for (std::string line; std::getline(lines, line);) {
        Json op = ParseJson(line);
        if (op["op"].s == "page") pages.push_back(op["number"].Int());
        // Labels are gathered from the whole report, so one on an evaluation page would also break
        // the comparison below.
        if ((op["op"].s == "text" || op["op"].s == "textrect") && op["text"].s.rfind("Anlage ", 0) == 0)
            anlagen.push_back(op["text"].s);
    }
    std::vector<long long> wantPages;
    // Each part counts from 1 again: 3 and 2 pages would give 1, 2, 3, 1, 2.
    for (long long p = 1; p <= auswertung; ++p) wantPages.push_back(p);
    for (long long p = 1; p <= diagramm; ++p) wantPages.push_back(p);
    EXPECT_EQ(pages, wantPages);
    // The diagram pages keep "Anlage 4.1", "Anlage 4.2", ... as in a diagram printout of their own.
    std::vector<std::string> wantAnlagen;
    for (long long p = 1; p <= diagramm; ++p) wantAnlagen.push_back("Anlage 4." + std::to_string(p));
    EXPECT_EQ(anlagen, wantAnlagen);
}

TEST(ToolsBatch, ProgressLineOnATerminalOnly)
{
    if (const std::string why = NoPseudoTerminal(); !why.empty()) GTEST_SKIP() << why;
    Ordner out("fortschritt");
    const std::string files = Quote(Example("f7-lindenallee.txt")) + " " + Quote(Example("f3-birkenweg.txt"));
    // The whole command is quoted a second time because script hands it to a shell of its own; the
    // inner quotes then protect the file names. The session's record goes to /dev/null, as its
    // output is already read through the pipe.
    auto onTerminal = [&](const std::string& extra) {
        // script gives the program a terminal for stdin, stdout and stderr.
        return Ausgabe("script -qec " + Quote(Cli() + " render " + files + " --out " + Quote(out.str()) + extra) +
                   " /dev/null 2>&1");
    };
    const std::string tty = onTerminal("");
    EXPECT_NE(tty.find("2/2 files"), std::string::npos) << tty;
    EXPECT_NE(tty.find(" pages, "), std::string::npos) << tty;
    EXPECT_EQ(onTerminal(" --quiet").find(" files, "), std::string::npos);
    Result pipe = RunCli("render " + files + " --out " + Quote(out.str()));
    EXPECT_EQ(pipe.status, 0) << pipe.err;
    // The summary that a pipe does get reads "files rendered", with no comma, so this pattern
    // catches the progress line and not the summary.
    EXPECT_EQ(pipe.err.find(" files, "), std::string::npos) << "no progress when stderr is no terminal:\n" << pipe.err;
    EXPECT_NE(pipe.err.find("2 of 2 files rendered"), std::string::npos) << pipe.err;
}

TEST(ToolsBatch, WrongUsageOfSeveralFiles)
{
    const std::string two = Quote(Example("f7-lindenallee.txt")) + " " + Quote(Example("f3-birkenweg.txt"));
    // The first command lacks --out; the others have it and add one option that does not go with
    // several files or, for --jobs 0, is out of range. Status 2 marks wrong usage, where a file
    // that fails gives 1.
    for (const std::string& args : {two + " --kind diagram", two + " --out /tmp/x --log", two + " --out /tmp/x --pages 1-2",
                                    two + " --out /tmp/x --jobs 0"}) {
        SCOPED_TRACE(args);
        Result r = RunCli("render " + args);
        EXPECT_EQ(r.status, 2);
        EXPECT_FALSE(r.err.empty());
    }
}
