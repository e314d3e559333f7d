/*
 * Shows the main window's messages through the platform message box under one fixed title, and
 * looks caption texts up in the language caption table by entry.
 */
#include "message_boxes.h"

#include "platform/gui/dialogs.h"
#include "src/lang/caption_table.h"

namespace {

const QString kTitle = QStringLiteral("Quarvel");

}  // namespace

QString CaptionText(int entry) { return lang::captionTable().Caption(entry); }

void ShowMessageText(QWidget* parent, const QString& text)
{
    platform::showMessage(parent, QMessageBox::Information, kTitle, text);
}

bool ConfirmYesNo(QWidget* parent, const QString& text)
{
    // Yes is the preselected button; any answer other than Yes gives false.
    return platform::showMessage(parent, QMessageBox::Question, kTitle, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::Yes)
           == QMessageBox::Yes;
}
