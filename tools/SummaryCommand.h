#pragma once
// nivora-cli summary FILE... [OPEN OPTIONS]: a short text for a person, one block per file: the
// format, stations and length of the run, the evaluated range, the sections with their
// exceedances, sums of p² and deductions, the route's totals and the pages of the printouts.

#include <string>
#include <vector>

namespace cli {

struct CliOptions;

// options: parsed, every FILE in options.files. Returns the exit status: 0 every file
// summarised, 1 a file was refused or unreadable (the others are still summarised).
int RunSummary(int argc, char** argv, const CliOptions& options);

}  // namespace cli
