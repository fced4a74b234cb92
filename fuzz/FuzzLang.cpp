// "lang.txt" bytes, as content and as a file in a private folder, then every key looked up.

#include <cstddef>
#include <cstdint>
#include <string>

#include "document/Uebersetzung.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::MemoryBudget budget(size);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CUebersetzung table;
    table.LoadContent(bytes);
    for (const auto& [key, text] : table.Tabelle()) (void)table.Lookup(key, true);
    (void)table.Lookup("", false);

    CUebersetzung fromFile;
    fromFile.LoadFile(fuzzsupport::WriteFile("lang.txt", bytes));
    if (fromFile.Tabelle() != table.Tabelle()) __builtin_trap();   // file and content read alike
    return 0;
}
