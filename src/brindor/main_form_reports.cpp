/*
 * Routes the File menu's workbook, report, VIGIL and print items to ReportCommands, and answers
 * the ReportView calls through which reports_, built on this form, asks questions, shows progress
 * and opens what it wrote.
 */
#include "src/brindor/main_form.h"

#include "src/brindor/auto_save_form.h"

#include "src/brindor/texts/program_identity.h"
#include "src/brindor/texts/ui_text_ids.h"
#include "src/brindor/texts/ui_texts.h"

#include "platform/gui/dialogs.h"
#include "platform/gui/open_document.h"
#include "platform/gui/widget_printout.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>

namespace brindor {

// Form7's auto-save state travels with the open protocol's path and the sensor header.
void TForm1::N6Click() { reports_.exportWorkbook(session.ProtocolPath, Form7->autoSaveOn(), sensorHeader()); }

void TForm1::WORD1Click() { reports_.writeReport(session.ProtocolPath); }

void TForm1::txt1Click()
{
    // Form7's prefix and suffix fields and its VIGIL box go as one options value.
    reports_.exportVigil(session.ProtocolPath, {Form7->edPrefixRezString->text(), Form7->edSufixRezString->text(),
                                                Form7->cbforVigil->isChecked()});
}

void TForm1::N20Click()
{
    // What is printed is the main form itself, painted onto the printer's page.
    const platform::PrintOutcome printed =
        platform::askPrint(this, uiText(texts::PrintCurrentData),
                           [this](QPagedPaintDevice& printer) { platform::paintWidgetToPage(*this, printer); });
    // Only a failed write is reported; other outcomes pass silently.
    if (printed.kind == platform::PrintOutcome::Kind::NotWritten)
        showMessage(notWrittenText(printed.file, printed.reason));
}

ReportView::Answer TForm1::askExportAutoSavePoints(const QString& text)
{
    switch (platform::showMessage(this, QMessageBox::Information, kProgramTitle, text, QMessageBox::Yes | QMessageBox::No)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        // Any other result, such as closing the box, becomes None.
        return Answer::None;
    }
}

QString TForm1::askReportFileName(const QString& initial, const QString& filter)
{
    return platform::askSaveFileName(this, kProgramTitle, initial, filter);
}

bool TForm1::confirmReplace(const QString& path) { return platform::confirmReplace(this, kProgramTitle, path); }

void TForm1::showReportProgress(int value, int maximum)
{
    // The maximum is kept at 1 or more, because a 0-to-0 range would turn the bar into a busy
    // indicator.
    ProgressBar1->setRange(0, std::max(maximum, 1));
    ProgressBar1->setValue(value);
    ProgressBar1->show();
    // The document is written on this thread: the bar shows only what it paints now.
    ProgressBar1->repaint();
}

void TForm1::hideReportProgress()
{
    ProgressBar1->hide();
    // Reset so the next document starts from an empty bar.
    ProgressBar1->setValue(0);
}

void TForm1::openDocument(const std::string& path, platform::OpenOutcome opened)
{
    // decodeName converts the path from the local file-name encoding.
    platform::openDocument(QFile::decodeName(path.c_str()), this, std::move(opened));
}

}  // namespace brindor
