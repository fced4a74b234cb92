// nivora-cli: the headless driver. Each command lives in its own file; main parses the command
// line and dispatches.
//
// The commands that draw pages need Qt's GUI layer, whose libraries alone take longer to load
// than inspecting a file. Where the program is built in two parts (NIVORA_CLI_PAGES_PROGRAM),
// this part links no Qt at all: it answers every other command, checks a drawing command's
// line and then hands the same line to the pages program, which draws.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <getopt.h>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "platform/WriteReplacing.h"
#include "base/Version.h"
#include "tools/CliMessages.h"
#include "tools/CliSession.h"
#include "tools/CommandLine.h"
#include "tools/ExportCommand.h"
#include "tools/InspectCommand.h"
#include "tools/KennungCommand.h"
#include "tools/SummaryCommand.h"

#if NIVORA_CLI_DRAWS
#include "platform/qt/QtSetup.h"
#include "tools/RenderCommand.h"
#else
#include <filesystem>
#include <unistd.h>
#endif

namespace {

// Interrupted: the files being written go, then the program ends as the signal says.
extern "C" void OnInterrupt(int sig)
{
    platform::ReplacingFile::RemoveTemporaryFiles();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

#if NIVORA_CLI_DRAWS
int Render(int argc, char** argv, const cli::CliOptions& options) { return cli::RunRender(argc, argv, options); }
#else
// The pages program: installed beside this one under the library-executables folder, or, in a
// build folder, right beside it.
std::string PagesProgram()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::string();
    const fs::path folder = self.parent_path();
    for (const fs::path& p : {folder / NIVORA_CLI_PAGES_RELATIVE, folder / NIVORA_CLI_PAGES_PROGRAM})
        if (::access(p.c_str(), X_OK) == 0) return p.string();
    return std::string();
}

int Render(int, char** argv, const cli::CliOptions&)
{
    const std::string program = PagesProgram();
    if (program.empty()) {
        cli::PrintError(std::string("the page renderer ") + NIVORA_CLI_PAGES_PROGRAM + " is not installed beside " +
                        cli::kProgramm);
        return 1;
    }
    std::fflush(nullptr);
    ::execv(program.c_str(), argv);
    cli::PrintError("cannot start " + program + ": " + std::strerror(errno));
    return 1;
}
#endif

const char* const kInspect =
    "Opens FILE as the viewer does and prints the document as one JSON object (UTF-8): "
    "the main run, the four comparison runs, the processing state, sections, exceedances "
    "in sorted order, remarks, text lists, the diagram layout, the evaluation printout's "
    "lines and every message of the open flow under \"meldungen\". FILE.zi4 opens the "
    "measurement FILE beside it.";
const char* const kRender =
    "Writes the pages of FILE exactly as printed: diagram pages A4 landscape, evaluation "
    "pages A4 portrait. A printout of more than --max-pages pages is refused. Several "
    "files, or - for paths on stdin (one a line), are rendered into the folder --out "
    "names by a worker process each; a file that fails does not stop the others and is "
    "listed at the end with its reason.";
const char* const kExport =
    "Writes the evaluation's numbers or the measured points as CSV (RFC 4180, UTF-8 with "
    "a byte-order mark), the same numbers the evaluation printout shows.";
const char* const kSummary =
    "Prints a short text for a person, one block per file: format, stations and length of the "
    "run and of the evaluated range, each section with its exceedances, sum of p\xC2\xB2 and "
    "deduction, the route's totals and the pages of both printouts, as the evaluation pages "
    "print them. A file that fails does not stop the others.";
const char* const kKennung =
    "Prints the integrity code that the headline lines and star texts of a \".zi4\" file "
    "give, for writing processing-state files by hand.";

// One line a command. summary: {"summary", "FILE... [OPEN OPTIONS]", "...", "...",
// cli::kOpenOptions, cli::CliOperands::Files, cli::RunSummary},
const std::vector<cli::CliCommand> kCommands = {
    {"inspect", "FILE [--summary] [OPEN OPTIONS]", "print the opened document as JSON", kInspect,
     cli::kSummaryOption | cli::kOpenOptions, cli::CliOperands::OneFile, cli::RunInspect},
    {"render",
     "FILE --kind diagram|evaluation|report [--out PATH]\n"
     " [--log] [--pages A-B] [--max-pages N] [--quiet]\n"
     " [OPEN OPTIONS]\n"
     "FILE... | - --out FOLDER [--kind KIND] [--jobs N]\n"
     " [--quiet] [OPEN OPTIONS]",
     "write diagram or evaluation pages as PDF, SVG or PNG", kRender, cli::kRenderOptions | cli::kOpenOptions,
     cli::CliOperands::Files, Render},
    {"export",
     "FILE --what exceedances|sections|points\n"
     " [--out FILE.csv] [--decimal comma|point]\n"
     " [OPEN OPTIONS]",
     "write exceedances, sections or points as CSV", kExport, cli::kExportOptions | cli::kOpenOptions,
     cli::CliOperands::OneFile, cli::RunExport},
    {"summary", "FILE... [OPEN OPTIONS]", "print a short summary of each file", kSummary, cli::kOpenOptions,
     cli::CliOperands::Files, cli::RunSummary},
    {"kennung", "FILE.zi4", "print the integrity code of a \".zi4\" file", kKennung, 0, cli::CliOperands::OneFile,
     cli::RunKennung},
};

int Version()
{
    std::printf("nivora-cli %d.%d.%d.%d\n", NIVORA_VERSION_MAJOR, NIVORA_VERSION_MINOR, NIVORA_VERSION_PATCH,
                NIVORA_VERSION_TWEAK);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    cli::PrintError(cli::StdoutFault(errno));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    // The log, JSON, CSV and PDF on stdout are the same bytes as on every system (no CR added).
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    // A file-size limit makes a write fail with an error the writer reports, not end the program.
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // A closed pipe (render --log | head) ends the program like an interrupt does.
    for (int sig : {SIGINT, SIGTERM
#ifdef SIGHUP
                    , SIGHUP
#endif
#ifdef SIGPIPE
                    , SIGPIPE
#endif
         })
        std::signal(sig, OnInterrupt);

    // The program's own options stand before the command.
    static const option kLongs[] = {
        {"help", no_argument, nullptr, 'h'}, {"version", no_argument, nullptr, 'v'}, {nullptr, 0, nullptr, 0}};
#if NIVORA_CLI_DRAWS
    std::vector<std::string> texts = platform::qt::Utf8Arguments(argc, argv);
#else
    std::vector<std::string> texts(argv, argv + argc);
#endif
    std::vector<char*> words;
    for (std::string& t : texts) words.push_back(t.data());
    words.push_back(nullptr);
    opterr = 0;
    for (;;) {
        // "+": the first word that is no option is the command; its options are its own.
        const int c = getopt_long(argc, words.data(), "+:hv", kLongs, nullptr);
        if (c == -1) break;
        if (c == 'h') return cli::PrintProgramHelp(kCommands);
        if (c == 'v') return Version();
        const std::string word = words[optind - 1];
        if (optopt == 'h' || optopt == 'v') return cli::UsageError("", word.substr(0, word.find('=')) + " takes no value");
        if (optopt != 0) return cli::UsageError("", std::string("unknown option '-") + static_cast<char>(optopt) + "'");
        return cli::UsageError("", "unknown option '" + word.substr(0, word.find('=')) + "'");
    }
    if (optind >= argc) return cli::UsageError("", "a command is missing: inspect, render, export or kennung");

    const std::string name = words[optind];
    for (const cli::CliCommand& command : kCommands) {
        if (name != command.name) continue;
        cli::CliOptions options;
        const std::vector<std::string> rest(words.begin() + optind + 1, words.begin() + argc);
        switch (cli::ParseCommand(command, rest, options)) {
        case cli::ParseResult::Help: return cli::PrintCommandHelp(command);
        case cli::ParseResult::Wrong: return 2;
        case cli::ParseResult::Ok: break;
        }
        return command.run(argc, argv, options);
    }
    return cli::UsageError("", "unknown command '" + name + "'");
}
