// What nivora-cli writes, when writing goes wrong or should not happen: a write cut short,
// an output that is one of the inputs, a printable rectangle off the sheet, a printout of
// thousands of pages.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "CliRun.h"
#include "PseudoTerminal.h"

using namespace clitest;
namespace fs = std::filesystem;

namespace {

// A run of three points, the last 1000 km on: thousands of diagram pages at 1 : 400.
std::string WeiterLauf(const Ordner& dir)
{
    // The temporary ofstream closes at the end of its statement, so the file is complete on disk
    // before the path goes back to a caller. Binary mode keeps the CRLF line ends as written.
    const std::string path = dir / "weit.txt";
    std::ofstream(path, std::ios::binary) << "14.05.2024 09:32:10\r\nMessstelle: Test\r\n"
                                             "Position;Abweichung;Breite;Bemerkung\r\n"
                                             "0.0;0.4;3.50;0;\r\n0.1;0.2;3.50;0;\r\n1000000.0;0.5;3.50;0;\r\n";
    return path;
}

}  // namespace

TEST(ToolsOutput, AWriteCutShortFailsAndLeavesNoFile)
{
    // The inputs come from outside this folder, so whatever turns up in it was put there by the
    // command under test. The check for an empty folder relies on that.
    Ordner dir("voll");
    const std::string f7 = Quote(Example("f7-lindenallee.txt"));
    struct Case {
        std::string args;
        std::string grund;
    } cases[] = {
        {"render " + f7 + " --kind diagram --out " + Quote(dir / "d.pdf"), "kann nicht geschrieben werden (File too large)"},
        {"render " + f7 + " --kind evaluation --out " + Quote(dir / "e.svg"), "kann nicht geschrieben werden (File too large)"},
        {"render " + f7 + " --kind diagram --out " + Quote(dir / "d.png"), "kann nicht geschrieben werden (File too large)"},
        {"export " + f7 + " --what points --out " + Quote(dir / "p.csv"), "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // A file-size limit of 20 KB (ulimit counts 512-byte blocks here) in the child only.
        Result r = RunShell("ulimit -f 40; " + Cli() + " " + c.args);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(c.grund), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("wrote"), std::string::npos) << r.err;
        EXPECT_TRUE(Names(dir.path()).empty()) << "neither the file nor its temporary file stays";
    }
    // Without the limit the same commands write their files.
    for (const Case& c : cases) {
        // Success here shows that the failures above came from the size limit and not from a bad
        // argument or input.
        Result r = RunCli(c.args);
        EXPECT_EQ(r.status, 0) << c.args << "\n" << r.err;
    }
    // PDF and CSV keep the name given, while SVG and PNG get one file per page with the page
    // number before the extension. Comparing the whole set also catches a leftover temporary file.
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"d.pdf", "e-1.svg", "e-2.svg", "e-3.svg", "e-4.svg",
                                                         "d-1.png", "d-2.png", "p.csv"}));
}

