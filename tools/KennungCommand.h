#pragma once
// nivora-cli kennung FILE.zi4: the integrity code the file's headline lines and star texts
// give, for writing processing-state files by hand.

#include <string>
#include <vector>

namespace cli {

int RunKennung(const std::vector<std::string>& args);

}  // namespace cli
