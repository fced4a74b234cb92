#pragma once
// nivora-cli inspect FILE [--summary]: reads the measurement and prints it as JSON.

namespace cli {

struct CliOptions;

// Returns the exit status (0 done, 1 refused, unreadable, or stdout not written).
int RunInspect(int argc, char** argv, const CliOptions& options);

}  // namespace cli
