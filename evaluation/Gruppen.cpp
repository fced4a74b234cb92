#include "evaluation/Gruppen.h"

std::vector<std::string> SplitGroups(const std::string& text)
{
    std::vector<std::string> groups;
    size_t search = 0;
    size_t close = std::string::npos;   // the "]" that closed the previous group
    while (true) {
        size_t open = text.find('[', search);
        if (open == std::string::npos) break;
        size_t start = open + 1;
        // No "]" lies between the previous group's start and its "]", so the same "]" also
        // closes a group opened before it.
        if (close == std::string::npos || close < start) close = text.find(']', start);
        if (close == std::string::npos) break;
        groups.emplace_back(text, start, close - start);
        search = start;
    }
    return groups;
}

std::vector<std::string> SplitFields(const std::string& text, char sep)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        size_t p = text.find(sep, start);
        if (p == std::string::npos) {
            fields.emplace_back(text, start, std::string::npos);
            return fields;
        }
        fields.emplace_back(text, start, p - start);
        start = p + 1;
    }
}
