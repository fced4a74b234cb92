/*
 * Reads a whole settings text as a hexadecimal or decimal integer and changes value only on
 * success, so a caller's default survives a failure.
 */
#include "platform/SettingsStore.h"

#include <cstdint>

#include "base/Util.h"

namespace platform {

bool ParseSettingInt(const std::string& text, int& value)
{
    const std::string t = Trim(text);
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        // "0x" and eight digits make ten characters; leading zeros count towards that limit.
        if (t.size() > 10) return false;   // more than 32 bits
        std::uint32_t v = 0;
        for (std::size_t i = 2; i < t.size(); ++i) {
            const char c = t[i];
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return false;
            v = (v << 4) | static_cast<std::uint32_t>(d);
        }
        // The bit pattern is kept, so "0xFFFFFFFF" reads as -1.
        value = static_cast<int>(v);   // a DWORD as the registry holds it
        return true;
    }
    const char* end = nullptr;
    const int v = Atoi(t.c_str(), &end);
    // Fails when no number was read or when something follows it, as in "12a".
    if (end == t.c_str() || *end != '\0') return false;
    value = v;
    return true;
}

}  // namespace platform
