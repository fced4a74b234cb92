/*
 * Turns INI text into entries of the in-memory settings, one line at a time. Load reads the whole
 * file under a size limit and hands it to LoadText, which appends through the base class without
 * searching. Sorting and the merging of repeated names are left to the base class, so lines must
 * be appended in file order for the last value to win.
 */
#include "platform/IniSettings.h"

#include <algorithm>

#include "base/Util.h"
#include "platform/ReadOnlyFile.h"
#include "base/Text.h"

namespace platform {

bool IniSettings::Load(const std::string& path, std::string* reason)
{
    std::string text;
    if (ReadWholeFile(path, text, kCompanionFileLimit, reason) != ReadFault::None) return false;
    LoadText(text);
    return true;
}

void IniSettings::LoadText(const std::string& input)
{
    std::string_view text = input;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // A line's name and value with their length bytes take no more room than the line did.
    Reserve(text.size() + 16, static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    // Values before the first header go to "", even if an earlier LoadText ended in another group.
    AppendGroup("");
    bool groupOk = true;
    int number = 0;
    std::size_t pos = 0;
    // With <=, empty text and the end after a final newline give one more empty line, which is
    // skipped.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        const std::string line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++number;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            const std::string name = line.size() > 2 && line.back() == ']'
                                         ? Trim(line.substr(1, line.size() - 2))
                                         : std::string();
            groupOk = !name.empty();
            if (groupOk) AppendGroup(ToCp1252(name));
            else ignoredLines_.push_back(number);
            continue;
        }
        // The first '=' splits the line: "a=b=c" gives key "a" and value "b=c".
        const std::size_t eq = line.find('=');
        const std::string key = eq == std::string::npos ? std::string() : Trim(line.substr(0, eq));
        if (!groupOk || key.empty()) {
            ignoredLines_.push_back(number);
            continue;
        }
        std::string value = Trim(line.substr(eq + 1));
        // The size check keeps a lone quote from counting as both opening and closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        Append(ToCp1252(key), ToCp1252(value));
    }
}

}  // namespace platform
