#include "tools/KennungCommand.h"

#include <cstdio>

#include "document/Bearbeitungsstand.h"
#include "platform/ReadOnlyFile.h"

namespace cli {

int RunKennung(const std::vector<std::string>& args)
{
    if (args.size() != 1 || (!args[0].empty() && args[0][0] == '-')) {
        std::fprintf(stderr, "usage: nivora-cli kennung FILE.zi4\n");
        return 2;
    }
    const std::string& path = args[0];
    std::string bytes, why;
    if (platform::ReadWholeFile(path, bytes, platform::kCompanionFileLimit, &why) != platform::ReadFault::None) {
        std::fprintf(stderr, "nivora-cli: cannot read %s: %s\n", path.c_str(), why.c_str());
        return 1;
    }
    std::printf("%s\n", CBearbeitungsstand::KennungOfContent(bytes).c_str());
    return 0;
}

}  // namespace cli
