#pragma once
// An opened document as one JSON object, keyed by the member names of its classes.

class CNivoraDoc;

namespace cli {

class JsonWriter;
class CliPrompts;

struct DocJsonOptions {
    bool summary = false;
};

// Writes the members of the document; the caller adds further keys and closes the object.
void WriteDocumentMembers(JsonWriter& json, CNivoraDoc& doc, const DocJsonOptions& options);

}  // namespace cli
