#pragma once
// The command line of nivora, read before Qt starts: help and version need no display, and a
// word that is neither a file nor an option of ours or Qt's is refused before it could be
// opened or handed to a running viewer.
//
//   nivora [FILE...]
//   nivora /p FILE | /pt FILE [PRINTER]      (also -p, -pt)
//   nivora --screenshot OUT.png [FILE]
//   nivora -h | --help | -v | --version
//
// "--" ends the options. Qt's own options (-platform NAME, -display NAME, -style NAME, ...)
// are left in place for the application object, which takes them out.

#include <string>
#include <vector>

namespace app {

struct CommandLine {
    enum class Action { Open, Print, Screenshot, Help, Version, Wrong };
    Action action = Action::Open;
    std::vector<std::string> files;   // as given (the system's bytes)
    std::string printer;              // /pt
    std::string screenshot;           // --screenshot OUT.png
    std::string error;                // Wrong: why
};

CommandLine ParseCommandLine(int argc, char** argv);

// Prints the help on stdout; returns the exit status.
int PrintHelp();
// "nivora: error: WHY" and where help is, on stderr; returns 2.
int PrintUsageError(const std::string& why);

}  // namespace app
