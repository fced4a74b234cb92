#include "tools/KennungCommand.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "document/Bearbeitungsstand.h"

namespace cli {

int RunKennung(const std::vector<std::string>& args)
{
    if (args.size() != 1 || (!args[0].empty() && args[0][0] == '-')) {
        std::fprintf(stderr, "usage: nivora-cli kennung FILE.zi4\n");
        return 2;
    }
    const std::string& path = args[0];
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
    if (!in.is_open()) {
        std::fprintf(stderr, "nivora-cli: cannot open %s\n", path.c_str());
        return 1;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        std::fprintf(stderr, "nivora-cli: cannot read %s\n", path.c_str());
        return 1;
    }
    std::printf("%s\n", CBearbeitungsstand::KennungOfContent(bytes).c_str());
    return 0;
}

}  // namespace cli
