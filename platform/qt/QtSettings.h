#pragma once
// The per-user settings of the desktop program, kept by QSettings under the organisation
// "Quendar GmbH" and the application "Nivora" (the registry on Windows, a configuration file
// elsewhere). Group and key names are case-sensitive outside Windows.

#include <memory>
#include <string>

#include "platform/SettingsStore.h"

class QSettings;
class QString;

namespace platform::qt {

class QtSettings : public SettingsStore {
public:
    QtSettings();
    // The same settings kept in an INI file of our choosing instead (UTF-8 path); for tests.
    explicit QtSettings(const std::string& iniPath);
    ~QtSettings() override;

    bool Has(const std::string& group, const std::string& key) const override;
    int GetInt(const std::string& group, const std::string& key, int def) const override;
    std::string GetText(const std::string& group, const std::string& key,
                        const std::string& def) const override;
    void SetInt(const std::string& group, const std::string& key, int value) override;
    void SetText(const std::string& group, const std::string& key, const std::string& value) override;
    void RemoveGroup(const std::string& group) override;

    void Sync();   // writes pending changes now (otherwise done later and on destruction)

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace platform::qt
