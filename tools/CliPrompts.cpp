/*
 * Collects the messages sent to the user and prints them on stderr, at once or, between BeginOpen
 * and EndOpen, when the opening ends. They are stored as sent and converted when printed or
 * written as JSON, so WriteJson can list them at any time.
 */
#include "tools/CliPrompts.h"

#include <cstdio>

#include "base/Util.h"
#include "base/Text.h"
#include "tools/CliMessages.h"
#include "tools/Json.h"

namespace cli {

const char* CliPrompts::KindName(platform::MessageKind kind)
{
    switch (kind) {
    case platform::MessageKind::Error: return "error";
    case platform::MessageKind::Warning: return "warning";
    case platform::MessageKind::Information: return "information";
    }
    // Reached just for a value outside the cases above.
    return "error";
}

std::string CliPrompts::Shown(const std::string& cp1252)
{
    std::string shown = cp1252;
    ReplaceText(shown, "\r\n", "\n", true);
    return platform::FromCp1252(shown);
}

void CliPrompts::Message(platform::MessageKind kind, const std::string& text)
{
    meldungen_.push_back({kind, text});
    if (!offen_) Print(meldungen_.back(), false);
}

void CliPrompts::BeginOpen()
{
    offen_ = true;
    // Marks where the held messages begin: with two already printed it is 2, and EndOpen starts at
    // the third.
    ersteOffene_ = meldungen_.size();
}

void CliPrompts::EndOpen(bool failed)
{
    offen_ = false;
    for (size_t i = ersteOffene_; i < meldungen_.size(); ++i) Print(meldungen_[i], failed);
}

void CliPrompts::Print(const Meldung& m, bool failed) const
{
    const std::string text = Shown(m.text);
    // Information stays a plain note even after a failed opening.
    if (m.kind == platform::MessageKind::Information) PrintNote(text);
    else if (failed && m.kind == platform::MessageKind::Error) PrintError(text);
    else PrintWarning(text);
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
