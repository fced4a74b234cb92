// nivora-cli's command line as a user of GNU tools meets it: help on stdout for the program and
// every command, --opt=value, "--", unknown options named, one message prefix whose word says
// whether the command failed, and nothing of Qt's on stderr.

#include <fstream>
#include <sstream>

#include "CliRun.h"

namespace {

using namespace clitest;

// Splits at '\n' the way getline does: a final line break adds no empty element, so "a\nb\n" gives
// two lines and an empty text gives none. Loops over an empty stderr therefore check nothing.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// rfind with start position 0 can match only at index 0, so the search never scans the rest of a
// long help text. An empty prefix matches every string.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The temporary stream is flushed and closed at the end of the statement, so the bytes are on disk
// before a command reads them. Binary mode keeps the line breaks as given, and an existing file is
// replaced.
void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Options shared by the three commands that open a measurement file. The help test appends them to
// the own options of inspect, render and export, so a new open option is added here once.
const std::vector<std::string> kOpenOptions = {"--kilometrage", "--mirror", "--settings", "--lang",
                                               "--date",        "--strips", "--grid2m",   "--printable"};

TEST(ToolsCommandLine, HelpOfTheProgramAndOfEveryCommandOnStdout)
{
    struct Case {
        std::string command;
        std::vector<std::string> options;   // every one must be described
    };
    std::vector<Case> cases = {
        {"", {"inspect", "render", "export", "kennung", "--version", "--help"}},
        {"inspect", {"--summary"}},
        {"render", {"--kind", "--out", "--log", "--pages", "--max-pages", "--jobs", "--quiet"}},
        {"export", {"--what", "--out", "--decimal"}},
        {"kennung", {"--help"}},
    };
    // The program's own help and kennung are left as they are, since the open options are not
    // expected there. The cases are not const because of this loop.
    for (Case& c : cases)
        if (c.command == "inspect" || c.command == "render" || c.command == "export")
            c.options.insert(c.options.end(), kOpenOptions.begin(), kOpenOptions.end());
    for (const Case& c : cases)
        for (const char* form : {"--help", "-h"}) {
            // Without a command the line is the bare option, "--help". Otherwise command and
            // option are joined, as in "render -h".
            const std::string line = c.command.empty() ? form : c.command + " " + form;
            SCOPED_TRACE(line);
            const Result r = RunCli(line);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "");
            // The program's help is expected to begin with the usage of inspect; each command's
            // help begins with its own usage.
            const std::string usage = "Usage: nivora-cli " + (c.command.empty() ? std::string("inspect") : c.command);
            EXPECT_TRUE(StartsWith(r.out, usage)) << r.out;
            for (const std::string& o : c.options) {
                // Described: the name at the start of a help line, followed by its text.
                bool found = false;
                // An option counts only at the start of a line after two blanks, alone or behind
                // its short form, as in "  -h, --help". A mention inside another option's
                // description does not count. The comparison ends with the name, so a value
                // placeholder may follow it.
                for (const std::string& l : Lines(r.out))
                    if (StartsWith(l, "  " + o) || StartsWith(l, "  -h, " + o) || StartsWith(l, "  -v, " + o))
                        found = true;
                EXPECT_TRUE(found) << o << " not described:\n" << r.out;
            }
            // The section on opening a file belongs to the same three commands that got
            // kOpenOptions above.
            if (c.command != "" && c.command != "kennung") {
                EXPECT_NE(r.out.find("OPEN OPTIONS, how the file is opened"), std::string::npos) << r.out;
                EXPECT_NE(r.out.find("answer to the first-load question"), std::string::npos) << r.out;
            }
        }
    // --help among other words, even a wrong one after it, is help.
    const Result mitten = RunCli("render " + Quote(Example("f7-lindenallee.txt")) + " --help --bogus");
    EXPECT_EQ(mitten.status, 0) << mitten.err;
    EXPECT_TRUE(StartsWith(mitten.out, "Usage: nivora-cli render")) << mitten.out;
}

