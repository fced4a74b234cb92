#pragma once
// Prompts of nivora-cli: every message is printed on stderr (UTF-8) and kept, in order,
// for the "meldungen" list of the JSON output. The open flow's messages are printed when it
// ends: as errors when it failed ("error" ones, the reasons), else as warnings.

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
    // A system text as stderr shows it: UTF-8, line breaks without CR.
    static std::string Shown(const std::string& cp1252);

    void BeginOpen();
    void EndOpen(bool failed);

private:
    void Print(const Meldung& m, bool failed) const;

    std::vector<Meldung> meldungen_;
    bool offen_ = false;
    size_t ersteOffene_ = 0;
};

}  // namespace cli
