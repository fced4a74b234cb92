#include "tools/CliPrompts.h"

#include <cstdio>

#include "measurement/Util.h"
#include "platform/Text.h"
#include "tools/Json.h"

namespace cli {

const char* CliPrompts::KindName(platform::MessageKind kind)
{
    switch (kind) {
    case platform::MessageKind::Error: return "error";
    case platform::MessageKind::Warning: return "warning";
    case platform::MessageKind::Information: return "information";
    }
    return "error";
}

void CliPrompts::Message(platform::MessageKind kind, const std::string& text)
{
    meldungen_.push_back({kind, text});
    std::string shown = text;
    ReplaceText(shown, "\r\n", "\n", true);
    std::fprintf(stderr, "%s: %s\n", KindName(kind), platform::FromCp1252(shown).c_str());
}

void CliPrompts::WriteJson(JsonWriter& json) const
{
    json.BeginArray();
    for (const Meldung& m : meldungen_) {
        json.BeginObject();
        json.Key("kind");
        json.String(KindName(m.kind));
        json.Cp1252("text", m.text);
        json.EndObject();
    }
    json.EndArray();
}

}  // namespace cli
