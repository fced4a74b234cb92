#pragma once
// The members of a document that the view and the printout derive: the page layout of the
// diagram and the lines of the evaluation printout.

namespace cli {

class JsonWriter;
struct CliSession;

void WriteDerivedMembers(JsonWriter& json, CliSession& session);

}  // namespace cli
