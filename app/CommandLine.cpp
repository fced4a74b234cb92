/*
 * Turns the argument vector into one CommandLine, which the caller acts on. ParseCommandLine walks
 * the words once from left to right: help, version or a wrong word ends the walk at once, while
 * files and switches are gathered. Limits on how switches and files combine are checked after the
 * walk. Words that are Qt's are only stepped over; argv itself is not changed. The two print
 * functions return the process's exit status.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace app {

namespace {

// Qt's options of the application object: with a value, and without.
const char* const kQtWithValue[] = {"platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger",
                                    "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display",
                                    "geometry", "style", "stylesheet"};
const char* const kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// "-name" or "--name" is Qt's; returns the words it takes (0: not Qt's).
int QtOption(const std::string& word)
{
    if (word.size() < 2 || word[0] != '-') return 0;
    // One or two leading dashes are dropped, so "-style" and "--style" both compare as "style";
    // the match is exact and minds case.
    std::string name = word.substr(word[1] == '-' ? 2 : 1);
    for (const char* q : kQtFlags)
        if (name == q) return 1;
    for (const char* q : kQtWithValue)
        if (name == q) return 2;
    return 0;
}

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv)
{
    CommandLine c;
    // Marks the result wrong and returns a copy. Files collected before the bad word stay in it,
    // so action must be looked at first.
    auto wrong = [&](const std::string& why) {
        c.action = CommandLine::Action::Wrong;
        c.error = why;
        return c;
    };
    bool printing = false, screenshot = false, optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // After "--" every word is a file. Before it, an empty word, a lone "-" and whatever lacks
        // a leading dash are files too: "/home/a" is one, while exactly "/p" and "/pt" are
        // switches.
        if (optionsEnd || a.empty() || a == "-" || (a[0] != '-' && a != "/p" && a != "/pt")) {
            c.files.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnd = true;
        } else if (a == "-h" || a == "--help") {
            // The words after this one are not looked at, but a wrong word before it has already
            // been refused.
            c.action = CommandLine::Action::Help;
            return c;
        } else if (a == "-v" || a == "--version") {
            c.action = CommandLine::Action::Version;
            return c;
        } else if (a == "/p" || a == "-p" || a == "/pt" || a == "-pt") {
            if (printing) return wrong("only one " + a + " FILE");
            if (i + 1 >= argc) return wrong(a + " needs FILE");
            printing = true;
            // The next word is FILE whatever it looks like: "/p -v" prints a file named "-v".
            c.files.push_back(argv[++i]);
            // The printer is optional: the default printer serves.
            if ((a == "/pt" || a == "-pt") && i + 1 < argc) c.printer = argv[++i];
        } else if (a == "--screenshot" || a.rfind("--screenshot=", 0) == 0) {
            if (a == "--screenshot") {
                if (i + 1 >= argc) return wrong("--screenshot needs OUT.png");
                c.screenshot = argv[++i];
            } else {
                c.screenshot = a.substr(std::strlen("--screenshot="));
            }
            // Catches both "--screenshot=" and an empty word after "--screenshot".
            if (c.screenshot.empty()) return wrong("--screenshot needs OUT.png");
            screenshot = true;
        } else if (const int n = QtOption(a)) {
            if (n == 2 && i + 1 >= argc) return wrong(a + " needs a value");
            // n counts the option itself, and the loop's ++i steps over that one; for "-style x" n
            // is 2 and i moves one further here.
            i += n - 1;
        } else {
            // Without "=" find gives npos and substr keeps the whole word.
            return wrong("unknown option '" + a.substr(0, a.find('=')) + "'");
        }
    }
    // These checks wait for the end of the walk because files may stand before or after a switch:
    // "a /p b" collects two files and is refused.
    if (printing && screenshot) return wrong("/p and --screenshot do not go together");
    if (printing && c.files.size() > 1) return wrong("/p prints one FILE; give the others alone");
    if (screenshot && c.files.size() > 1) return wrong("--screenshot takes one FILE");
    c.action = printing ? CommandLine::Action::Print
               : screenshot ? CommandLine::Action::Screenshot
                            : CommandLine::Action::Open;
    return c;
}

int PrintHelp()
{
    std::printf(
        "Usage: nivora [FILE...]\n"
        "       nivora /p FILE\n"
        "       nivora /pt FILE PRINTER\n"
        "       nivora --screenshot OUT.png [FILE]\n"
        "       nivora --version\n"
        "\n"
        "The desktop viewer of road-surface evenness measurements. Opens each FILE, a\n"
        "measurement (its \".zi4\" is read beside it; FILE.zi4 opens the measurement FILE),\n"
        "in a window of its own. One nivora runs per user: a second start hands its files\n"
        "to the running one, which opens them and comes to the front.\n"
        "\n"
        "Options:\n"
        "  /p FILE, -p FILE            print the diagram pages of FILE on the default\n"
        "                              printer and end\n"
        "  /pt FILE PRINTER, -pt FILE PRINTER\n"
        "                              print them on PRINTER and end\n"
        "  --screenshot OUT.png        open FILE without asking anything, save a picture\n"
        "                              of the main window as OUT.png and end\n"
        "  -h, --help                  print this help and end\n"
        "  -v, --version               print the version and end\n"
        "  --                          every word after it is a FILE\n"
        "Qt's own options (-platform NAME, -display NAME, -style NAME, ...) go to Qt.\n"
        "\n"
        "Messages on stderr begin with \"nivora: error:\" when the program fails (exit\n"
        "status not 0) and with \"nivora: warning:\" when it goes on.\n"
        "\n"
        "Exit status: 0 done, or the files were handed to the running viewer; 1 no file\n"
        "could be opened, printing failed, or the running viewer did not answer; 2 wrong\n"
        "usage.\n");
    // printf may only fill a buffer, so a full disk can show up first at the flush.
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "nivora: error: standard output: %s\n", std::strerror(errno));
    return 1;
}

int PrintUsageError(const std::string& why)
{
    std::fprintf(stderr, "nivora: error: %s\nTry 'nivora --help' for more information.\n", why.c_str());
    return 2;
}

}  // namespace app