TEST(ToolsCommandLine, ValueAfterEqualsSignIsTheSameAsTheNextWord)
{
    const std::string f = Quote(Example("f7-lindenallee.txt"));
    struct Case {
        std::string spaced;
        std::string equals;
    };
    // Both spellings pass through a shell, which would end the command at a bare semicolon.
    // '100;0' is protected by quotes, and 100\\;0 in C++ reaches the shell as 100\;0, so the
    // program gets 100;0 both times.
    const std::vector<Case> cases = {
        {"render " + f + " --kind diagram --log --pages 1-1 --date 01.02.2024",
         "render " + f + " --kind=diagram --log --pages=1-1 --date=01.02.2024"},
        {"inspect " + f + " --summary --strips 3 --kilometrage '100;0'",
         "inspect " + f + " --summary --strips=3 --kilometrage=100\\;0"},
        {"export " + f + " --what sections --decimal point", "export " + f + " --what=sections --decimal=point"},
        // An unambiguous beginning of a long name serves for it.
        {"export " + f + " --what exceedances", "export " + f + " --wh=exceedances"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equals);
        const Result a = RunCli(c.spaced);
        const Result b = RunCli(c.equals);
        // The spaced form has to succeed first, because two runs failing alike would also print
        // the same. The check for output that is not empty rules out two silent runs in the same
        // way.
        ASSERT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(b.status, 0) << b.err;
        EXPECT_FALSE(a.out.empty());
        EXPECT_EQ(a.out, b.out);
    }
}

TEST(ToolsCommandLine, DoubleDashEndsTheOptions)
{
    Ordner dir("doppelstrich");
    // The copies carry a name that begins with a dash. The .zi4 is renamed along with its .txt, so
    // that the pair still belongs together by name.
    std::filesystem::copy_file(Example("f7-lindenallee.txt"), dir / "-lindenallee.txt");
    std::filesystem::copy_file(Example("f7-lindenallee.txt.zi4"), dir / "-lindenallee.txt.zi4");
    // Changing into the folder lets the file be named without a path. With the folder in front,
    // the word would no longer begin with a dash and "--" would not be tested.
    const std::string cd = "cd " + Quote(dir.str()) + " && ";

    const Result inspect = RunShell(cd + Cli() + " inspect --summary -- -lindenallee.txt");
    ASSERT_EQ(inspect.status, 0) << inspect.err;
    EXPECT_EQ(ParseJson(inspect.out)["dokumentName"].s, "-lindenallee.txt");

    const Result render = RunShell(cd + Cli() + " render --kind evaluation --out a.pdf -- -lindenallee.txt");
    EXPECT_EQ(render.status, 0) << render.err;
    // The command was given the bare name a.pdf after the change of folder, so the file has to
    // appear in the test's folder.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "a.pdf"));

    const Result kennung = RunShell(cd + Cli() + " kennung -- -lindenallee.txt.zi4");
    EXPECT_EQ(kennung.status, 0) << kennung.err;
    // The copy has the same bytes under another name, so the output must match that for the
    // original path: the file name must not enter into it.
    EXPECT_EQ(kennung.out, RunCli("kennung " + Quote(Example("f7-lindenallee.txt.zi4"))).out);

    // Without "--" the same word is an option, and unknown.
    const Result ohne = RunShell(cd + Cli() + " inspect --summary -lindenallee.txt");
    // Throughout these tests status 2 means a command line that was not understood, 1 a command
    // that failed at its work, and 0 success, with or without warnings.
    EXPECT_EQ(ohne.status, 2);
}

