#pragma once
// The system clipboard for plain 8-bit text.

#include <string>

namespace platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Empties the clipboard and puts the text on it (Windows-1252). False when the clipboard
    // could not be opened; it is then left as it was.
    virtual bool SetText(const std::string& cp1252) = 0;
};

}  // namespace platform
