/*
 * Applies the language of the checked language button to the caption table and Qt's translations.
 * It then sets the date format and the captions of the main window, its device windows and the
 * profile delete dialog. The caption table is filled first, since the captions set afterwards take
 * their texts from it. CategoryPanelGroup1 stays hidden while this runs.
 */
#include "src/quarvel/window/main_window.h"

#include "src/quarvel/devices/core/window_table.h"
#include "src/quarvel/devices/device_window.h"
#include "src/quarvel/lang/caption_table.h"
#include "src/quarvel/lang/caption_texts.h"
#include "src/quarvel/lang/gui/apply_language.h"

#include "platform/gui/qt_translations.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QMdiArea>

namespace quarvel {

namespace {

QLocale::Language qtLanguage(lang::Language language)
{
    // Ukrainian and any other value map to QLocale::Ukrainian.
    switch (language) {
    case lang::Language::Russian:
        return QLocale::Russian;
    case lang::Language::English:
        return QLocale::English;
    case lang::Language::Ukrainian:
        break;
    }
    return QLocale::Ukrainian;
}

}  // namespace

std::optional<lang::Language> TForm1::checkedLanguage() const
{
    // The first checked button wins; with none checked the caption table is filled with nullopt,
    // and the Qt language and date format stay as they were.
    if (bbLanguage1->isChecked())
        return lang::Language::Russian;
    if (bbLanguage2->isChecked())
        return lang::Language::English;
    if (bbLanguage3->isChecked())
        return lang::Language::Ukrainian;
    return std::nullopt;
}

void TForm1::ApplyLanguage()
{
    CategoryPanelGroup1->hide();
    const std::optional<lang::Language> language = checkedLanguage();
    lang::fillCaptionTable(language, StartupFolder());
    if (language) {
        platform::useInterfaceLanguage(qtLanguage(*language));
        // The date field keeps the form it was made with; the language's own replaces it.
        dtpManuf->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    }
    lang::setCaptions(this, lang::kMainWindowCaptions, MdiArea);
    lbCodeCLoad->setText(localText(lang::kCodeCLabel));
    for (const DeviceWindowRow& row : kDeviceWindows) {
        // The profile delete dialog takes its captions between the KW and the KM windows.
        if (row.kind == DeviceWindowKind::TForm10 && Form8 != nullptr)
            lang::setCaptions(Form8, profileDialogCaptions());
        if (DeviceWindow* window = deviceWindowOf(row.kind))
            window->applyCaptions();
    }
    CategoryPanelGroup1->show();
}

}  // namespace quarvel
