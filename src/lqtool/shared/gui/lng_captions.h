#pragma once

#include <string>

class QComboBox;
class QWidget;

namespace lqtool {

class LngFile;

// The captions of a form from the chosen language's section: every label, push button, check
// box, group box, tab page, menu and menu item under `form` whose object name has a non-empty
// text there takes it. Radio buttons, tool buttons, combo items and the form's own title keep
// the form's texts.
void ApplyLngCaptions(QWidget* form, const LngFile& lng);

// Qt's own texts and dates in the language the tool's texts are in: Russian, that of the built-in
// texts, when the file has no section for the chosen language; the section's language when Qt
// knows its name; otherwise, for a section in a language Qt does not know, the desktop's.
void UseLngLanguage(const LngFile& lng);

// The languages the file offers, the chosen one selected (none when it is not offered), without
// running the list's change handler.
void FillLanguageList(QComboBox* list, const LngFile& lng);
// The language chosen in the list becomes the file's SELECTED, for the next start, after the
// notice that the program must be started again.
void StoreChosenLanguage(QWidget* window, const QComboBox* list, const std::string& lngPath, const std::string& notice);

}  // namespace lqtool
