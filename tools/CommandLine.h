#pragma once
// The command line of nivora-cli: GNU conventions through getopt_long. Options may stand
// anywhere among the operands, "--name value" and "--name=value" are the same, an unambiguous
// prefix of a long name serves for it, "--" ends the options, "-" is an operand. Every command
// takes -h/--help, which prints its help on stdout.

#include <string>
#include <vector>

namespace cli {

struct CliOptions;

// Option groups a command takes.
enum CliOptionGroup : unsigned {
    kOpenOptions = 1u << 0,     // how the file is opened (OPEN OPTIONS)
    kSummaryOption = 1u << 1,   // inspect --summary
    kRenderOptions = 1u << 2,   // --kind --out --log --pages --max-pages --jobs --quiet
    kExportOptions = 1u << 3,   // --what --out --decimal
};

enum class CliOperands { OneFile, Files };

struct CliCommand {
    const char* name;
    const char* synopsis;      // after "nivora-cli NAME "; a "\n" starts a further form
    const char* purpose;       // one line in the program's help
    const char* description;   // the command's help, before its options
    unsigned options;          // CliOptionGroup bits
    CliOperands operands;
    // Runs the command; argc/argv are the program's own.
    int (*run)(int argc, char** argv, const CliOptions& options);
};

enum class ParseResult { Ok, Help, Wrong };

// Parses the words after the command name into options. Wrong: the reason is printed.
ParseResult ParseCommand(const CliCommand& command, const std::vector<std::string>& words, CliOptions& options);

// Help on stdout; returns the exit status (0, or 1 when stdout cannot be written).
int PrintCommandHelp(const CliCommand& command);
int PrintProgramHelp(const std::vector<CliCommand>& commands);

}  // namespace cli
