// "recent.txt" bytes, as content and as the file of the settings folder.

#include <cstddef>
#include <cstdint>
#include <string>

#include "document/RecentVerwaltung.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::MemoryBudget budget(size);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CRecentVerwaltung lists;
    lists.LoadContent(bytes);

    CRecentVerwaltung fromFile;
    int fehler = 0;
    if (fromFile.Load(fuzzsupport::WriteFile("recent.txt", bytes), fehler) && fromFile.listen != lists.listen)
        __builtin_trap();   // file and content read alike
    return 0;
}
