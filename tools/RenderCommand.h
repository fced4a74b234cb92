#pragma once
// nivora-cli render FILE --kind diagram|evaluation [--out PATH] [--log] [--pages A-B] ...

#include <string>
#include <vector>

namespace cli {

int RunRender(int argc, char** argv, const std::vector<std::string>& args);

}  // namespace cli
