/*
 * Provides a fixed-size dialog for editing one caption in both languages in the translator file.
 * When shown, it disables the main window and fills the list from one snapshot of the file, each
 * row in the language checked in the main window. Selecting a row loads that entry's text in both
 * languages into the two edits, and saving writes back each edit that is changed and not empty.
 * Closing re-enables the main window and reapplies the language.
 */
#include "src/quarvel/editor/translation_editor.h"

#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/ini_file_work.h"
#include "src/quarvel/lang/translation_file.h"

#include "platform/gui/dialogs.h"
#include "platform/gui/named.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace quarvel {

namespace {

using platform::named;

// Language number 2 means English, and any other number, including 1, means Russian; sectionOf
// follows the same rule.
lang::Language languageOf(int language)
{
    return language == 2 ? lang::Language::English : lang::Language::Russian;
}

const char* sectionOf(int language)
{
    return language == 2 ? lang::kEnglishSection : lang::kRussianSection;
}

// An entry outside the caption range, such as -1 when no row is selected, gives an empty string.
// Otherwise it returns the file's value, falling back to the built-in caption for that language.
QString editorText(const lang::TIniFileWork::Snapshot& ini, int entry, int language)
{
    if (entry < 0 || entry >= lang::kCaptionCount)
        return {};
    return ini.ReadUnicodeString(QString::fromLatin1(sectionOf(language)), lang::captionKey(entry),
                                 lang::builtinCaption(entry, languageOf(language)));
}

}  // namespace

TForm9::TForm9(TranslationEditorHost& host) : QWidget(nullptr, Qt::Dialog), host_(host)
{
    setObjectName(QStringLiteral("TForm9"));
    setFixedSize(583, 336);
    lbItemLanguage = named(new QLabel(this), "lbItemLanguage");
    lbItemLanguage->move(8, 8);
    lbTransleite1 = named(new QLabel(this), "lbTransleite1");
    lbTransleite1->move(288, 8);
    lbTranslite2 = named(new QLabel(this), "lbTranslite2");
    lbTranslite2->move(288, 54);
    lbItemCaptions = named(new QListWidget(this), "lbItemCaptions");
    lbItemCaptions->setGeometry(8, 27, 265, 270);
    edTranslite1 = named(new QLineEdit(this), "edTranslite1");
    edTranslite1->setGeometry(288, 27, 287, 21);
    edTranslite2 = named(new QLineEdit(this), "edTranslite2");
    edTranslite2->setGeometry(288, 73, 287, 21);
    bbSave = named(new QPushButton(this), "bbSave");
    bbSave->setGeometry(408, 108, 75, 25);
    bbClose = named(new QPushButton(this), "bbClose");
    bbClose->setGeometry(500, 108, 75, 25);

    // A click reloads the row, also the one already selected (dropping what was typed); the arrow
    // keys choose a row without a click. A click on another row runs both, with the same result.
    connect(lbItemCaptions, &QListWidget::itemClicked, this, [this] { lbItemCaptionsClick(); });
    connect(lbItemCaptions, &QListWidget::currentRowChanged, this, [this] { lbItemCaptionsClick(); });
    connect(bbSave, &QPushButton::clicked, this, [this] { bbSaveClick(); });
    connect(bbClose, &QPushButton::clicked, this, [this] { bbCloseClick(); });

    // Centres the dialog on the primary screen when there is one; otherwise it keeps its default
    // position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

std::string TForm9::translatorPath() const { return lang::translatorFilePath(host_.StartupFolder()); }

// Opens and snapshots the file anew on each call, so the result reflects writes made by saveEdit.
QString TForm9::getEditorText(int entry, int language) const
{
    return editorText(lang::TIniFileWork(translatorPath()).takeSnapshot(), entry, language);
}

int TForm9::selectedEntry() const
{
    const int row = lbItemCaptions->currentRow();
    return row < 0 ? -1 : entryOfRow(row);
}

void TForm9::FormShow()
{
    const lang::CaptionTable& table = lang::captionTable();
    setWindowTitle(table.Caption(caption::kEditorTitle));
    lbItemLanguage->setText(table.Caption(caption::kEditorList));
    lbTransleite1->setText(table.Caption(caption::kEditorLanguage1));
    lbTranslite2->setText(table.Caption(caption::kEditorLanguage2));
    bbSave->setText(table.Caption(caption::kEditorSave));
    bbClose->setText(table.Caption(caption::kEditorCancel));
    for (QLabel* label : {lbItemLanguage, lbTransleite1, lbTranslite2})
        label->adjustSize();

    // Blocks the list's signals while it is cleared, filled and left with no current row, so these
    // changes do not reload the edits.
    const QSignalBlocker blocker(lbItemCaptions);
    lbItemCaptions->clear();
    host_.setMainWindowEnabled(false);
    const int listLanguage = host_.checkedLanguage() == lang::Language::English ? 2 : 1;
    // The whole list from one read of the file.
    const auto ini = lang::TIniFileWork(translatorPath()).takeSnapshot();
    for (int row = 0; row < kRows; ++row)
        lbItemCaptions->addItem(editorText(ini, entryOfRow(row), listLanguage));
    // No row is selected after filling, so the edits stay as they are until the user picks one.
    lbItemCaptions->setCurrentRow(-1);
}

void TForm9::FormClose()
{
    host_.setMainWindowEnabled(true);
    host_.ApplyLanguage();
}

void TForm9::lbItemCaptionsClick()
{
    const int entry = selectedEntry();
    edTranslite1->setText(getEditorText(entry, 1));
    edTranslite2->setText(getEditorText(entry, 2));
}

// Reloads the selected row's texts from the file, replacing what was typed; it does not close the
// dialog.
void TForm9::bbCloseClick() { lbItemCaptionsClick(); }

void TForm9::saveEdit(const QLineEdit* edit, int entry, int language)
{
    const QString text = edit->text();
    // Nothing is written for an empty edit, when no row is selected, or when the text equals what
    // the file already gives, built-in default included.
    if (text.isEmpty() || entry < 0 || text == getEditorText(entry, language))
        return;
    lang::TIniFileWork ini(translatorPath());
    ini.WriteUnicodeString(QString::fromLatin1(sectionOf(language)), lang::captionKey(entry), text);
}

void TForm9::bbSaveClick()
{
    const int entry = selectedEntry();
    // If the first write throws, the second edit is not written; the error text is shown in a
    // message box titled like the dialog.
    try {
        saveEdit(edTranslite1, entry, 1);
        saveEdit(edTranslite2, entry, 2);
    } catch (const lang::EIniFileException& e) {
        platform::showMessage(this, QMessageBox::Critical, windowTitle(), QString::fromStdString(e.what()));
    }
}

void TForm9::showEvent(QShowEvent* event)
{
    // Show events sent by the window system do not rebuild the list; only shows requested by the
    // program do.
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void TForm9::closeEvent(QCloseEvent* event)
{
    // The main window is re-enabled and the language reapplied so that saved captions take effect.
    FormClose();
    QWidget::closeEvent(event);
}

}  // namespace quarvel
