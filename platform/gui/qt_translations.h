#pragma once

#include <QLocale>

namespace platform {

// Qt's own texts (the file dialogs, the buttons of a message box) in the desktop's language, from
// the distribution's translations of Qt; the program's own texts are its own business. False, and
// Qt's English kept, when there is no translation for the language.
bool loadQtTranslations(const QLocale& locale = QLocale::system());

}  // namespace platform
