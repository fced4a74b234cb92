/*
 * Turns the words after a command's name into a CliOptions and prints the help texts. One table,
 * kOptions, feeds both jobs: ParseCommand builds the getopt_long array from the rows whose group
 * bits the command has, and the help functions list the same rows. Each value is checked on its
 * own by Apply as it is met; what depends on several options, such as a rectangle against the
 * sheets of a kind, waits until the whole line has been read. A refusal travels back as a reason
 * string that ParseCommand reports once, with the result Wrong.
 */
#include "tools/CommandLine.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <getopt.h>

#include "base/Util.h"
#include "print/DruckAuftrag.h"
#include "platform/WriteReplacing.h"
#include "tools/CliMessages.h"
#include "tools/CliSession.h"

namespace cli {

namespace {

// RenderOut and ExportOut are two ids for the one name "out", because its value and help text
// differ between the two groups. Apply stores both in the same field.
enum class Id {
    Kilometrage, Mirror, Settings, Lang, Date, Strips, Grid2m, Printable,
    Summary,
    Kind, RenderOut, Log, Pages, MaxPages, Jobs, Quiet,
    What, ExportOut, Decimal,
};

// The table rows are filled by position, so a new field or another order here means touching each
// row. Whether value is null also decides if getopt_long demands an argument.
struct Option {
    Id id;
    const char* name;
    const char* value;   // the value's name in the help; nullptr: takes none
    unsigned group;
    const char* help;    // wrapped to the width of a terminal
};

// The help of --max-pages names the print job's limit as text.
static_assert(CDruckAuftrag::kSeitenGrenze == 2000, "say the new default in the --max-pages help");

// In the order the help lists them.
const Option kOptions[] = {
    {Id::Summary, "summary", nullptr, kSummaryOption,
     "leave out the lines and points of the runs (\"zeilen\", \"exportZeilen\", "
     "\"messungen\", \"auswahl\") and print their counts instead"},
    {Id::Kind, "kind", "KIND", kRenderOptions,
     "diagram, evaluation or report (the evaluation pages, then the diagram "
     "pages, each with their own enclosure numbers); several files: both "
     "diagram and evaluation when left out"},
    {Id::RenderOut, "out", "PATH", kRenderOptions,
     "the output, ending in .pdf (one file), .svg or .png (one file per page: "
     "PATH-1.png, PATH-2.png, ...); several files: the folder, created when "
     "missing, that takes NAME-diagramm.pdf, NAME-auswertung.pdf or NAME-bericht.pdf; "
     "- or /dev/stdout: the PDF on stdout"},
    {Id::Log, "log", nullptr, kRenderOptions,
     "print every drawing call as one JSON object per line on stdout, in page "
     "coordinates of 0.01 mm"},
    {Id::Pages, "pages", "A-B", kRenderOptions,
     "only pages A to B (or page A alone); enclosure numbers count against B"},
    {Id::MaxPages, "max-pages", "N", kRenderOptions,
     "refuse a printout of more than N pages (default 2000) unless --pages "
     "narrows it"},
    {Id::Jobs, "jobs", "N", kRenderOptions, "several files: N worker processes at once (default: one per core)"},
    {Id::Quiet, "quiet", nullptr, kRenderOptions, "no progress on a terminal, no tally of a batch that succeeded"},
    {Id::What, "what", "WHAT", kExportOptions,
     "exceedances (one row each, a row per section and a row \"Gesamt\"), "
     "sections (one row each) or points (every point of the selected range)"},
    {Id::ExportOut, "out", "FILE.csv", kExportOptions, "write the CSV to FILE.csv instead of stdout (- or /dev/stdout: stdout)"},
    {Id::Decimal, "decimal", "comma|point", kExportOptions,
     "comma: \";\" between fields and a decimal comma (default); point: \",\" "
     "between fields and a decimal point"},
    {Id::Kilometrage, "kilometrage", "\"START;DIR\"", kOpenOptions,
     "answer to the first-load question of a file without \".zi4\": adjust the "
     "kilometrage; START in metres, DIR 1 ascending or 0 descending"},
    {Id::Mirror, "mirror", nullptr, kOpenOptions,
     "answer to the first-load question: mirror the order of the measured values"},
    {Id::Settings, "settings", "FILE.ini", kOpenOptions,
     "the application's defaults: groups [Farben], [Dicken], [Druck], [Sonstiges] "
     "with the keys of the desktop settings (Farbe0..., Dicke0..., linkerRand, "
     "Nummerierung, NrDiagramme, DiagrammeProSeite, ...)"},
    {Id::Lang, "lang", "FILE", kOpenOptions, "label overrides (default: lang.txt in the working folder)"},
    {Id::Date, "date", "DD.MM.YYYY", kOpenOptions, "the date printed on pages (default: today)"},
    {Id::Strips, "strips", "2|3", kOpenOptions, "strips per diagram page (default: the settings' choice)"},
    {Id::Grid2m, "grid2m", nullptr, kOpenOptions, "draw the 2-m grid"},
    {Id::Printable, "printable", "LEFT,TOP,RIGHT,BOTTOM", kOpenOptions,
     "the printable rectangle in 0.01 mm (default: the whole sheet); it must lie "
     "inside every sheet it is used for (landscape 0,21000,29700,0; portrait "
     "0,29700,21000,0)"},
};

// Shared by the short -h and the long --help, so one comparison in the parse loop catches both.
constexpr int kHelpId = 'h';
// Lies above every character code, so a table row can't be mistaken for 'h', ':' or '?'. The
// command's first row gets 256, its third 258, and subtracting 256 gives the index into byId
// again.
constexpr int kFirstId = 256;

// Accepts a number only when the conversion stops at the terminator, so "12x" fails. A blank text
// leaves out untouched, but trailing characters are noticed after out has been written; callers
// must drop it on false.
bool ParseInt(const std::string& s, int& out)
{
    const char* end = nullptr;
    std::string t = Trim(s);
    if (t.empty()) return false;
    out = Atoi(t.c_str(), &end);
    return end && *end == '\0';
}

// Checks the fixed form first, then day and month each against its own range, without looking at
// the length of the month. "07.11.2023" gives day 7 and month 11.
bool ValidDate(const std::string& d)
{
    // The length test has to come first, since the indexes up to 9 below rely on it.
    if (d.size() != 10 || d[2] != '.' || d[5] != '.') return false;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (d[i] < '0' || d[i] > '9') return false;
    int day = (d[0] - '0') * 10 + (d[1] - '0');
    int month = (d[3] - '0') * 10 + (d[4] - '0');
    return day >= 1 && day <= 31 && month >= 1 && month <= 12;
}

// Takes one option's value into o; false with the reason.
bool Apply(Id id, const std::string& v, CliOptions& o, std::string& why)
{
    // Returns false in every case, which lets the cases below write "condition || fail(text)" and
    // hand back the result directly.
    auto fail = [&](const char* text) {
        why = text;
        return false;
    };
    // Each enumerator has a case that returns. There is no default, so a compiler that warns about
    // unhandled enumerators can point out a new Id that was forgotten here.
    switch (id) {
    case Id::Summary: o.summary = true; return true;
    case Id::Kilometrage: {
        // "12500;1" stores the start "12500" as typed and ascending as true. Only the direction is
        // checked here; the start is judged later, by the open flow.
        if (CountFields(v, ';') != 2) return fail("--kilometrage takes \"START;DIR\"");
        std::string dir = Trim(FieldByChar(v, ';', 1));
        if (dir != "0" && dir != "1") return fail("--kilometrage: DIR is 1 (ascending) or 0 (descending)");
        o.kilometrage = true;
        o.kmStart = FieldByChar(v, ';', 0);
        o.kmAufsteigend = dir == "1";
        return true;
    }
    case Id::Mirror: o.mirror = true; return true;
    case Id::Settings: o.settings = v; return true;
    case Id::Lang: o.lang = v; return true;
    case Id::Date:
        // Stored before the check, as with the kind, the table name and the decimal style below. A
        // refused value therefore stays in o, which is why the caller must not use o after a
        // false.
        o.date = v;
        return ValidDate(v) || fail("--date takes DD.MM.YYYY");
    case Id::Strips:
        if (v != "2" && v != "3") return fail("--strips takes 2 or 3");
        o.strips = v[0] - '0';
        return true;
    case Id::Grid2m: o.grid2m = true; return true;
    case Id::Printable:
        // The coordinates grow upwards, so top is the larger number: "0,21000,29700,0" passes
        // because 29700 exceeds 0 and 21000 exceeds 0. Equal edges are refused, so the rectangle
        // has an area.
        if (CountFields(v, ',') != 4) return fail("--printable takes LEFT,TOP,RIGHT,BOTTOM");
        // Numbers land in the rectangle one by one, even when a later one fails; the flag is set
        // only after all the tests.
        for (int k = 0; k < 4; ++k)
            if (!ParseInt(FieldByChar(v, ',', k), o.printableRect[k])) return fail("--printable takes four whole numbers");
        if (o.printableRect[2] <= o.printableRect[0] || o.printableRect[1] <= o.printableRect[3])
            return fail("--printable: right must exceed left and top must exceed bottom");
        o.printable = true;   // inside the sheet: checked once the kind is known
        return true;
    case Id::Kind:
        o.kind = v;
        return v == "diagram" || v == "evaluation" || v == "report" ||
               fail("--kind takes diagram, evaluation or report");
    case Id::RenderOut:
    case Id::ExportOut: o.out = v; return true;
    case Id::Log: o.log = true; return true;
    case Id::Pages: {
        int from = 0, to = 0;
        // Without a dash the one number serves as both ends, so "5" prints page 5 alone, while
        // "3-7" gives from 3 and to 7.
        if (v.find('-') == std::string::npos) {
            if (!ParseInt(v, from)) return fail("--pages takes A-B");
            to = from;
        } else if (!ParseInt(FieldByChar(v, '-', 0), from) || !ParseInt(FieldByChar(v, '-', 1), to)) {
            return fail("--pages takes A-B");
        }
        if (from < 1 || to < from) return fail("--pages: pages count from 1 and A <= B");
        o.pages = true;
        o.pageFrom = from;
        o.pageTo = to;
        return true;
    }
    case Id::MaxPages:
    case Id::Jobs: {
        // Both options share the lower bound of 1. The 0 that means one worker per core can thus
        // not be typed, only be had by leaving --jobs out.
        int n = 0;
        if (!ParseInt(v, n) || n < 1) {
            why = std::string(id == Id::Jobs ? "--jobs" : "--max-pages") + " takes a whole number of at least 1";
            return false;
        }
        (id == Id::Jobs ? o.jobs : o.maxPages) = n;
        return true;
    }
    case Id::Quiet: o.quiet = true; return true;
    case Id::What:
        o.what = v;
        return v == "exceedances" || v == "sections" || v == "points" ||
               fail("--what takes exceedances, sections or points");
    case Id::Decimal:
        o.decimal = v;
        return v == "comma" || v == "point" || fail("--decimal takes comma or point");
    }
    return true;
}

// The checks that need every option: which operands and options go together.
bool CheckRender(const CliOptions& o, std::string& why)
{
    // The comma operator assigns the reason and then yields false, so one statement does both. The
    // same form is used in the checks below.
    if (o.files.empty()) return why = "FILE missing", false;
    // The rectangle must lie on every sheet it is used for, so the page frame stays on the page.
    if (o.printable) {
        // An empty kind and "report" count as both orientations. The rectangle must then fit 29700
        // by 21000 and also 21000 by 29700, which leaves 21000 in each direction.
        const bool landscape = o.kind != "evaluation";
        const bool portrait = o.kind != "diagram";
        const int* r = o.printableRect;
        // Apply has already made sure that right exceeds left and top exceeds bottom, so testing
        // the two low edges against 0 and the two high edges against the sheet covers all four.
        auto inside = [&](int width, int height) { return r[0] >= 0 && r[3] >= 0 && r[2] <= width && r[1] <= height; };
        if ((landscape && !inside(29700, 21000)) || (portrait && !inside(21000, 29700))) {
            why = std::string("--printable must lie inside the sheet (") +
                  (landscape && portrait ? "0,21000,21000,0 for both kinds"
                   : landscape           ? "landscape 0,21000,29700,0"
                                         : "portrait 0,29700,21000,0") +
                  ")";
            return false;
        }
    }
    // With a batch the output is a folder and the kind may stay empty, so this branch returns
    // before the single-file rules on kind and file ending are reached.
    if (Batch(o)) {
        if (o.out.empty()) return why = "several files need --out FOLDER", false;
        if (o.log) return why = "--log takes one FILE", false;
        if (o.pages) return why = "--pages takes one FILE", false;
        return true;
    }
    if (o.kind.empty()) return why = "--kind diagram|evaluation|report missing", false;
    if (o.kind == "report" && o.pages) return why = "--pages does not go with --kind report", false;
    if (o.out.empty() && !o.log) return why = "--out PATH, --log or both", false;
    // The log's JSON lines and the PDF would be mixed in one stream, so only one of them may have
    // it.
    if (o.log && platform::IsStandardOutput(o.out))
        return why = "--log and --out " + o.out + " both go to standard output", false;
    // An output on stdout has no ending to judge and skips this test. Otherwise the ending decides
    // whether the name is accepted.
    if (!o.out.empty() && !platform::IsStandardOutput(o.out)) {
        // A name shorter than four characters gives an empty ending, which is refused below;
        // without the length test the subtraction would wrap around.
        std::string ext = o.out.size() >= 4 ? o.out.substr(o.out.size() - 4) : std::string();
        // Lowers ASCII letters only, independent of the locale: "PLAN.PDF" is compared as ".pdf".
        for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (ext != ".pdf" && ext != ".svg" && ext != ".png") return why = "--out must end in .pdf, .svg or .png", false;
    }
    return true;
}

// "--s": which of the command's long names begin with it.
std::vector<std::string> Candidates(const std::vector<option>& longs, const std::string& word)
{
    // Drops the two dashes and anything from '=' on. For "--s=3" the '=' is at 3, so 3 - 2 = 1
    // character remains: "s".
    std::string name = word.substr(2, word.find('=') == std::string::npos ? std::string::npos : word.find('=') - 2);
    std::vector<std::string> found;
    // The array ends with an entry whose name is null, hence the test before the comparison.
    for (const option& l : longs)
        if (l.name && std::strncmp(l.name, name.c_str(), name.size()) == 0) found.push_back(std::string("--") + l.name);
    return found;
}

// Output is buffered, so a full disk may show only when it is flushed. The stream's error flag is
// looked at as well, because an earlier failed write can be followed by a flush that succeeds.
bool Flush()
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    PrintError(StdoutFault(errno));
    return false;
}

// text wrapped at word boundaries into 79 columns, each line after `start` indented by
// `indent`; start is the beginning of the first line (already `indent` wide or wider).
void PrintWrapped(std::string line, size_t indent, const std::string& text)
{
    constexpr size_t kWidth = 79;
    // True while the current line holds no word yet, only its indent or given start. Such a line
    // takes the next word whatever its length, so an overlong word runs past the margin instead of
    // looping or being cut.
    bool empty = true;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find(' ', i);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(i, end - i);
        // The 1 is the blank before the word: 70 columns and a word of 8 make 79 and fit, a word
        // of 9 starts a new line.
        if (!empty && line.size() + 1 + word.size() > kWidth) {
            std::printf("%s\n", line.c_str());
            line.assign(indent, ' ');
            empty = true;
        }
        line += (empty ? "" : " ") + word;
        empty = false;
        i = end + 1;
    }
    std::printf("%s\n", line.c_str());
}

