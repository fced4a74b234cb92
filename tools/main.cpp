// nivora-cli: the headless driver. Each command lives in its own file; main only dispatches.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/InspectCommand.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: nivora-cli inspect FILE [--summary]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return Usage();
    std::string command = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "inspect") return cli::RunInspect(args);
    return Usage();
}