TEST(ToolsOutput, AnOutputThatIsOneOfTheInputsIsRefused)
{
    Ordner dir("eingabe");
    // Work on copies: if a refusal failed, the command would overwrite its input, and the examples
    // must survive that.
    for (const char* name : {"f7-lindenallee.txt", "f7-lindenallee.txt.zi4", "f7-lindenallee-2023.txt"})
        fs::copy_file(Example(name), dir / name);
    const std::string mess = dir / "f7-lindenallee.txt";
    // Other names for the same files: a link, a hard link, a link to the comparison run.
    fs::create_symlink(mess, dir / "m.pdf");
    fs::create_hard_link(dir / "f7-lindenallee.txt.zi4", dir / "z.pdf");
    // The link sits at v-1.svg although the command below names v.svg. The clash arises only in
    // the name derived for page 1, so comparing the --out argument alone would miss it.
    fs::create_symlink(dir / "f7-lindenallee-2023.txt", dir / "v-1.svg");
    fs::create_symlink(mess, dir / "m.csv");
    std::map<std::string, std::string> vorher;
    for (const char* name : {"f7-lindenallee.txt", "f7-lindenallee.txt.zi4", "f7-lindenallee-2023.txt"})
        vorher[name] = Bytes(dir / name);

    // The report case cuts the four characters of ".txt" off the path and puts them back, which
    // gives the path of the measurement itself. Taken together the six commands reach the inputs
    // by symbolic link, hard link, derived page name and plain path.
    for (const std::string& args :
         {"render " + Quote(mess) + " --kind diagram --out " + Quote(dir / "m.pdf"),
          "render " + Quote(mess) + " --kind evaluation --out " + Quote(dir / "z.pdf"),
          "render " + Quote(mess) + " --kind diagram --out " + Quote(dir / "v.svg"),
          "render " + Quote(mess) + " --kind report --out " + Quote(mess.substr(0, mess.size() - 4) + ".txt"),
          "export " + Quote(mess) + " --what exceedances --out " + Quote(dir / "m.csv"),
          "export " + Quote(mess) + " --what points --out " + Quote(mess)}) {
        SCOPED_TRACE(args);
        Result r = RunCli(args);
        EXPECT_NE(r.status, 0) << r.err;
        EXPECT_FALSE(r.err.empty());
    }
    for (const auto& [name, bytes] : vorher) EXPECT_EQ(Bytes(dir / name), bytes) << name;
    // Renaming a finished file over the link would leave the measurement's bytes intact but turn
    // m.pdf into a regular file. The byte comparison cannot see that, so the link itself is
    // checked.
    EXPECT_TRUE(fs::is_symlink(dir / "m.pdf"));
    // Page 2 clashes with no input. Its absence shows that the clash on page 1 stops the whole
    // output and not just that one file.
    EXPECT_FALSE(fs::exists(dir / "v-2.svg"));

    Result r = RunCli("render " + Quote(mess) + " --kind diagram --out " + Quote(dir / "m.pdf"));
    EXPECT_NE(r.err.find("ist eine der gelesenen Dateien"), std::string::npos) << r.err;
}

TEST(ToolsOutput, PrintableRectangleMustLieOnTheSheet)
{
    const std::string f7 = Quote(Example("f7-lindenallee.txt"));
    // The rectangle is left, top, right, bottom in hundredths of a millimetre, measured from the
    // bottom edge, so top is the larger number: 0,21000,29700,0 is a full A4 landscape sheet of
    // 297 x 210 mm. The rows near the 32-bit limits matter because 21000 - (-2147483648) does not
    // fit an int, while 2147483647 - 2147483000 = 647 looks like a harmless width although both
    // edges lie far off the sheet.
    struct Case {
        const char* kind;
        const char* rect;
        int status;
    } cases[] = {
        {"diagram", "500,20500,29200,500", 0},
        {"evaluation", "0,29700,21000,0", 0},
        {"diagram", "0,29700,21000,0", 2},           // the portrait sheet is taller than landscape
        {"report", "0,21000,29700,0", 2},            // report pages are both: must fit the narrower width
        {"report", "0,21000,21000,0", 0},
        {"diagram", "0,2147483647,29700,0", 2},
        {"evaluation", "-2147483648,29700,21000,0", 2},
        {"diagram", "2147483000,21000,2147483647,0", 2},
        {"diagram", "100,100,100,0", 2},             // no width
        {"diagram", "0,0,29700,21000", 2},           // top below bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.rect);
        // No --out is given, so the log is the only output and goes to /dev/null; stderr stays
        // available for the checks.
        Result r = RunCli("render " + f7 + " --kind " + c.kind + " --log --printable " + c.rect + " >/dev/null");
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status == 2) { EXPECT_NE(r.err.find("--printable"), std::string::npos) << r.err; }
    }
}

