// nivora-cli: the headless driver. Each command lives in its own file; main only dispatches.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/InspectCommand.h"
#include "tools/KennungCommand.h"
#include "tools/RenderCommand.h"

namespace {

int Usage()
{
    std::fprintf(stderr,
                 "usage: nivora-cli inspect FILE [--summary] [OPEN OPTIONS]\n"
                 "       nivora-cli render  FILE --kind diagram|evaluation [--out PATH] [--log] [--pages A-B] [OPEN OPTIONS]\n"
                 "       nivora-cli kennung FILE.zi4\n"
                 "       nivora-cli --version\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return Usage();
    std::string command = argv[1];
    if (command == "--version") {
        std::printf("nivora-cli %d.%d.%d.%d\n", NIVORA_VERSION_MAJOR, NIVORA_VERSION_MINOR, NIVORA_VERSION_PATCH,
                    NIVORA_VERSION_TWEAK);
        return 0;
    }
    std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "inspect") return cli::RunInspect(args);
    if (command == "kennung") return cli::RunKennung(args);
    if (command == "render") return cli::RunRender(argc, argv, args);
    return Usage();
}
