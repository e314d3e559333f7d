/*
 * Wraps one checked settings file under "section/key" names. Single changes save at once, while
 * the main-form block is set in full and then saved once. A run of failing saves reaches the
 * owner's callback only on its first failure after a success. It also reads the FSM item names
 * from a separate INI file.
 */
#include "src/brindor/settings/settings_store.h"

#include "platform/ini_file.h"

#include <QDir>
#include <QStandardPaths>

namespace brindor {

SettingsStore::SettingsStore()
    : SettingsStore(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                        .filePath(QStringLiteral("Norvik/Brindor.ini")))
{
}

SettingsStore::SettingsStore(const QString& fileName) : settings_(std::make_unique<platform::CheckedSettings>(fileName))
{
}

QVariant SettingsStore::value(const char* section, const QString& key, const QVariant& def) const
{
    // Section and key are joined with "/", so WindowsPosition with Form1_Top becomes
    // WindowsPosition/Form1_Top.
    return settings_->value(QString::fromLatin1(section) + QLatin1Char('/') + key, def);
}

// Leaves the change unsaved; callers follow it with save.
void SettingsStore::set(const char* section, const QString& key, const QVariant& value)
{
    settings_->setValue(QString::fromLatin1(section) + QLatin1Char('/') + key, value);
}

void SettingsStore::setValue(const char* section, const QString& key, const QVariant& value)
{
    set(section, key, value);
    save();
}

void SettingsStore::remove(const char* section, const QString& key)
{
    settings_->remove(QString::fromLatin1(section) + QLatin1Char('/') + key);
    save();
}

MainFormSettings SettingsStore::readMainForm() const
{
    MainFormSettings s;
    s.Form1_Top = value(settings::WindowsPosition, QStringLiteral("Form1_Top"), 0).toInt();
    s.Form1_Left = value(settings::WindowsPosition, QStringLiteral("Form1_Left"), 0).toInt();
    s.View = value(settings::WindowsPosition, QStringLiteral("View"), 0).toInt();
    s.RTS = value(settings::Terminal_Option, QStringLiteral("RTS"), false).toBool();
    s.DTR = value(settings::Terminal_Option, QStringLiteral("DTR"), false).toBool();
    s.vallatguage = value(settings::LengRef, QStringLiteral("vallatguage"), 0).toInt();
    return s;
}

void SettingsStore::writeMainForm(const MainFormSettings& s)
{
    set(settings::WindowsPosition, QStringLiteral("Form1_Top"), s.Form1_Top);
    set(settings::WindowsPosition, QStringLiteral("Form1_Left"), s.Form1_Left);
    set(settings::WindowsPosition, QStringLiteral("View"), s.View);
    set(settings::Terminal_Option, QStringLiteral("RTS"), s.RTS);
    set(settings::Terminal_Option, QStringLiteral("DTR"), s.DTR);
    set(settings::LengRef, QStringLiteral("vallatguage"), s.vallatguage);
    // One save after all six keys instead of one per key.
    save();
}

void SettingsStore::save()
{
    std::string reason;
    if (settings_->save(&reason)) {
        failureReported_ = false;
        return;
    }
    // A run of failed saves reports only its first failure; the flag is cleared only by a save
    // that succeeds, so a later failure is reported again.
    if (!failureReported_ && saveFailed_)
        saveFailed_(settings_->fileName(), QString::fromStdString(reason));
    failureReported_ = true;
}

QStringList readFmsCalcParamItems(const std::string& path)
{
    const platform::IniFile ini(path);
    QStringList items;
    for (int i = 0; i < 8; ++i) {
        const std::string index = std::to_string(i);
        // A missing key falls back to its own index, so an absent Name3 gives "3".
        items << QString::fromStdString(ini.readString("SET_FSN_PARAM", "Name" + index, index));
    }
    return items;
}

}  // namespace brindor
