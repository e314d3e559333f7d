#pragma once

#include "platform/settings/checked_settings.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <string>

// Brindor's settings under the current user, one section per group of keys, and the optional
// "FMSParameter.ini" of the current folder.
namespace brindor {

namespace settings {
inline constexpr const char* WindowsPosition = "WindowsPosition";
inline constexpr const char* Terminal_Option = "Terminal_Option";
inline constexpr const char* LengRef = "LengRef";
inline constexpr const char* UserOption = "UserOption";
inline constexpr const char* AvtoSave = "AvtoSave";
inline constexpr const char* Property_bore = "Property_bore";
inline constexpr const char* Protocol_Name = "Protocol_Name";
}  // namespace settings

// What the main form keeps between runs.
struct MainFormSettings {
    int Form1_Top = 0;
    int Form1_Left = 0;
    int View = 0;  // 0 normal, 1 engineering
    bool RTS = false;
    bool DTR = false;
    int vallatguage = 0;  // LanguageIndex
};

// A file that is no regular settings file (a FIFO, a folder, one past the settings limit) is
// refused: the settings start at their defaults and the file is never written over. Each change is
// saved at once; a save that fails is reported to the owner, once until a save succeeds again.
class SettingsStore {
public:
    // The user's store (~/.config/Norvik/Brindor.ini), or the given file (tests).
    SettingsStore();
    explicit SettingsStore(const QString& fileName);

    MainFormSettings readMainForm() const;
    void writeMainForm(const MainFormSettings& values);

    // Any key of any section, for the forms that keep their own keys; the default when missing.
    QVariant value(const char* section, const QString& key, const QVariant& def) const;
    void setValue(const char* section, const QString& key, const QVariant& value);
    void remove(const char* section, const QString& key);

    // Told the file and the system's reason (in English) when the settings could not be saved.
    using SaveFailed = std::function<void(const QString& fileName, const QString& reason)>;
    void onSaveFailed(SaveFailed report) { saveFailed_ = std::move(report); }

private:
    void set(const char* section, const QString& key, const QVariant& value);
    void save();

    std::unique_ptr<platform::CheckedSettings> settings_;
    SaveFailed saveFailed_;
    bool failureReported_ = false;
};

inline constexpr const char* kFmsParameterFile = "FMSParameter.ini";

// The eight items of the FSM calculation-parameter list: Name0 .. Name7 of SET_FSN_PARAM, each
// absent key (or a missing file) giving the index in decimal.
QStringList readFmsCalcParamItems(const std::string& path);

}  // namespace brindor
