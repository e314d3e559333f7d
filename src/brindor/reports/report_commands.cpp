/*
 * Runs the three report commands (workbook export, text report and VIGIL file) against a
 * ReportView, which asks the questions, shows progress and messages and opens results. Each
 * command first asks for a target file, proposed beside the protocol, and has the user confirm
 * replacing it. Only then does it read the protocol, build the content and write it. A
 * ProgressShown made after the dialogs hides the progress bar on every way out. After a successful
 * write, each command shows the flaws found in the protocol's points, if any.
 */
#include "src/brindor/reports/report_commands.h"

#include "src/brindor/reports/calibration_report.h"

#include "src/brindor/protocol/point_reading.h"
#include "src/brindor/texts/ui_text_ids.h"
#include "src/brindor/texts/ui_texts.h"

#include "platform/atomic_file.h"
#include "platform/report/report_files.h"
#include "platform/save_and_open.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brindor {

namespace {

// Hides the progress bar however a command ends.
class ProgressShown {
public:
    explicit ProgressShown(ReportView& view) : view_(view) {}
    // The bar is hidden in the destructor, so returns and exceptions after construction leave no
    // bar behind.
    ~ProgressShown() { view_.hideReportProgress(); }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;
    ReportProgress progress()
    {
        // The callback holds this object, so it must only be used while the ProgressShown lives,
        // which is while the content is being built.
        return [this](int value, int maximum) { view_.showReportProgress(value, maximum); };
    }

private:
    ReportView& view_;
};

// QFile::encodeName turns the path into the file system's local 8-bit encoding.
std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The protocol's own name with another extension, in its folder; empty without a protocol.
QString besideProtocol(const QString& protocolPath, const QString& extension)
{
    if (protocolPath.isEmpty())
        return {};
    const QFileInfo protocol(protocolPath);
    // completeBaseName drops only the last suffix: "/d/a.b.bdx" with ".xlsx" gives "/d/a.b.xlsx".
    return protocol.dir().filePath(protocol.completeBaseName() + extension);
}

}  // namespace

QString notWrittenText(const QString& path, const std::string& reason)
{
    // The path and the reason go on separate lines.
    return localText("Файл не записан: %1", "The file could not be written: %1").arg(path) + QLatin1Char('\n') +
           QString::fromStdString(reason);
}

bool ReportCommands::saveAndOpen(const QString& path, const platform::FileFiller& fill)
{
    const platform::SaveAndOpenResult done = platform::saveAndOpen(
        localPath(path), fill,
        [this](const std::string& saved, platform::OpenOutcome opened) {
            view_.openDocument(saved, std::move(opened));
        },
        // A document that was kept but that no application opened is no failure: the fitter
        // learns where it is.
        [this](const std::string& saved) {
            view_.showMessage(localText("Файл сохранён: %1\nНе назначено приложение для открытия файлов этого типа.",
                                        "The file was saved: %1\nNo application is set to open files of this type.")
                                  .arg(QFile::decodeName(saved.c_str())));
        });
    if (!done)
        view_.showMessage(notWrittenText(path, done.reason));
    // The result is true when the file was saved, including when no application opened it. A
    // failure has already been shown to the user.
    return static_cast<bool>(done);
}

QString ReportCommands::chooseFile(const QString& protocolPath, const QString& extension, const QString& filter)
{
    QString chosen = view_.askReportFileName(besideProtocol(protocolPath, extension), filter);
    if (chosen.isEmpty())
        return {};
    // The extension is checked case-insensitively: "Book.XLSX" stays as it is and "book" becomes
    // "book.xlsx". Replacing is then confirmed for the final name, and declining returns an empty
    // name.
    if (!chosen.endsWith(extension, Qt::CaseInsensitive))
        chosen += extension;
    return view_.confirmReplace(chosen) ? chosen : QString();
}

