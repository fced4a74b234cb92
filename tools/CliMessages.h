#pragma once
// Every line nivora-cli writes on stderr begins with "nivora-cli: ". Then:
//   "error: "    the command fails; the exit status is not 0
//   "warning: "  something is not as it should be, and the command goes on
//   nothing      a plain report ("wrote out/d.pdf", progress, a batch's tally)
// Texts of the system's own messages (German) follow the prefix as they are.

#include <string>

namespace cli {

inline constexpr const char* kProgramm = "nivora-cli";

void PrintError(const std::string& text);
void PrintWarning(const std::string& text);
void PrintNote(const std::string& text);

// A usage error: the error line, then where help is; returns 2, the status of wrong usage.
// command: the subcommand whose help to point to; empty for the program's.
int UsageError(const std::string& command, const std::string& why);

// What a failed write of stdout says: "standard output: " and the system's reason.
std::string StdoutFault(int error);

}  // namespace cli
