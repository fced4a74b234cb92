#pragma once
// Windows-1252 <-> UTF-8 at the edges of the program (JSON, page texts, widgets).

#include <string>

namespace platform {

std::string FromCp1252(const std::string& cp1252);   // to UTF-8
// UTF-8 to Windows-1252; characters without a Windows-1252 byte become '?'.
// Invalid UTF-8 bytes are taken as Windows-1252 bytes unchanged.
std::string ToCp1252(const std::string& utf8);
// The text as valid UTF-8: well-formed sequences unchanged, any other byte read as Windows-1252.
bool IsValidUtf8(const std::string& text);
std::string ValidUtf8(const std::string& text);

}  // namespace platform