void ReportCommands::exportWorkbook(const QString& protocolPath, bool autoSaveOn, const SensorHeader& defaults)
{
    if (protocolPath.isEmpty())
        return;
    WorkbookPoints which = WorkbookPoints::UserSaved;
    // The user is asked only while auto-save is on; otherwise only user-saved points are exported.
    // Cancelling the question ends the command.
    if (autoSaveOn) {
        switch (view_.askExportAutoSavePoints(uiText(texts::ExportAutoSave) + QLatin1Char('\n') +
                                              uiText(texts::ExportAutoSaveHint))) {
        case ReportView::Answer::Yes:
            which = WorkbookPoints::All;
            break;
        case ReportView::Answer::No:
            break;
        case ReportView::Answer::None:
            return;
        }
    }
    const QString path = chooseFile(protocolPath, QStringLiteral(".xlsx"), QStringLiteral("Excel (*.xlsx)"));
    if (path.isEmpty())
        return;
    ProgressShown shown(view_);
    const ProtocolFile protocol(protocolPath);
    const ProtocolBook made = ProtocolWorkbook(protocol, which, defaults, shown.progress());
    // saveAndOpen has already reported a failure, so nothing more is shown.
    if (!saveAndOpen(path, platform::asXlsx(made.book)))
        return;
    // The count of left-out points is shown only after a successful save.
    if (made.pointsLeftOut > 0)
        view_.showMessage(localText("Точки, строка которых лежит за последней строкой листа (%1), в книгу не "
                                    "вошли: %2.",
                                    "Points whose row lies past the sheet's last row (%1) were left out of the "
                                    "workbook: %2.")
                              .arg(platform::kLastSheetRow)
                              .arg(made.pointsLeftOut));
    tellPointFlaws(protocol.points());
}

void ReportCommands::writeReport(const QString& protocolPath)
{
    const QString path = chooseFile(protocolPath, QStringLiteral(".odt"), QStringLiteral("OpenDocument (*.odt)"));
    if (path.isEmpty())
        return;
    ProgressShown shown(view_);
    const ProtocolFile protocol(protocolPath);
    const std::unique_ptr<QTextDocument> report = CalibrationReport(protocol, shown.progress());
    if (saveAndOpen(path, platform::asOdt(*report)))
        tellPointFlaws(protocol.points());
}

void ReportCommands::exportVigil(const QString& protocolPath, const VigilOptions& options)
{
    if (protocolPath.isEmpty())
        return;
    // Building with no points tests only the options, so a prefix or suffix that cannot be written
    // stops the command before any dialog.
    if (!vigilFile({}, options)) {
        view_.showMessage(localText("Префикс или суффикс содержит символ, который нельзя записать в файл для VIGIL.",
                                    "The prefix or the suffix holds a character the VIGIL file cannot hold."));
        return;
    }
    const QString chosen =
        view_.askReportFileName(besideProtocol(protocolPath, QLatin1String(kVigilExtension)), QStringLiteral("VIGIL (*.wlp)"));
    if (chosen.isEmpty())
        return;
    // vigilFileName can change the chosen name, so replacing is confirmed for the name actually
    // written.
    const QString path = vigilFileName(chosen);
    if (!view_.confirmReplace(path))
        return;
    ProgressShown shown(view_);
    // The VIGIL file is built in a single step, so the bar shows 0 of 1 while it runs.
    view_.showReportProgress(0, 1);
    // The points as the file holds them now, after the dialog.
    const std::vector<StoredPoint> points = ProtocolFile(protocolPath).points();
    const std::string bytes = vigilFile(points, options).value_or(std::string());
    std::string reason;
    // A write failure shows its reason, and the point flaws are not reported.
    if (!platform::writeFileAtomically(localPath(path), bytes, &reason)) {
        view_.showMessage(notWrittenText(path, reason));
        return;
    }
    tellPointFlaws(points);
}

void ReportCommands::tellPointFlaws(const std::vector<StoredPoint>& points)
{
    // An empty text means there are no flaws, and nothing is shown.
    if (const QString text = pointFlawsText(pointFlaws(points)); !text.isEmpty())
        view_.showMessage(text);
}

}  // namespace brindor
