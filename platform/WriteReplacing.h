#pragma once
// Writes a whole file so that it is either the new content or left as it was: the bytes go to
// a temporary file beside the target, which is closed, checked and then renamed into place.

#include <string>

namespace platform {

// path: UTF-8. False when anything failed (the target is then untouched and the temporary file
// removed); `fehler` says what, in English, for a log.
bool WriteReplacing(const std::string& path, const std::string& bytes, std::string& fehler);

}  // namespace platform
