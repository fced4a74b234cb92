/*
 * Keeps whole numbers and text by group and key in one QSettings object, for reading and writing
 * alike. The methods convert names and text to Qt strings on the way in and back on the way out.
 * KeyOf joins group and key; only RemoveGroup and Sync work without it.
 */
#include "platform/qt/QtSettings.h"

#include <QSettings>
#include <QString>
#include <QVariant>

#include "base/Text.h"
#include "platform/qt/QtText.h"

namespace platform::qt {

namespace {

QString KeyOf(const std::string& group, const std::string& key)
{
    // QSettings takes the slash as the group separator, which is what lets RemoveGroup drop all
    // keys of a group by its name.
    return ToQt(group) + QLatin1Char('/') + ToQt(key);
}

}  // namespace

QtSettings::QtSettings()
    : settings_(std::make_unique<QSettings>(QStringLiteral("Quendar GmbH"), QStringLiteral("Nivora")))
{
}

QtSettings::QtSettings(const std::string& iniPath)
    : settings_(std::make_unique<QSettings>(QString::fromUtf8(ValidUtf8(iniPath)), QSettings::IniFormat))
{
}

QtSettings::~QtSettings() = default;

bool QtSettings::Has(const std::string& group, const std::string& key) const
{
    return settings_->contains(KeyOf(group, key));
}

int QtSettings::GetInt(const std::string& group, const std::string& key, int def) const
{
    const QVariant v = settings_->value(KeyOf(group, key));
    if (!v.isValid()) return def;
    int value = def;
    // Values come back as text from configuration files and as numbers from the registry.
    if (v.typeId() == QMetaType::Int) return v.toInt();
    // A value that is not a number counts like a missing one and gives def.
    return ParseSettingInt(FromQt(v.toString()), value) ? value : def;
}

std::string QtSettings::GetText(const std::string& group, const std::string& key, const std::string& def) const
{
    const QVariant v = settings_->value(KeyOf(group, key));
    return v.isValid() ? FromQt(v.toString()) : def;
}

void QtSettings::SetInt(const std::string& group, const std::string& key, int value)
{
    settings_->setValue(KeyOf(group, key), value);
}

void QtSettings::SetText(const std::string& group, const std::string& key, const std::string& value)
{
    settings_->setValue(KeyOf(group, key), ToQt(value));
}

void QtSettings::RemoveGroup(const std::string& group)
{
    settings_->remove(ToQt(group));
}

void QtSettings::Sync()
{
    settings_->sync();
}

}  // namespace platform::qt
