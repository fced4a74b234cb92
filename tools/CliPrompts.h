#pragma once
// Prompts of nivora-cli: every message is printed on stderr (UTF-8) and kept, in order,
// for the "meldungen" list of the JSON output.

#include <string>
#include <vector>

#include "platform/Prompts.h"

namespace cli {

class JsonWriter;

class CliPrompts : public platform::Prompts {
public:
    struct Meldung {
        platform::MessageKind kind;
        std::string text;   // Windows-1252, as sent
    };

    void Message(platform::MessageKind kind, const std::string& text) override;

    const std::vector<Meldung>& Meldungen() const { return meldungen_; }
    // [{"kind": "error|warning|information", "text": ...}, ...]
    void WriteJson(JsonWriter& json) const;

    static const char* KindName(platform::MessageKind kind);

private:
    std::vector<Meldung> meldungen_;
};

}  // namespace cli
