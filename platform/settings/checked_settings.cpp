/*
 * Keeps settings in a QSettings ini store that parses a private copy of the file, never the file
 * itself, and writes them back whole. The file is read through readSettings and staged by stage
 * and writeCopy into a fresh numbered copy; every setValue or remove goes both to the store and to
 * the changes_ log. If the temporary folder takes no copy, stageBesideFile moves copies next to
 * the file for good. save re-reads the file, restages it with the log replayed when it changed,
 * syncs the copy and replaces the file atomically only when the bytes differ.
 */
#include "platform/settings/checked_settings.h"

#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "platform/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The file as it is now: nothing for a missing one; false when it is refused.
bool readSettings(const QString& path, std::string& bytes, std::string& reason)
{
    FileRefusal refusal = FileRefusal::Missing;
    std::optional<std::string> read = readRegularFile(localPath(path), IniFile::kSettingsFileLimit, &refusal);
    if (!read && refusal != FileRefusal::Missing) {
        reason = refusalReason(refusal);
        return false;
    }
    // A missing file gives empty bytes, which stage turns into an empty store.
    bytes = std::move(read).value_or(std::string());
    return true;
}

}  // namespace

CheckedSettings::CheckedSettings(QString path) : path_(std::move(path))
{
    // A refused file leaves an empty store, which still keeps this run's values.
    std::string ignored;
    if (!readSettings(path_, loaded_, refusal_))
        loaded_.clear();
    // A failed stage leaves store_ null, so value returns its default and setValue and remove do
    // nothing.
    stage(loaded_, ignored);
}

CheckedSettings::~CheckedSettings() = default;

QVariant CheckedSettings::value(const QString& key, const QVariant& def) const
{
    return store_ ? store_->value(key, def) : def;
}

void CheckedSettings::setValue(const QString& key, const QVariant& value)
{
    if (!store_)
        return;
    store_->setValue(key, value);
    // Logged so that a later restage, over another program's file or a copy moved beside the file,
    // can apply it again.
    changes_.emplace_back(key, value);
}

void CheckedSettings::remove(const QString& key)
{
    if (!store_)
        return;
    store_->remove(key);
    changes_.emplace_back(key, std::nullopt);
}

bool CheckedSettings::stage(const std::string& bytes, std::string& reason)
{
    // Until the new copy holds everything, the store keeps the one it has.
    QString copy;
    if (!writeCopy(bytes, copy, reason))
        return !besideFile_ && stageBesideFile(bytes, reason);
    auto staged = std::make_unique<QSettings>(copy, QSettings::IniFormat);
    for (const auto& [key, value] : changes_) {
        if (value)
            staged->setValue(key, *value);
        else
            staged->remove(key);
    }
    store_ = std::move(staged);
    return true;
}

bool CheckedSettings::stageBesideFile(const std::string& bytes, std::string& reason)
{
    std::unique_ptr<QTemporaryDir> previous = std::move(folder_);  // holds the store's copy meanwhile
    besideFile_ = true;
    if (stage(bytes, reason))
        return true;
    // On failure the old folder, still holding the store's copy, comes back, and copies stay in
    // the temporary folder.
    folder_ = std::move(previous);
    besideFile_ = false;
    return false;
}

bool CheckedSettings::writeCopy(const std::string& bytes, QString& copy, std::string& reason)
{
    if (!folder_) {
        if (besideFile_) {
            const QFileInfo file(path_);
            QDir().mkpath(file.absolutePath());
            folder_ = std::make_unique<QTemporaryDir>(file.absoluteDir().filePath("." + file.fileName() + "-XXXXXX"));
        } else {
            folder_ = std::make_unique<QTemporaryDir>();
        }
    }
    if (!folder_->isValid()) {
        reason = folder_->errorString().toStdString();
        return false;
    }
    // Each copy gets a new number: the first is settings-1.ini, the next settings-2.ini.
    copy = folder_->filePath(QStringLiteral("settings-%1.ini").arg(++copies_));
    const auto size = static_cast<qint64>(bytes.size());
    QFile file(copy);
    // Empty bytes write no file, so the copy's path names nothing until QSettings syncs there.
    if (!bytes.empty() && (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), size) != size || !file.flush())) {
        reason = file.errorString().toStdString();
        file.remove();
        return false;
    }
    return true;
}

bool CheckedSettings::save(std::string* reason)
{
    std::string why;
    const auto fail = [&] {
        if (reason)
            *reason = why;
        return false;
    };
    // Written over, a refused file would lose all it holds for the values of one program.
    std::string current;
    if (!refusal_.empty())
        why = refusal_;
    if (!why.empty() || !readSettings(path_, current, why))
        return fail();
    // When another program changed the file since it was loaded, its bytes are staged with this
    // run's changes on top, so both are kept.
    if (current != loaded_ && !stage(current, why))
        return fail();
    if (!store_) {
        why = "The settings have no private copy";
        return fail();
    }
    store_->sync();
    // The temporary folder may have filled since the copy was made.
    if (store_->status() == QSettings::AccessError && !besideFile_ && stageBesideFile(current, why))
        store_->sync();
    std::string bytes;
    if (store_->status() == QSettings::AccessError) {
        why = "The settings could not be prepared in " + localPath(store_->fileName());
        return fail();
    }
    if (!readSettings(store_->fileName(), bytes, why))
        return fail();
    // An unchanged result leaves the file untouched.
    if (bytes != current) {
        QDir().mkpath(QFileInfo(path_).absolutePath());
        if (!writeFileAtomically(localPath(path_), bytes, &why))
            return fail();
    }
    // The written bytes become the new base and the log starts empty, so later changes replay on
    // these alone.
    loaded_ = std::move(bytes);
    changes_.clear();
    return true;
}

}  // namespace platform
