#pragma once
// Per-user settings: named groups ("Farben", "Druck", "Spaltenbreiten", ...) of named values.
// Texts are Windows-1252. A value that is missing, or that is not a number where a number is
// asked for, reads as the default the caller gives; nothing here throws.

#include <string>

namespace platform {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual bool Has(const std::string& group, const std::string& key) const = 0;
    virtual int GetInt(const std::string& group, const std::string& key, int def) const = 0;
    virtual std::string GetText(const std::string& group, const std::string& key,
                                const std::string& def) const = 0;
    virtual void SetInt(const std::string& group, const std::string& key, int value) = 0;
    virtual void SetText(const std::string& group, const std::string& key, const std::string& value) = 0;
    // Deletes the group with every value in it and every group below it ("group/...").
    virtual void RemoveGroup(const std::string& group) = 0;
};

// Reads a stored integer text: decimal with optional sign, or hexadecimal "0x..." (colours are
// often written that way); blanks around it are allowed. Out-of-range decimals saturate.
// False when the text is not such a number.
bool ParseSettingInt(const std::string& text, int& value);

}  // namespace platform
