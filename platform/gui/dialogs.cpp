/*
 * Routes each modal dialog through scripted first. When a test has set a handler, its answer
 * stands in and no dialog opens; otherwise the real Qt dialog runs. A printout to a file is
 * rendered with asPdf and written with replaceFile, not through the printer, so the caller gets a
 * PrintOutcome naming the file and any reason.
 */
#include "platform/gui/dialogs.h"

#include "platform/atomic_file.h"
#include "platform/report/report_files.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

#include <mutex>
#include <optional>

namespace platform {

namespace {

constexpr int kHighResolution = 1200;  // dots per inch, as QPrinter::HighResolution gives a PDF

std::mutex handlerMutex;
DialogHandler handler;

// The test's answer, when a handler is set.
std::optional<DialogAnswer> scripted(const DialogRequest& request)
{
    // The handler is copied under the lock and called after the lock is released. A handler may
    // therefore call setDialogHandler itself without deadlocking, and it never blocks other
    // threads.
    DialogHandler h;
    {
        std::lock_guard lock(handlerMutex);
        h = handler;
    }
    if (!h)
        return std::nullopt;
    return h(request);
}

// The PDF engine opens the file of a printout to a file itself, emptying the old one at once, and
// goes on past a failed write: the printout goes through replaceFile instead, on the chosen pages.
PrintOutcome printToFile(const QString& file, const QPageLayout& layout, int resolution,
                         const std::function<void(QPagedPaintDevice& printer)>& paint)
{
    std::string reason;
    // replaceFile gets the whole PDF at once. On failure, reason holds its explanation and the
    // outcome still names the file.
    if (!replaceFile(QFile::encodeName(file).toStdString(), asPdf(paint, layout, resolution), &reason))
        return {PrintOutcome::Kind::NotWritten, file, reason};
    return {PrintOutcome::Kind::Printed, file, {}};
}

}  // namespace

void setDialogHandler(DialogHandler h)
{
    std::lock_guard lock(handlerMutex);
    handler = std::move(h);
}

QMessageBox::StandardButton showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    // A scripted message returns the test's button, even one not among buttons.
    if (const auto a = scripted({DialogRequest::Kind::Message, icon, title, text, {}, {}}))
        return a->button;
    QMessageBox box(icon, title, text, buttons, parent);
    // NoButton leaves the choice of default to QMessageBox.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QString askOpenFileName(QWidget* parent, const QString& title, const QString& initial, const QString& filter)
{
    if (const auto a = scripted({DialogRequest::Kind::OpenFile, QMessageBox::NoIcon, title, {}, initial, filter}))
        return a->accepted ? a->text : QString();
    return QFileDialog::getOpenFileName(parent, title, initial, filter);
}

QString askSaveFileName(QWidget* parent, const QString& title, const QString& initial, const QString& filter)
{
    if (const auto a = scripted({DialogRequest::Kind::SaveFile, QMessageBox::NoIcon, title, {}, initial, filter}))
        return a->accepted ? a->text : QString();
    return QFileDialog::getSaveFileName(parent, title, initial, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

bool confirmReplace(QWidget* parent, const QString& title, const QString& path)
{
    // Nothing would be replaced, so no question is asked and a test handler sees only real
    // replacements.
    if (!QFileInfo::exists(path))
        return true;
    // QFileDialog::tr looks the text up in the QFileDialog context, so it comes from the Qt
    // translation installed when that translation has this string.
    const QString text = QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName());
    return showMessage(parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

QString askDirectory(QWidget* parent, const QString& title, const QString& initial)
{
    if (const auto a = scripted({DialogRequest::Kind::Directory, QMessageBox::NoIcon, title, {}, initial, {}}))
        return a->accepted ? a->text : QString();
    return QFileDialog::getExistingDirectory(parent, title, initial);
}

PrintOutcome askPrint(QWidget* parent, const QString& title,
                      const std::function<void(QPagedPaintDevice& printer)>& paint)
{
    if (const auto a = scripted({DialogRequest::Kind::Print, QMessageBox::NoIcon, title, {}, {}, {}})) {
        // A declined test answer yields the default outcome, Cancelled, like a cancelled dialog.
        if (!a->accepted)
            return {};
        // A test's file takes an A4 page at a printer's high resolution: no printer is set up.
        if (!a->printFile.isEmpty())
            return printToFile(a->printFile, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()),
                               kHighResolution, paint);
        if (!a->printer)
            return {};
        paint(*a->printer);
        return {PrintOutcome::Kind::Printed, {}, {}};
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // An output file name means the dialog chose printing to a file. That case bypasses the
    // printer's engine but keeps the dialog's page layout and resolution.
    if (!printer.outputFileName().isEmpty())
        return printToFile(printer.outputFileName(), printer.pageLayout(), printer.resolution(), paint);
    paint(printer);
    return {PrintOutcome::Kind::Printed, {}, {}};
}

bool askText(QWidget* parent, const QString& title, const QString& label, QString& text, QLineEdit::EchoMode echo)
{
    // Any echo mode other than Normal counts as hidden, including NoEcho and PasswordEchoOnEdit.
    const bool hidden = echo != QLineEdit::Normal;
    // For an input, text carries the label and initial carries the current text, as DialogRequest
    // defines.
    if (const auto a = scripted({DialogRequest::Kind::InputText, QMessageBox::NoIcon, title, label, text, {}, hidden})) {
        if (a->accepted)
            text = a->text;
        return a->accepted;
    }
    bool ok = false;
    const QString typed = QInputDialog::getText(parent, title, label, echo, text, &ok);
    // text changes only on acceptance, so a cancel leaves the caller's value untouched.
    if (ok)
        text = typed;
    return ok;
}

}  // namespace platform
