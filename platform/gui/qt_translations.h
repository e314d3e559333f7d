#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace platform {

// Qt's own texts (the buttons of a message box, the file and print dialogs) and the dates Qt shows
// in the program's interface language, in place of the desktop's: Qt's translation for it
// replaces the one installed before, so every open and later standard dialog follows, and the
// language's locale (in the desktop's country where Qt has that pair) becomes the default, which
// every window takes for its dates. Numbers the programs write follow the desktop
// (QLocale::system()), never the interface. False, with Qt's English, when Qt has no translation
// for the language.
bool useInterfaceLanguage(QLocale::Language language);

// For a program without a language choice: Qt's own texts in the desktop's language. False, with
// Qt's English, when there is no translation for it.
bool loadQtTranslations();

// The language a name gives, such as a language file's section "Russian" or "Українська": Qt's
// English name or the language's own name, without regard to case; none for a name Qt does not
// know.
std::optional<QLocale::Language> languageNamed(const QString& name);

}  // namespace platform
