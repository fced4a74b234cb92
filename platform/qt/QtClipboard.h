#pragma once
// The system clipboard through Qt.

#include "platform/Clipboard.h"

namespace platform::qt {

class QtClipboard : public Clipboard {
public:
    // Plain text; true only when the clipboard holds the text afterwards.
    bool SetText(const std::string& cp1252) override;
};

}  // namespace platform::qt
