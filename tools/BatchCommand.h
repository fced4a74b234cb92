#pragma once
// nivora-cli render with several FILEs (or "-": one path per line on stdin): every file is
// rendered into the folder --out names, NAME-diagramm.pdf and NAME-auswertung.pdf (or the one
// --kind; "report" gives NAME-bericht.pdf). Files are rendered by up to --jobs worker
// processes at once, each with its own document; a file that fails does not stop the others
// and is listed at the end with its reason (exit status 1).

#include <string>
#include <vector>

namespace cli {

struct CliOptions;

int RunBatch(int argc, char** argv, const CliOptions& options);

// Output base names for the inputs, in order: the file name without its last extension,
// made distinct (letter case ignored) by appending "-2", "-3", ... to later ones.
std::vector<std::string> OutputNames(const std::vector<std::string>& inputs);

}  // namespace cli
