#pragma once
// The one channel for everything the user must be told or asked. The desktop program shows
// message boxes; nivora-cli prints on stderr and answers from its options.

#include <string>

namespace platform {

enum class MessageKind { Error, Warning, Information };

class Prompts {
public:
    virtual ~Prompts() = default;
    // Text is Windows-1252, exactly as the user must read it.
    virtual void Message(MessageKind kind, const std::string& text) = 0;
    // A modeless busy indication ("Moment bitte ..."); Busy(false) closes it.
    virtual void Busy(bool on, const std::string& text) { (void)on; (void)text; }
    // The first-load question for a measurement without processing state. Given the run's
    // range as read (dm); fills whether the mirror box was ticked and the kilometrage result
    // ("START;DIR" or empty). The default answers OK without changes.
    virtual void FirstLoad(int startOrig, int endeOrig, bool& spiegeln, std::string& ergebnis)
    {
        (void)startOrig;
        (void)endeOrig;
        spiegeln = false;
        ergebnis.clear();
    }
};

// Swallows everything; for callers that have nobody to tell.
class SilentPrompts : public Prompts {
public:
    void Message(MessageKind, const std::string&) override {}
};

}  // namespace platform
