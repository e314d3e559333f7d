#include "src/brindor/settings/settings_store.h"

#include "platform/ini_file.h"

namespace brindor {

SettingsStore::SettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Norvik"),
                                            QStringLiteral("Brindor")))
{
}

SettingsStore::SettingsStore(const QString& fileName)
    : settings_(std::make_unique<QSettings>(fileName, QSettings::IniFormat))
{
}

QVariant SettingsStore::value(const char* section, const QString& key, const QVariant& def) const
{
    return settings_->value(QString::fromLatin1(section) + QLatin1Char('/') + key, def);
}

void SettingsStore::setValue(const char* section, const QString& key, const QVariant& value)
{
    settings_->setValue(QString::fromLatin1(section) + QLatin1Char('/') + key, value);
    settings_->sync();
}

void SettingsStore::remove(const char* section, const QString& key)
{
    settings_->remove(QString::fromLatin1(section) + QLatin1Char('/') + key);
    settings_->sync();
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
    settings_->beginGroup(QString::fromLatin1(settings::WindowsPosition));
    settings_->setValue(QStringLiteral("Form1_Top"), s.Form1_Top);
    settings_->setValue(QStringLiteral("Form1_Left"), s.Form1_Left);
    settings_->setValue(QStringLiteral("View"), s.View);
    settings_->endGroup();
    settings_->beginGroup(QString::fromLatin1(settings::Terminal_Option));
    settings_->setValue(QStringLiteral("RTS"), s.RTS);
    settings_->setValue(QStringLiteral("DTR"), s.DTR);
    settings_->endGroup();
    settings_->beginGroup(QString::fromLatin1(settings::LengRef));
    settings_->setValue(QStringLiteral("vallatguage"), s.vallatguage);
    settings_->endGroup();
    settings_->sync();
}

QStringList readFmsCalcParamItems(const std::string& path)
{
    const platform::IniFile ini(path);
    QStringList items;
    for (int i = 0; i < 8; ++i) {
        const std::string index = std::to_string(i);
        items << QString::fromStdString(ini.readString("SET_FSN_PARAM", "Name" + index, index));
    }
    return items;
}

}  // namespace brindor
