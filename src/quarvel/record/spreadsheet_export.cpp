#include "src/quarvel/record/spreadsheet_export.h"

#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"

#include "platform/save_and_open.h"

#include <QFile>
#include <QStandardPaths>

#include <cmath>

namespace quarvel {

namespace {

// The spreadsheet program's own date and time form in the reader's locale, as it shows a date
// value handed over by automation.
constexpr int kLocaleDateTimeFormat = 22;

void setNumberOrText(platform::Worksheet& sheet, int row, int column, double value,
                     const platform::CellFormat& format = {})
{
    if (std::isfinite(value))
        sheet.setNumber(row, column, value, format);
    else
        sheet.setText(row, column, QString::number(value).toStdString());
}

}  // namespace

platform::Workbook protocolWorkbook(const CalibrationProtocol& record)
{
    platform::Workbook book;
    platform::Worksheet& sheet = book.addSheet();
    const double widths[] = {20, 12, 20, 15};
    for (int column = 1; column <= 4; ++column) {
        sheet.setText(1, column, captionText(caption::kExportColumnTitles + column - 1).toStdString());
        sheet.setColumnWidth(column, widths[column - 1]);
    }

    platform::CellFormat oneDecimal;
    oneDecimal.numberFormat = "0.0";
    platform::CellFormat dateTime;
    dateTime.builtinNumberFormat = kLocaleDateTimeFormat;
    const auto& table = record.exportTable();
    for (size_t i = 0; i < record.rows(); ++i) {
        const CalibrationRow& point = table[i];
        const int row = static_cast<int>(i) + 2;
        // The litres went over as the text "0.0", which the spreadsheet took as a number.
        const double litres = QString::number(static_cast<double>(point.Litres), 'f', 1).toDouble();
        setNumberOrText(sheet, row, 1, std::isfinite(point.Litres) ? litres : point.Litres, oneDecimal);
        sheet.setNumber(row, 2, point.LevelCode);
        setNumberOrText(sheet, row, 3, point.TakenAt, dateTime);
        sheet.setNumber(row, 4, static_cast<int8_t>(point.Temperature));
    }
    return book;
}

QString spreadsheetExportFolder() { return QStandardPaths::writableLocation(QStandardPaths::TempLocation); }

void exportProtocolToSpreadsheet(const CalibrationProtocol& record, const QString& folder, MainView& view)
{
    const platform::Workbook book = protocolWorkbook(record);
    const platform::SaveAndOpenResult done = platform::saveAndOpenNew(
        QFile::encodeName(folder).toStdString(), "Protocol-", ".xlsx", platform::asXlsx(book),
        [&view](const std::string& saved, platform::OpenOutcome opened) {
            view.openDocument(QFile::decodeName(saved.c_str()), std::move(opened));
        },
        // A workbook that is kept but was not opened is no failure: the fitter is told where it is.
        [&view](const std::string& saved) {
            view.showMessageText(localText(lang::kDocumentSavedNotOpened).arg(QFile::decodeName(saved.c_str())));
        });
    if (!done)
        view.showMessageText(fileNotWrittenText(QFile::decodeName(done.path.c_str()), done.reason));
}

}  // namespace quarvel
