// Bytes on the single-instance channel, as another process of the user may send them: the
// reader takes whole messages within the bounds, waits for parts of them and refuses the rest,
// reserving nothing for what a length field only announces.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "document/UebergabeNachricht.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using uebergabe::Status;
    fuzzsupport::MemoryBudget budget(size);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const uebergabe::Ergebnis e = uebergabe::Lesen(bytes);
    switch (e.status) {
    case Status::Fertig: {
        if (e.laenge > size || e.namen.size() > uebergabe::kHoechstensNamen || !e.grund.empty()) __builtin_trap();
        for (const std::u16string& n : e.namen)
            if (n.size() > uebergabe::kHoechstensZeichen || n.find(u'\0') != std::u16string::npos) __builtin_trap();
        // Written again, the names read the same (a null name comes back empty, never longer).
        const std::string neu = uebergabe::Schreiben(e.namen);
        const uebergabe::Ergebnis wieder = uebergabe::Lesen(neu);
        if (wieder.status != Status::Fertig || wieder.namen != e.namen || neu.size() > e.laenge) __builtin_trap();
        // Any part of a whole message only waits for the rest.
        if (uebergabe::Lesen(bytes.substr(0, e.laenge - 1)).status != Status::Unvollstaendig) __builtin_trap();
        break;
    }
    case Status::Abgelehnt: {
        if (e.grund.empty() || !e.namen.empty()) __builtin_trap();
        // What is refused stays refused, whatever follows.
        const std::string mehr = std::string(bytes) + std::string(8, '\0');
        if (uebergabe::Lesen(mehr).status != Status::Abgelehnt) __builtin_trap();
        break;
    }
    case Status::Unvollstaendig:
        if (!e.namen.empty() || !e.grund.empty() || e.laenge != 0) __builtin_trap();
        break;
    }
    return 0;
}
