#pragma once
// The values of one evaluation page, read from its page-end line: "FF ... |" followed by
// KEY=VALUE items, each ending in the byte 0xBF. A key the line does not carry reads as its
// page default.

#include <map>
#include <string>

class MapSeite {
public:
    MapSeite() = default;
    explicit MapSeite(const std::string& commandLine) { Parse(commandLine); }

    // Replaces the values by those of a page-end line. Items stop at the first empty one; a
    // value ends at a second "=".
    void Parse(const std::string& commandLine);

    // The value, or the page default of the key (empty for keys without one).
    std::string Get(const std::string& key) const;
    // True only for the exact text "1".
    bool Flag(const std::string& key) const { return Get(key) == "1"; }
    bool Has(const std::string& key) const { return werte.count(key) != 0; }

    static std::string Default(const std::string& key);

    std::map<std::string, std::string> werte;
};
