#pragma once
// nivora-cli inspect FILE [--summary]: reads the measurement and prints it as JSON.

#include <string>
#include <vector>

namespace cli {

// args are the words after "inspect". Returns the exit status (0 done, 1 refused or
// unreadable, 2 wrong usage).
int RunInspect(const std::vector<std::string>& args);

}  // namespace cli
