#pragma once

#include "src/quarvel/record/calibration_protocol.h"
#include "src/quarvel/record/main_view.h"

#include "platform/spreadsheet/spreadsheet_writer.h"

#include <QString>

namespace quarvel {

// The points of a record on the first sheet: row 1 the titles Caption163 to Caption166, then one
// row per point of the table the record's ModeB bit 1 picks: litres to one decimal, level code,
// date and time, temperature as a signed number. Column widths 20, 12, 20, 15.
platform::Workbook protocolWorkbook(const CalibrationProtocol& record);

// bbExportToExelClick: writes the workbook as a new .xlsx in the folder and opens it with the
// desktop's default application, where the fitter sees it as a new, unsaved workbook. A failure is
// shown with its own text.
void exportProtocolToSpreadsheet(const CalibrationProtocol& record, const QString& folder, MainView& view);

// Where the workbooks go: the system's temporary folder, as an unsaved workbook would be.
QString spreadsheetExportFolder();

}  // namespace quarvel