// "  --name VALUE   help"
void PrintOption(const char* left, const char* help)
{
    constexpr size_t kColumn = 28;
    std::string line = std::string("  ") + left;
    // A left part of 27 or more columns gets a line of its own, and the help starts below it.
    // "--printable LEFT,TOP,RIGHT,BOTTOM" takes 35 with its two leading blanks; "--strips 2|3"
    // takes 14 and is padded to 28.
    if (line.size() + 1 >= kColumn) {
        std::printf("%s\n", line.c_str());
        line.clear();
    }
    line.resize(kColumn, ' ');
    PrintWrapped(line, kColumn, help);
}

// groups may hold several bits; a row is printed when it shares at least one, in table order.
void PrintGroup(unsigned groups)
{
    for (const Option& o : kOptions) {
        if (!(o.group & groups)) continue;
        std::string left = std::string("--") + o.name + (o.value ? std::string(" ") + o.value : std::string());
        PrintOption(left.c_str(), o.help);
    }
}

// The forms of a command; a line of the synopsis that begins with a space continues the form
// above it.
void PrintSynopsis(const char* first, const char* name, const char* synopsis)
{
    const std::string head = std::string(kProgramm) + " " + name + " ";
    const std::string s = synopsis;
    bool firstLine = true;
    size_t start = 0;
    // The comparison includes the end, so an empty synopsis still prints its line with the program
    // and command name.
    while (start <= s.size()) {
        size_t nl = s.find('\n', start);
        if (nl == std::string::npos) nl = s.size();
        std::string line = s.substr(start, nl - start);
        if (!line.empty() && line[0] == ' ') {
            const size_t text = line.find_first_not_of(' ');
            // Pads by the 7 columns of "Usage: " plus the head, so a continued line starts exactly
            // below the text that follows the command name. Its own leading blanks are only a
            // marker and are dropped.
            std::printf("%*s%s\n", static_cast<int>(7 + head.size()), "", line.c_str() + text);
        } else {
            std::printf("%-7s%s%s\n", firstLine ? first : "", head.c_str(), line.c_str());
        }
        firstLine = false;
        start = nl + 1;
    }
}