TEST(ToolsOutput, PrintoutsOfThousandsOfPagesAreRefusedUnlessNarrowedOrAllowed)
{
    Ordner dir("lang");
    const std::string weit = Quote(WeiterLauf(dir));
    const std::string f7 = Quote(Example("f7-lindenallee.txt"));   // 2 diagram pages
    // The f7 rows pin the limit for a diagram of two pages: a maximum of 1 refuses it, a maximum
    // of 2 lets it through, and a maximum of 1 passes again once --pages 2 leaves one page. The
    // limit thus counts the pages selected, not those of the whole document.
    struct Case {
        std::string args;
        int status;
        int pages;   // in the PDF; 0 none
    } cases[] = {
        {"render " + weit + " --kind diagram", 1, 0},
        {"render " + weit + " --kind report", 1, 0},
        {"render " + weit + " --kind diagram --pages 2-3", 0, 2},
        {"render " + f7 + " --kind diagram --max-pages 1", 1, 0},
        {"render " + f7 + " --kind diagram --max-pages 2", 0, 2},
        {"render " + f7 + " --kind diagram --max-pages 1 --pages 2", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string out = dir / "out.pdf";
        // The cases share one name, so a file left by an earlier case would make the existence
        // check below meaningless.
        fs::remove(out);
        Result r = RunCli(c.args + " --out " + Quote(out));
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status == 1) {
            EXPECT_NE(r.err.find("--max-pages"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("more than"), std::string::npos) << r.err;
        }
        EXPECT_EQ(fs::exists(out), c.pages > 0);
        if (c.pages) {
            FILE* p = popen(("pdfinfo " + Quote(out) + " | grep Pages:").c_str(), "r");
            // The buffer is zeroed and one byte is held back from fread, so the text stays
            // terminated. Skipping the six characters of "Pages:" leaves blanks and the number,
            // and stoi ignores the blanks.
            char buf[256] = {};
            ASSERT_TRUE(p);
            std::fread(buf, 1, sizeof buf - 1, p);
            pclose(p);
            EXPECT_EQ(std::stoi(std::string(buf).substr(6)), c.pages);
        }
    }
    // The last case succeeds, so its out.pdf remains beside the input. Any further name would be a
    // leftover of one of the runs.
    EXPECT_EQ(Names(dir.path()), (std::set<std::string>{"weit.txt", "out.pdf"}));
}

TEST(ToolsOutput, ALongPrintoutOnATerminalShowsHowFarItIs)
{
    if (const std::string why = NoPseudoTerminal(); !why.empty()) GTEST_SKIP() << why;
    Ordner dir("fortschritt");
    const std::string weit = Quote(WeiterLauf(dir));
    // script runs the command on a pseudo terminal and copies what appears there to the pipe;
    // /dev/null takes its typescript. Two shells read the command, the one of popen and the one
    // script starts, hence a quoted path inside a quoted command. The maximum equals the 3000
    // pages asked for, which is still allowed.
    FILE* p = popen(("script -qec " + Quote(Cli() + " render " + weit + " --kind diagram --pages 1-3000 --max-pages 3000 --out " +
                                            Quote(dir / "lang.pdf")) +
                     " /dev/null 2>&1")
                        .c_str(),
                    "r");
    ASSERT_TRUE(p);
    std::string tty;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) tty.append(buf, n);
    // The pipe has been read to its end by now. Closing it earlier could cut the command off while
    // it still writes.
    pclose(p);
    // The line shows once a printout has run half a second: 3,000 pages take several.
    EXPECT_NE(tty.find(" of 3000, "), std::string::npos) << tty;
}

TEST(ToolsOutput, AnInterruptedRenderLeavesNoFile)
{
    Ordner dir("abbruch");
    const std::string weit = Quote(WeiterLauf(dir));
    // This is already quoted. Appending /d.pdf outside the quotes still gives one word, because
    // the shell joins adjacent parts.
    const std::string out = Quote(dir / "out");
    // Stopped while its temporary file is being written: one file, and a batch of two.
    for (const std::string& args : {"render " + weit + " --kind diagram --max-pages 5000 --out " + out + "/d.pdf",
                                    "render " + weit + " " + weit + " --kind diagram --max-pages 5000 --out " + out}) {
        SCOPED_TRACE(args);
        fs::create_directories(dir / "out");
        // The loop waits up to 100 * 0.1 = 10 seconds for a name ending in .tmp, so the signal
        // arrives during writing and not before it. wait then yields the exit status of the
        // render, which echo prints ahead of the folder listing. A render that finished before the
        // signal would print 0 and fail the comparison.
        Result r = RunShell(Cli() + " " + args + " & pid=$!; for i in $(seq 100); do "
                            "ls -a " + out + " | grep -q '\\.tmp$' && break; sleep 0.1; done; "
                            "kill -TERM $pid; wait $pid; echo $?; "
                            // the workers of a batch end a moment after it
                            "for i in $(seq 50); do [ -z \"$(ls -A " + out + ")\" ] && break; sleep 0.1; done; "
                            "ls -a " + out);
        EXPECT_EQ(r.out, "143\n.\n..\n") << r.err;   // 128 + SIGTERM, and nothing in the folder
        fs::remove_all(dir / "out");
    }
}
