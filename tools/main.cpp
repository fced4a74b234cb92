// nivora-cli: the headless driver. Each command lives in its own file; main only dispatches.

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "tools/InspectCommand.h"
#include "platform/qt/PageOutput.h"
#include "platform/qt/QtSetup.h"
#include "tools/ExportCommand.h"
#include "tools/KennungCommand.h"
#include "tools/RenderCommand.h"
#include "tools/SummaryCommand.h"

namespace {

// Interrupted: the files being written go, then the program ends as the signal says.
extern "C" void OnInterrupt(int sig)
{
    platform::qt::PageOutput::RemoveTemporaryFiles();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: nivora-cli inspect FILE [--summary] [OPEN OPTIONS]\n"
                 "       nivora-cli render  FILE --kind diagram|evaluation|report [--out PATH] [--log] [--pages A-B]\n"
                 "                          [--max-pages N] [--quiet] [OPEN OPTIONS]\n"
                 "       nivora-cli render  FILE... | - --out FOLDER [--kind diagram|evaluation|report] [--jobs N] [--quiet]\n"
                 "                          [OPEN OPTIONS]\n"
                 "       nivora-cli export  FILE --what exceedances|sections|points [--out FILE.csv]\n"
                 "                          [--decimal comma|point] [OPEN OPTIONS]\n"
                 "       nivora-cli summary FILE... [OPEN OPTIONS]\n"
                 "       nivora-cli kennung FILE.zi4\n"
                 "       nivora-cli --version\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return Usage();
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
    std::string command = argv[1];
    if (command == "--version") {
        std::printf("nivora-cli %d.%d.%d.%d\n", NIVORA_VERSION_MAJOR, NIVORA_VERSION_MINOR, NIVORA_VERSION_PATCH,
                    NIVORA_VERSION_TWEAK);
        return 0;
    }
    std::vector<std::string> args = platform::qt::Utf8Arguments(argc, argv);
    args.erase(args.begin(), args.begin() + 2);
    if (command == "inspect") return cli::RunInspect(args);
    if (command == "kennung") return cli::RunKennung(args);
    if (command == "render") return cli::RunRender(argc, argv, args);
    if (command == "export") return cli::RunExport(argc, argv, args);
    if (command == "summary") return cli::RunSummary(args);
    return Usage();
}
