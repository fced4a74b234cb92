// A settings INI, as text and as the file of --settings, then the defaults for new runs and the
// application context read from it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "document/AnwendungsEinstellungen.h"
#include "fuzz/FuzzSupport.h"
#include "platform/IniSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::MemoryBudget budget(size);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    platform::IniSettings store;
    store.LoadText(bytes);
    (void)ReadVorgabenNeueFahrten(store);
    AnwendungsKontext kontext;
    LoadAnwendungsKontext(kontext, &store, std::string());

    platform::IniSettings fromFile;
    if (!fromFile.Load(fuzzsupport::WriteFile("settings.ini", bytes))) __builtin_trap();
    AnwendungsKontext kontext2;
    LoadAnwendungsKontext(kontext2, &fromFile, std::string());
    if (!(kontext2.vorgabenNeueFahrten == kontext.vorgabenNeueFahrten)) __builtin_trap();
    return 0;
}
