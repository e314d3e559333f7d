#pragma once

#include "src/brindor/reports/protocol_workbook.h"

#include "src/brindor/reports/vigil_export.h"

#include "platform/save_and_open.h"

#include <QString>

#include <string>

// The main form's commands that turn the open protocol into documents: the workbook and the
// calibration report, handed to the desktop, and the VIGIL export, written and left.
namespace brindor {

// What the commands ask of the main form.
class ReportView {
public:
    enum class Answer { Yes, No, None };

    virtual ~ReportView() = default;
    // None: the question was closed without an answer.
    virtual Answer askExportAutoSavePoints(const QString& text) = 0;
    // The file chosen in a save dialog; empty when cancelled.
    virtual QString askReportFileName(const QString& initial, const QString& filter) = 0;
    // True when the file does not exist or the fitter agrees to replace it.
    virtual bool confirmReplace(const QString& path) = 0;
    virtual void showReportProgress(int value, int maximum) = 0;
    virtual void hideReportProgress() = 0;
    virtual void showMessage(const QString& text) = 0;
    // Opens a saved document with the desktop's application, without waiting for it; opened is
    // told later whether an application took it.
    virtual void openDocument(const std::string& path, platform::OpenOutcome opened) = 0;
};

// A document that could not be written (a report, a printout to a file): the fitter's sentence
// naming it, then the system's reason.
QString notWrittenText(const QString& path, const std::string& reason);

// Each command does nothing without an open protocol (protocolPath empty), except the report,
// which then holds only its table's header and the captions of its lines. A cancelled dialog
// writes nothing; a failure names the file, gives the system's reason and leaves any file that
// was there as it was. A document no application opens is named as saved, once the desktop has
// said so. Once a document is written, the fitter is told which points it left out because they
// do not read and which it took as auto-saved.
class ReportCommands {
public:
    explicit ReportCommands(ReportView& view) : view_(view) {}

    // N6Click: the workbook, with the auto-save points when auto-save is on and the fitter wants
    // them.
    void exportWorkbook(const QString& protocolPath, bool autoSaveOn, const SensorHeader& defaults);
    // WORD1Click: the calibration report as an OpenDocument text.
    void writeReport(const QString& protocolPath);
    // txt1Click: the user-saved points for VIGIL.
    void exportVigil(const QString& protocolPath, const VigilOptions& options);

private:
    // The file the fitter chose for a document of this extension, proposed beside the protocol
    // under its name; empty when cancelled or not to be replaced.
    QString chooseFile(const QString& protocolPath, const QString& extension, const QString& filter);
    // Saves the document at path and hands it to the desktop, telling the fitter what failed;
    // false when it was not saved.
    bool saveAndOpen(const QString& path, const platform::FileFiller& fill);
    void tellPointFlaws(const std::vector<StoredPoint>& points);

    ReportView& view_;
};

}  // namespace brindor
