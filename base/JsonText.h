#pragma once
// The one JSON string escaping of both programs: the drawing log and nivora-cli's documents.

#include <string>
#include <string_view>

namespace platform {

// Appends utf8 as a JSON string in quotes: '"' and '\' escaped, backspace, form feed, line
// feed, carriage return and tab as \b, \f, \n, \r and \t, every other control character as
// \u00XX; all else unchanged.
void AppendJsonString(std::string& out, std::string_view utf8);
// The same without the quotes: a long string escaped piece by piece gives the same text.
void AppendJsonStringPart(std::string& out, std::string_view utf8);

}  // namespace platform
