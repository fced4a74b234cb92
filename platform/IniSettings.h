#pragma once
// Settings read from an INI file ("[Farben]" then "Farbe0=255" lines), as nivora-cli --settings
// takes them. Values set later change only the copy in memory: the file is never written.
//
// The file may be UTF-8 (with or without byte order mark) or Windows-1252; texts are kept as
// Windows-1252. Lines starting with ';' or '#' are comments. Blanks around names and values are
// dropped, and a value in double quotes loses its quotes. A line that is neither a comment, a
// "[group]" header nor "key=value" is skipped and its number listed in IgnoredLines(); after a
// broken header every line up to the next good header is skipped, so that its values do not
// land in the wrong group. Values before the first header belong to the group "".

#include <string>
#include <vector>

#include "platform/MemorySettings.h"

namespace platform {

class IniSettings : public MemorySettings {
public:
    // Reads the file; false when it is no regular file, cannot be read or holds more than
    // 16 MiB (the settings then stay empty, and *reason, when given, says why).
    bool Load(const std::string& path, std::string* reason = nullptr);
    // Reads INI text as if it were the file's contents.
    void LoadText(const std::string& text);

    const std::vector<int>& IgnoredLines() const { return ignoredLines_; }   // 1-based

private:
    std::vector<int> ignoredLines_;
};

}  // namespace platform
