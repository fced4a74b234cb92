/*
 * Reads the whole file named in the options and prints, as one line on stdout, the code that
 * CBearbeitungsstand computes from its bytes.
 */
#include "tools/KennungCommand.h"

#include <cerrno>
#include <cstdio>

#include "state/Bearbeitungsstand.h"
#include "platform/ReadOnlyFile.h"
#include "tools/CliMessages.h"
#include "tools/CliSession.h"

namespace cli {

int RunKennung(int, char**, const CliOptions& options)
{
    const std::string& path = options.file;
    std::string bytes, why;
    if (platform::ReadWholeFile(path, bytes, platform::kCompanionFileLimit, &why) != platform::ReadFault::None) {
        PrintError("cannot read " + path + ": " + why);
        return 1;
    }
    std::printf("%s\n", CBearbeitungsstand::KennungOfContent(bytes).c_str());
    // The printed line may still sit in stdio's buffer, so a full disk can show up only at this
    // flush.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        PrintError(StdoutFault(errno));
        return 1;
    }
    return 0;
}

}  // namespace cli
