#pragma once
// File names between the program's strings and std::filesystem. A path held in a std::string is
// UTF-8 on every system (on Linux the file system's own bytes); on Windows std::filesystem
// would read a narrow string in the ANSI code page and hand one back in UTF-8, so every change
// of form goes through these two functions.
//
// A path stored in a processing-state file was written on Windows: Windows-1252 bytes, "\" as
// separator. StoredPathToUtf8 gives it the program's form, so that it names the same file on
// every system (a drive letter keeps its meaning on Windows only).

#include <filesystem>
#include <string>

namespace platform {

std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string Utf8FromPath(const std::filesystem::path& path);

// Windows-1252 to UTF-8, every "\" a "/".
std::string StoredPathToUtf8(const std::string& cp1252);

}  // namespace platform