const char* const kStatus =
    "Exit status: 0 done; 1 a file was refused or could not be read, or an output\n"
    "could not be written; 2 wrong usage.\n";

}  // namespace

// Options are applied in the order given, so a repeated one overwrites the earlier. Help returns
// as soon as it is met: a mistake before it is still reported, one after it is not seen. After
// Help or Wrong, o may be partly filled.
ParseResult ParseCommand(const CliCommand& command, const std::vector<std::string>& words, CliOptions& o)
{
    std::vector<option> longs;
    std::vector<const Option*> byId;
    // longs and byId grow together, one entry each per accepted row; the number handed to
    // getopt_long is only valid as an index because of that.
    for (const Option& opt : kOptions) {
        if (!(opt.group & command.options)) continue;
        longs.push_back({opt.name, opt.value ? required_argument : no_argument, nullptr,
                         kFirstId + static_cast<int>(byId.size())});
        byId.push_back(&opt);
    }
    longs.push_back({"help", no_argument, nullptr, kHelpId});
    longs.push_back({nullptr, 0, nullptr, 0});

    // getopt_long reorders its array; argv[0] is the command.
    std::vector<std::string> store{std::string(kProgramm) + " " + command.name};
    store.insert(store.end(), words.begin(), words.end());
    std::vector<char*> argv;
    // These pointers reach into the strings of store, so store must not grow or change from here
    // until the operands have been copied.
    for (std::string& s : store) argv.push_back(s.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(store.size());

    auto wrong = [&](const std::string& why) {
        UsageError(command.name, why);
        return ParseResult::Wrong;
    };
    optind = 0;   // a fresh scan
    opterr = 0;   // the messages are ours
    for (;;) {
        // The leading colon makes a missing value come back as ':' instead of '?', which keeps the
        // two kinds of message apart.
        const int c = getopt_long(argc, argv.data(), ":h", longs.data(), nullptr);
        if (c == -1) break;
        if (c == kHelpId) return ParseResult::Help;
        // The word just scanned, for the messages; the bounds guard the index before argv is read.
        const std::string word = optind >= 1 && optind <= argc ? argv[optind - 1] : std::string();
        if (c == ':') {
            if (optopt >= kFirstId) return wrong(std::string("--") + byId[optopt - kFirstId]->name + " needs a value");
            return wrong("option '" + word + "' needs a value");
        }
        if (c == '?') {
            // For a known long option written with a value it doesn't take, such as "--mirror=1",
            // optopt holds the option's number. For an unknown short option it holds the
            // character, and for an unknown or ambiguous long name 0.
            if (optopt >= kFirstId) return wrong(std::string("--") + byId[optopt - kFirstId]->name + " takes no value");
            if (optopt == kHelpId) return wrong("--help takes no value");
            if (optopt != 0) return wrong(std::string("unknown option '-") + static_cast<char>(optopt) + "'");
            const std::string name = word.substr(0, word.find('='));
            if (word.rfind("--", 0) == 0) {
                // An ambiguous prefix and an unknown name arrive alike, so the candidates are
                // counted again here. With inspect's options "--s" matches --summary, --settings
                // and --strips and lists them.
                const std::vector<std::string> several = Candidates(longs, word);
                if (several.size() > 1) {
                    std::string list;
                    for (const std::string& s : several) list += (list.empty() ? "" : ", ") + s;
                    return wrong("ambiguous option '" + name + "' (" + list + ")");
                }
            }
            return wrong("unknown option '" + name + "'");
        }
        std::string why;
        if (!Apply(byId[c - kFirstId]->id, optarg ? optarg : "", o, why)) return wrong(why);
    }

    // By now getopt_long has moved the operands behind the options. The range stops at argc to
    // leave out the closing null pointer, and the words are copied, so they outlive store.
    std::vector<std::string> operands(argv.begin() + optind, argv.begin() + argc);
    // A missing operand is not refused in this branch; the checks further down do that for render
    // and for the other commands.
    if (command.operands == CliOperands::Files) {
        o.files = operands;
        if (!o.files.empty()) o.file = o.files.front();
    } else {
        if (operands.empty()) return wrong("FILE missing");
        if (operands.size() > 1) return wrong("only one FILE");
        o.file = operands.front();
        // Both fields are filled, so later code may read the single name or the list.
        o.files = operands;
    }
    std::string why;
    if (command.options & kRenderOptions) {
        if (!CheckRender(o, why)) return wrong(why);
    } else {
        if (o.files.empty()) return wrong("FILE missing");
        for (const std::string& f : o.files)
            if (f == "-") return wrong("- (paths on stdin) is for render only");
    }
    // The table to export has no default, unlike the decimal style, so leaving it out is wrong
    // usage.
    if ((command.options & kExportOptions) && o.what.empty())
        return wrong("--what exceedances|sections|points missing");
    return ParseResult::Ok;
}

int PrintCommandHelp(const CliCommand& command)
{
    PrintSynopsis("Usage: ", command.name, command.synopsis);
    std::printf("\n");
    PrintWrapped(std::string(), 0, command.description);
    // The open options are taken out here because they get their own heading below. If nothing
    // remains, the first list holds only the help option.
    const unsigned own = command.options & ~kOpenOptions;
    std::printf("\nOptions:\n");
    if (own) PrintGroup(own);
    PrintOption("-h, --help", "print this help and end");
    if (command.options & kOpenOptions) {
        std::printf("\nOPEN OPTIONS, how the file is opened, as a user would answer the viewer:\n");
        PrintGroup(kOpenOptions);
        std::printf("\n");
        PrintWrapped(std::string(), 0,
                     "Without --kilometrage and --mirror the first-load question of a file without \".zi4\" is "
                     "answered with OK without changes.");
    }
    std::printf("\n%s", kStatus);
    // Success is claimed only once the text has really left the buffer.
    return Flush() ? 0 : 1;
}

// Only the first command's synopsis carries "Usage: "; the others pass an empty text, which
// PrintSynopsis pads to the same width so that the forms line up.
int PrintProgramHelp(const std::vector<CliCommand>& commands)
{
    bool first = true;
    for (const CliCommand& c : commands) {
        PrintSynopsis(first ? "Usage: " : "", c.name, c.synopsis);
        first = false;
    }
    std::printf("       %s --version\n", kProgramm);
    std::printf("\nOpens measurement files with the same open flow and drawing code as the\n"
                "viewer nivora, without a display.\n\nCommands:\n");
    for (const CliCommand& c : commands) PrintOption(c.name, c.purpose);
    std::printf("\nOptions:\n");
    PrintOption("-h, --help", "print this help and end; COMMAND --help prints a command's help");
    PrintOption("-v, --version", "print the version and end");
    std::printf("\nMessages on stderr begin with \"%s: error:\" when the command fails (exit\n"
                "status not 0) and with \"%s: warning:\" when it goes on; the texts of the\n"
                "document's own messages are German.\n\n%s",
                kProgramm, kProgramm, kStatus);
    return Flush() ? 0 : 1;
}

}  // namespace cli
