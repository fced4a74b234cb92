#pragma once
// The three program-wide switches. They are off in every build of the program and no
// operation turns them on; readers take them as arguments so tests can reach both paths.

struct ProgrammSchalter {
    bool exportVerfuegbar = false;         // export command and reading of exchange files
    bool korrekturwertVerfuegbar = false;  // correction menu entry, export of code 1002
    bool oesterreichModus = false;         // export lines for binary-record runs

    bool operator==(const ProgrammSchalter&) const = default;
};

// The switches the programs run with: all off.
inline constexpr ProgrammSchalter kProgrammSchalter{};
