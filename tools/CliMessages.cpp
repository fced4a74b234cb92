/*
 * Formats the program's stderr messages: the Print functions differ just in the label they give
 * Line, which adds the program name.
 */
#include "tools/CliMessages.h"

#include <cstdio>
#include <cstring>

namespace cli {

namespace {

// One call per line, so that lines of parallel workers do not mix.
void Line(const char* art, const std::string& text)
{
    std::fprintf(stderr, "%s: %s%s\n", kProgramm, art, text.c_str());
}

}  // namespace

void PrintError(const std::string& text) { Line("error: ", text); }
void PrintWarning(const std::string& text) { Line("warning: ", text); }
void PrintNote(const std::string& text) { Line("", text); }

int UsageError(const std::string& command, const std::string& why)
{
    PrintError(why);
    // With command "render" the hint reads "Try 'nivora-cli render --help'", with an empty one
    // "Try 'nivora-cli --help'".
    const std::string help = command.empty() ? std::string(kProgramm) : std::string(kProgramm) + " " + command;
    std::fprintf(stderr, "Try '%s --help' for more information.\n", help.c_str());
    return 2;
}

std::string StdoutFault(int error)
{
    // error is an errno value; for 0 strerror would describe a success.
    return std::string("standard output: ") + (error ? std::strerror(error) : "write failed");
}

}  // namespace cli
