/*
 * Saves and restores the main window's position, size and window state, the checked states of two
 * radio-style menu groups, and a profile table made of raw bytes plus named slots, all in an INI
 * file under the user's config location. SaveSettings writes every value through a CheckedSettings
 * store and shows the file name and reason if saving fails. LoadSettings falls back to the current
 * value for each key, places the window, restores the marks through radioMarksAfterLoad, calls
 * ApplyLanguage and copies the stored bytes last.
 */
#include "src/quarvel/window/settings.h"

#include "src/quarvel/window/main_window.h"

#include "platform/gui/window_placement.h"
#include "platform/settings/checked_settings.h"
#include "src/quarvel/lang/caption_table.h"

#include <QAction>
#include <QByteArray>
#include <QDir>
#include <QStandardPaths>

#include <algorithm>

namespace quarvel {

// The location is looked up on every call rather than cached, and QDir joins the relative part,
// subfolder included, onto it.
QString settingsFilePath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Norvik/Quarvel.ini"));
}

namespace {

const QString kTop = QStringLiteral("FormPosition/Top");
const QString kLeft = QStringLiteral("FormPosition/Left");
const QString kHeight = QStringLiteral("FormSize/Height");
const QString kWidth = QStringLiteral("FormSize/Width");
const QString kWindowState = QStringLiteral("FormSize/WindowState");
const QString kProfiles = QStringLiteral("ProffileUser/ProffileReferens");
constexpr std::array<const char*, 2> kViewKeys {"FormMainMenu/View1", "FormMainMenu/View2"};
constexpr std::array<const char*, 3> kLanguageKeys {"FormMainMenu/Language1", "FormMainMenu/Language2",
                                                     "FormMainMenu/Language3"};

// SaveSettings writes these numbers under kWindowState; LoadSettings only tells kMaximised apart
// from any other value.
enum StoredWindowState { kNormal = 0, kMinimised = 1, kMaximised = 2 };

// A missing key or non-numeric text makes toInt report failure, so the caller's value comes back;
// a stored "abc" under kTop keeps y().
int readInteger(const platform::CheckedSettings& store, const QString& key, int current)
{
    bool ok = false;
    const int value = store.value(key).toInt(&ok);
    return ok ? value : current;
}

// Booleans are kept as "0" and "1"; any other number counts as true.
std::optional<bool> readBoolean(const platform::CheckedSettings& store, const char* key)
{
    bool ok = false;
    const int value = store.value(QString::fromLatin1(key)).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value != 0;
}

// The current checked states seed the marks, so keys absent from the file keep what the menu
// shows. Only marked items get setChecked(true), and nothing is unchecked here. Example: checked
// {true, false} and stored {absent, "1"} give {false, true}.
template <size_t N>
void loadMarks(const platform::CheckedSettings& store, const std::array<QAction*, N>& items, const std::array<const char*, N>& keys,
               size_t fallback)
{
    std::array<bool, N> marks {};
    std::array<std::optional<bool>, N> stored;
    for (size_t i = 0; i < N; ++i) {
        marks[i] = items[i]->isChecked();
        stored[i] = readBoolean(store, keys[i]);
    }
    marks = radioMarksAfterLoad(marks, stored, fallback);
    for (size_t i = 0; i < N; ++i)
        if (marks[i])
            items[i]->setChecked(true);
}

}  // namespace

// Width and height are stored only when not maximised, so the stored size stays the last
// unmaximised one. Maximised is tested first, so it wins over minimised.
void TForm1::SaveSettings()
{
    platform::CheckedSettings store(settingsFilePath());
    store.setValue(kTop, y());
    store.setValue(kLeft, x());
    const bool maximised = isMaximized();
    if (!maximised) {
        store.setValue(kHeight, height());
        store.setValue(kWidth, width());
    }
    store.setValue(kWindowState, maximised ? kMaximised : isMinimized() ? kMinimised : kNormal);
    // Index i of each action array pairs with key i; LoadSettings builds its arrays in the same
    // order.
    const std::array<QAction*, 2> views {N5, N6};
    for (size_t i = 0; i < views.size(); ++i)
        store.setValue(QString::fromLatin1(kViewKeys[i]), views[i]->isChecked() ? 1 : 0);
    const std::array<QAction*, 3> languages {bbLanguage1, bbLanguage2, bbLanguage3};
    for (size_t i = 0; i < languages.size(); ++i)
        store.setValue(QString::fromLatin1(kLanguageKeys[i]), languages[i]->isChecked() ? 1 : 0);
    const ProfileTable& profiles = this->profiles();
    QByteArray table;
    // The byte table goes under one key, while each name slot gets kProfiles plus its slot number
    // as its key.
    for (uint8_t byte : profiles.Bytes)
        table.append(static_cast<char>(byte));
    store.setValue(kProfiles, table);
    for (size_t i = 0; i < ProfileTable::kSlots; ++i)
        store.setValue(kProfiles + QString::number(i), profiles.Names[i]);
    if (std::string reason; !store.save(&reason))
        dialogs_.showMessageText(localText(lang::kSettingsNotWritten).arg(store.fileName()) + QLatin1Char('\n') +
                                 QString::fromStdString(reason));
}

void TForm1::LoadSettings()
{
    const platform::CheckedSettings store(settingsFilePath());
    platform::placeWindow(*this, readInteger(store, kLeft, x()), readInteger(store, kTop, y()),
                          readInteger(store, kWidth, width()), readInteger(store, kHeight, height()));
    // A stored kMinimised counts as not maximised, so both flags are cleared and the window never
    // comes back minimised.
    const int current = isMaximized() ? kMaximised : kNormal;
    if (readInteger(store, kWindowState, current) == kMaximised)
        setWindowState(windowState() | Qt::WindowMaximized);
    else
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));

    ProfileTable& profiles = this->profiles();
    // An absent key gives an invalid QVariant, which leaves Bytes untouched further down.
    const QVariant storedTable = store.value(kProfiles);
    for (size_t i = 0; i < ProfileTable::kSlots; ++i)
        profiles.Names[i] = store.value(kProfiles + QString::number(i)).toString();
    // The view group falls back to index 1 and the language group to index 0 when nothing ends up
    // marked.
    loadMarks(store, std::array<QAction*, 2> {N5, N6}, kViewKeys, 1);
    loadMarks(store, std::array<QAction*, 3> {bbLanguage1, bbLanguage2, bbLanguage3}, kLanguageKeys, 0);
    ApplyLanguage();
    if (storedTable.isValid()) {
        // A shorter value fills the table from its start; a longer one gives its first 120 bytes.
        const QByteArray bytes = storedTable.toByteArray();
        // n is the smaller size; table bytes past n keep their previous values.
        const size_t n = std::min<size_t>(static_cast<size_t>(bytes.size()), profiles.Bytes.size());
        for (size_t i = 0; i < n; ++i)
            profiles.Bytes[i] = static_cast<uint8_t>(bytes[static_cast<qsizetype>(i)]);
    }
}

}  // namespace quarvel
