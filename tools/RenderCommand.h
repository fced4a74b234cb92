#pragma once
// nivora-cli render FILE --kind diagram|evaluation|report [--out PATH] [--log] [--pages A-B] ...
// With several FILEs (or "-") the files go to the batch (BatchCommand.h).

#include <functional>
#include <string>
#include <vector>

namespace cli {

struct CliOptions;
struct CliSession;

int RunRender(int argc, char** argv, const CliOptions& options);

// Pages of one opened document into one output. kind is "diagram", "evaluation" or "report"
// (evaluation pages first, then the diagram pages, each with their own enclosure numbers).
struct RenderAuftrag {
    std::string kind;
    std::string out;                    // empty: only the log (options.log)
    std::vector<std::string> schutz;    // files that must not be replaced besides the document's own
    // Called as each page begins: pages of this output so far, and all it will have.
    std::function<void(int, int)> seite;
};

// Prints every failure on stderr ("nivora-cli: error: ..."); returns the exit status (0 or 1).
// files: what was written.
int RenderDocument(CliSession& session, const RenderAuftrag& auftrag, std::vector<std::string>& files);

}  // namespace cli
