#pragma once

#include <QLineEdit>
#include <QMessageBox>
#include <QString>

#include <functional>
#include <string>

class QPagedPaintDevice;
class QWidget;

namespace platform {

// Every modal dialog of the programs goes through these functions, so that tests can answer them
// without a person (see setDialogHandler).
struct DialogRequest {
    enum class Kind { Message, OpenFile, SaveFile, Directory, InputText, Print };
    Kind kind = Kind::Message;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;     // the message, or the input's label
    QString initial;  // the folder or file proposed, or the input's text
    QString filter;
    bool hidden = false;  // an input that hides what is typed (a password)
};

struct DialogAnswer {
    QMessageBox::StandardButton button = QMessageBox::Ok;  // for messages
    bool accepted = true;                                   // for file and input dialogs
    QString text;                                           // the chosen path or typed text
    QPagedPaintDevice* printer = nullptr;                   // for the print dialog: where to print
    QString printFile {};  // for the print dialog: a PDF file to print to, as its "Print to File" chooses
};

using DialogHandler = std::function<DialogAnswer(const DialogRequest&)>;

// Replaces the real dialogs (a test's handler); an empty handler restores them.
void setDialogHandler(DialogHandler handler);

QMessageBox::StandardButton showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// An empty text when the user cancelled.
QString askOpenFileName(QWidget* parent, const QString& title, const QString& initial, const QString& filter);
// The save dialog does not ask about an existing file: a program may append an extension to the
// name chosen, so it asks itself about the name it will write (its own question, or confirmReplace).
QString askSaveFileName(QWidget* parent, const QString& title, const QString& initial, const QString& filter);
// The question a save dialog asks before a file is replaced, in Qt's words and so in the language
// of the Qt translation the program installed (Yes, No; No by default): true when path does not
// exist or the user agrees to replace it.
bool confirmReplace(QWidget* parent, const QString& title, const QString& path);
QString askDirectory(QWidget* parent, const QString& title, const QString& initial);
// What became of a print.
struct PrintOutcome {
    enum class Kind { Cancelled, Printed, NotWritten };
    Kind kind = Kind::Cancelled;
    QString file;        // the file printed to, when the dialog chose one
    std::string reason;  // NotWritten: the system's reason, for the caller's sentence naming the file
};
// The print dialog; once the user confirms, paint draws onto the printer chosen. A printout to a
// file is written beside it and replaces it only when complete (replaceFile), so a failed write
// leaves the old file as it was. Cancelled also for a test's answer that names neither a printer
// nor a file.
PrintOutcome askPrint(QWidget* parent, const QString& title,
                      const std::function<void(QPagedPaintDevice& printer)>& paint);
// echo Password hides what is typed.
bool askText(QWidget* parent, const QString& title, const QString& label, QString& text,
             QLineEdit::EchoMode echo = QLineEdit::Normal);

}  // namespace platform