TEST(ToolsCommandLine, WrongUsageNamesTheOptionAndWhereHelpIs)
{
    const std::string f = Quote(Example("f7-lindenallee.txt"));
    struct Case {
        std::string line;
        std::string error;   // the first line of stderr after "nivora-cli: error: "
        std::string help;    // the command whose help the second line points to
    };
    // Options are judged per command: --kind is known to render but unknown to inspect. An unknown
    // option is named without its value, so --bogus=1 is reported as '--bogus'. A shortened name
    // has to fit exactly one option: --s fits --summary, --settings and --strips and is refused,
    // while --wh above stands for --what. Names such as x.zi4, a and b need not exist, because the
    // usage error is expected before a file matters.
    const std::vector<Case> cases = {
        {"inspect " + f + " --bogus", "unknown option '--bogus'", "inspect"},
        {"render " + f + " --kind diagram --log --bogus=1", "unknown option '--bogus'", "render"},
        {"export " + f + " --what points -z", "unknown option '-z'", "export"},
        {"kennung --frei x.zi4", "unknown option '--frei'", "kennung"},
        {"inspect " + f + " --kind=diagram", "unknown option '--kind'", "inspect"},
        {"export " + f + " --what points --summary", "unknown option '--summary'", "export"},
        {"inspect " + f + " --s", "ambiguous option '--s' (--summary, --settings, --strips)", "inspect"},
        {"inspect " + f + " --summary=ja", "--summary takes no value", "inspect"},
        {"render " + f + " --log --kind", "--kind needs a value", "render"},
        {"render " + f + " --kind=bogus --log", "--kind takes diagram, evaluation or report", "render"},
        {"render " + f + " --kind diagram --log --out -", "--log and --out - both go to standard output", "render"},
        {"inspect", "FILE missing", "inspect"},
        {"inspect a b", "only one FILE", "inspect"},
        {"inspect -", "- (paths on stdin) is for render only", "inspect"},
        {"export " + f, "--what exceedances|sections|points missing", "export"},
        {"--bogus", "unknown option '--bogus'", ""},
        {"frob", "unknown command 'frob'", ""},
        {"", "a command is missing: inspect, render, export or kennung", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Result r = RunCli(c.line);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        // The case "inspect" must point to 'nivora-cli inspect --help'. Cases with an empty help
        // field fail before a command is recognised, so they point to 'nivora-cli --help'.
        const std::string help = c.help.empty() ? "nivora-cli" : "nivora-cli " + c.help;
        // The whole of stderr is compared, so one extra line from a library or a second message
        // would fail the case.
        EXPECT_EQ(r.err, "nivora-cli: error: " + c.error + "\nTry '" + help + " --help' for more information.\n");
    }
}

// Every line on stderr carries the one prefix; "error:" comes with a failure, "warning:" with
// a command that went on.
TEST(ToolsCommandLine, MessagePrefixesSayWhetherTheCommandFailed)
{
    Ordner dir("praefixe");
    Write(dir / "fremd.txt", "Sp1   Sp2    Sp3\nkein Format\n");
    // A folder under the name of a settings file: it exists, yet cannot be read as one, so
    // --settings has to fail instead of being passed over.
    std::filesystem::create_directories(dir / "ordner.ini");
    const std::string f7 = Quote(Example("f7-lindenallee.txt"));
    const std::string pbs = Quote(Example("f1002-pm01bs02-weidenweg.pbs"));
    struct Case {
        std::string line;
        int status;
        // An empty string leaves the wording open; the status and the rules on prefixes are still
        // checked for such a case.
        std::string expected;   // a whole line of stderr
    };
    // The .pbs example opens with a warning, so its cases end with 0. With one input the warning
    // stands alone; with several, the file's path comes before it so the reader knows which one is
    // meant. In a batch a single unreadable file is enough for status 1. Each case writes to a
    // target of its own within the shared folder, so none meets the result of another.
    const std::vector<Case> cases = {
        {"inspect " + pbs + " --summary", 0, "nivora-cli: warning: Fehler die Datei:"},
        {"render " + pbs + " --kind diagram --log", 0, "nivora-cli: warning: Fehler die Datei:"},
        {"inspect " + Quote(dir / "fremd.txt"), 1, "nivora-cli: error: Unerwartetes Dateiformat."},
        {"inspect /nonexistent/nivora/file.txt", 1, "nivora-cli: error: /nonexistent/nivora/file.txt: no such file"},
        {"render " + f7 + " --kind diagram --log --pages 9-9", 1,
         "nivora-cli: error: the printout has 2 pages, none in the range asked for"},
        {"render " + f7 + " --kind evaluation --out " + Quote(dir / "a.pdf"), 0,
         "nivora-cli: wrote " + (dir / "a.pdf")},
        {"export " + f7 + " --what sections --out " + Quote(dir / "a.csv"), 0, "nivora-cli: wrote " + (dir / "a.csv")},
        {"export " + f7 + " --what sections --out " + Quote(dir / "nicht/da/a.csv"), 1, ""},
        {"inspect " + f7 + " --settings " + Quote(dir / "ordner.ini"), 1, ""},
        {"render " + f7 + " " + Quote(dir / "fremd.txt") + " --out " + Quote(dir / "stapel"), 1,
         "nivora-cli: error: 1 file failed:"},
        {"render " + f7 + " " + pbs + " --out " + Quote(dir / "stapel2"), 0,
         "nivora-cli: warning: " + Example("f1002-pm01bs02-weidenweg.pbs") + ": Fehler die Datei:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Result r = RunCli(c.line);
        EXPECT_EQ(r.status, c.status) << r.err;
        bool found = c.expected.empty();
        bool fehler = false;
        for (const std::string& l : Lines(r.err)) {
            // The expected text has to be a complete line, not just part of one; a message with
            // something appended does not count.
            if (l == c.expected) found = true;
            if (StartsWith(l, "nivora-cli: error: ")) fehler = true;
            // Continuation lines of one message (a German text's further lines, the list of
            // failed files) are indented or part of that text; none begins like a prefix.
            EXPECT_FALSE(StartsWith(l, "error:") || StartsWith(l, "warning:") || StartsWith(l, "nivora-cli render"))
                << l;
        }
        EXPECT_TRUE(found) << "no line \"" << c.expected << "\" in\n" << r.err;
        // Holds in both directions: a failure without an "error:" line is wrong, and so is an
        // "error:" line from a command that ended with 0.
        EXPECT_EQ(fehler, c.status != 0) << r.err;
        // For a failure the very first line must carry the prefix, so nothing may be printed ahead
        // of the message.
        if (c.status != 0) {
            EXPECT_TRUE(StartsWith(r.err, "nivora-cli: ")) << r.err;
        }
    }
}

TEST(ToolsCommandLine, StdoutThatCannotBeWrittenFailsWithTheReason)
{
    const std::string f7 = Quote(Example("f7-lindenallee.txt"));
    // The reason is the system's text for ENOSPC, the error that every write to /dev/full returns.
    const std::string full = "nivora-cli: error: standard output: No space left on device\n";
    struct Case {
        std::string line;
        std::string err;
    };
    // Short outputs such as --version matter here: a few bytes can wait in a buffer, so the error
    // may show only when it is flushed at the end. A program that ignored that last result would
    // exit with 0. The log of render has its own message, without the system's reason.
    const std::vector<Case> cases = {
        {"inspect " + f7 + " --summary", full},
        {"inspect " + f7, full},
        {"export " + f7 + " --what points", full},
        {"kennung " + Quote(Example("f7-lindenallee.txt.zi4")), full},
        {"--version", full},
        {"--help", full},
        {"render --help", full},
        {"render " + f7 + " --kind diagram --log", "nivora-cli: error: the log could not be written\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Result r = RunCli(c.line + " >/dev/full");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.err);
    }
}

// cron and containers have no runtime folder; Qt's notes about that are not the program's.
TEST(ToolsCommandLine, WithoutRuntimeFolderNothingOfQtIsPrinted)
{
    Ordner dir("ohne-laufzeit");
    const std::string f7 = Quote(Example("f7-lindenallee.txt"));
    // These lines run twice with the same targets, so in the second round the program has to write
    // over its own files and into a folder that already exists.
    const std::vector<std::string> lines = {
        "render " + f7 + " --kind diagram --out " + Quote(dir / "d.pdf"),
        "render " + f7 + " --kind evaluation --out " + Quote(dir / "a.png") + " --quiet",
        "render " + f7 + " --kind report --log",
        "render " + f7 + " " + Quote(Example("f3-birkenweg.txt")) + " --out " + Quote(dir / "stapel"),
        "inspect " + f7 + " --summary",
    };
    // First round: no platform is named and the program has to manage by itself. Second round: the
    // caller names offscreen.
    for (const char* platform : {"", "QT_QPA_PLATFORM=offscreen "})
        for (const std::string& line : lines) {
            SCOPED_TRACE(platform + line);
            // env removes both variables first and then applies the assignment that may follow, so
            // a platform set in the tester's own session has no influence. The explicit
            // std::string is needed because two character pointers cannot be added.
            const Result r =
                RunShell(std::string("env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM ") + platform + Cli() + " " + line);
            EXPECT_EQ(r.status, 0) << r.err;
            // Only the program's own notes are let through: a file written, or the batch's closing
            // count for its two inputs. An empty stderr passes too.
            for (const std::string& l : Lines(r.err)) EXPECT_TRUE(StartsWith(l, "nivora-cli: wrote ") ||
                                                                  StartsWith(l, "nivora-cli: 2 of 2 files"))
                                                          << l;
        }
}

// The bash completion, as bash calls it: the words so far, the last one being completed.
TEST(ToolsCommandLine, BashCompletionOffersCommandsOptionsAndValues)
{
    const std::string script = std::string(NIVORA_EXAMPLES) + "/../packaging/bash-completion/nivora-cli";
    struct Case {
        std::string words;     // after the program
        std::string offered;   // COMPREPLY, space-separated
    };
    // The last word is the one being completed, and '' stands for a word not yet begun. Bash
    // splits words at "=", so --kind=ev arrives as the three words --kind, = and ev; directly
    // after the sign the current word is "=" itself. The offers are compared as one string, so
    // their order counts.
    const std::vector<Case> cases = {
        {"''", "inspect render export summary kennung"},
        {"ex", "export"},
        {"-", "--help --version"},
        {"inspect x --s", "--summary --settings --strips"},
        {"render x --k", "--kind --kilometrage"},
        {"render x --kind ''", "diagram evaluation report"},
        {"render x --kind = ev", "evaluation"},
        {"export x --what =", "exceedances sections points"},
        {"export x --decimal p", "point"},
        {"kennung --", "--help"},
        {"render x --pages ''", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        // COMP_WORDS is an array, which a plain sh does not have, hence the explicit bash -c.
        // COMP_CWORD is the index of the last word: "render x --k" makes four words with the
        // program, so it is 3. The script path is quoted once for bash and again with the whole
        // text for the outer shell.
        const std::string line = "bash -c " + Quote("source " + Quote(script) + "; COMP_WORDS=(" + Cli() + " " +
                                                    c.words +
                                                    "); COMP_CWORD=$((${#COMP_WORDS[@]}-1)); _nivora_cli; "
                                                    "echo \"${COMPREPLY[*]}\"");
        const Result r = RunShell(line);
        EXPECT_EQ(r.status, 0) << r.err;
        // The line break comes from echo, so a case without offers still prints an empty line.
        EXPECT_EQ(r.out, c.offered + "\n") << r.err;
    }
}

#ifdef __linux__
// The commands that draw nothing load none of Qt: no GUI layer, no platform plugin, no fonts.
TEST(ToolsCommandLine, CommandsThatDrawNothingLoadNoQt)
{
    Ordner dir("schlank");
    const std::string f7 = Quote(Example("f7-lindenallee.txt"));
    struct Case {
        std::string line;
        bool qt;
    };
    // The last case is the counter-check: it shows that the loader's log does name Qt when Qt is
    // loaded, so its absence in the others means something. The render line with --bogus shows
    // that wrong usage is found before Qt is needed.
    const std::vector<Case> cases = {
        {"--version", false},
        {"--help", false},
        {"inspect --help", false},
        {"inspect " + f7 + " --summary", false},
        {"export " + f7 + " --what points", false},
        {"kennung " + Quote(Example("f7-lindenallee.txt.zi4")), false},
        {"render " + f7 + " --bogus", false},
        {"render " + f7 + " --kind diagram --log", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The loader appends a dot and the process id to this name. A number per case keeps the
        // logs in the shared folder apart.
        const std::string log = dir / ("ld" + std::to_string(++n));
        const Result r = RunShell("LD_DEBUG=libs LD_DEBUG_OUTPUT=" + Quote(log) + " " + Cli() + " " + c.line +
                                  " >/dev/null");
        std::string loaded;
        // Joins the logs of all processes the case started, since each writes its own file. The
        // dot in the comparison keeps ld1 from also matching a name such as ld10.
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (StartsWith(e.path().filename().string(), "ld" + std::to_string(n) + ".")) {
                std::ifstream in(e.path());
                loaded += std::string(std::istreambuf_iterator<char>(in), {});
            }
        // An empty log would contain no Qt either, and the cases that expect none would pass
        // without having shown anything.
        ASSERT_FALSE(loaded.empty()) << "no loader log";
        if (c.qt) {
            EXPECT_NE(loaded.find("libQt6Gui.so"), std::string::npos);
        } else {
            EXPECT_EQ(loaded.find("libQt6"), std::string::npos) << r.err;
        }
    }
}
#endif

}  // namespace
