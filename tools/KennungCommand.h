#pragma once
// nivora-cli kennung FILE.zi4: the integrity code the file's headline lines and star texts
// give, for writing processing-state files by hand.

namespace cli {

struct CliOptions;

int RunKennung(int argc, char** argv, const CliOptions& options);

}  // namespace cli
