#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// A settings store in QSettings' ini form over a file from outside. QSettings opens its file
// itself and reads it whole, so a FIFO there would block the program for ever and a huge file end
// it; here the file is read through readRegularFile's checks (at most the settings limit) into a
// private copy, which QSettings parses (in the temporary folder, else beside the file). A refused
// file leaves the store empty (it keeps what is set during the run) and is never written over.
// save() replaces the file whole with what it holds now and the changes made since the last save,
// so what another program stored meanwhile stays.
class CheckedSettings {
public:
    explicit CheckedSettings(QString path);
    ~CheckedSettings();
    CheckedSettings(const CheckedSettings&) = delete;
    CheckedSettings& operator=(const CheckedSettings&) = delete;

    const QString& fileName() const { return path_; }

    // Keys in QSettings' "section/key" form.
    QVariant value(const QString& key, const QVariant& def = {}) const;
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    // False with the system's reason (in English) when the file was refused or cannot be written.
    bool save(std::string* reason = nullptr);

private:
    // A new private copy holding bytes, with the changes since the last save applied again.
    bool stage(const std::string& bytes, std::string& reason);
    // The same, with the copies beside the file from now on, where the temporary folder takes none
    // (full, missing); a healthy file is never read as empty for want of room elsewhere.
    bool stageBesideFile(const std::string& bytes, std::string& reason);
    // Writes bytes into a new private copy in the store's folder.
    bool writeCopy(const std::string& bytes, QString& copy, std::string& reason);

    QString path_;
    std::unique_ptr<QTemporaryDir> folder_;
    bool besideFile_ = false;  // the temporary folder took no copy, so they go beside the file
    int copies_ = 0;  // a new copy per load, so QSettings never mistakes it for one it read before
    std::unique_ptr<QSettings> store_;
    std::string loaded_;  // the file's bytes as last read or written
    std::string refusal_;  // why the file was refused when it was read; empty when it was not
    std::vector<std::pair<QString, std::optional<QVariant>>> changes_;  // nothing: removed
};

}  // namespace platform
