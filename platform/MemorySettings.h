#pragma once
// Settings held in memory: for tests, and under the settings nivora-cli reads from a file.
// Group and key names compare without regard to ASCII letter case, as registry names do.

#include <map>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"

namespace platform {

class MemorySettings : public SettingsStore {
public:
    bool Has(const std::string& group, const std::string& key) const override;
    int GetInt(const std::string& group, const std::string& key, int def) const override;
    std::string GetText(const std::string& group, const std::string& key,
                        const std::string& def) const override;
    void SetInt(const std::string& group, const std::string& key, int value) override;
    void SetText(const std::string& group, const std::string& key, const std::string& value) override;
    void RemoveGroup(const std::string& group) override;

    std::vector<std::string> Groups() const;
    std::vector<std::string> Keys(const std::string& group) const;

private:
    struct NoCase {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using Values = std::map<std::string, std::string, NoCase>;
    const std::string* Find(const std::string& group, const std::string& key) const;

    std::map<std::string, Values, NoCase> groups_;
};

}  // namespace platform
