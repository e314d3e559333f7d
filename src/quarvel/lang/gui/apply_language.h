#pragma once

#include "src/quarvel/lang/caption_assignment.h"
#include "src/quarvel/lang/caption_table.h"

#include <array>
#include <optional>
#include <span>
#include <string>

class QObject;
class QWidget;

namespace quarvel::lang {

// Sets each named control's caption from the table, in list order: the title of a menu, category
// panel, group box or tab page, the text of a menu item, button, check box or label. A name that
// no control of the window carries is skipped; controls inside `foreign` (the windows a main window
// holds, which name their controls alike) are not the window's own.
void setCaptions(QWidget* window, std::span<const CaptionAssignment> captions, const QObject* foreign = nullptr);

// The main window's 39 captions.
extern const std::array<CaptionAssignment, 39> kMainWindowCaptions;

// Fills the whole table for the language: Russian and English from the translation file in the
// start-up folder over the built-in texts, Ukrainian built in. Without a language the table keeps
// what it holds.
void fillCaptionTable(std::optional<Language> language, const std::string& startupFolder);

}  // namespace quarvel::lang
