#pragma once

#include "src/brindor/reports/report_progress.h"

#include "src/brindor/protocol/protocol_file.h"

#include "platform/spreadsheet/spreadsheet_writer.h"

// The workbook of a calibration protocol: the points from row 2 (litres, N, time, a copy of N for
// the chart, C, the clock, the temperature, the status), the header's captions in column 9 and its
// values in column 12.
namespace brindor {

// Which points the workbook takes, of those that read (a point without a status counts as
// auto-saved).
enum class WorkbookPoints {
    UserSaved,  // the user-saved ones, in consecutive rows from 2
    All,        // every point, point i in row i + 2
};

// The workbook, and the points it leaves out because their row would fall past the sheet's last.
struct ProtocolBook {
    platform::Workbook book;
    int pointsLeftOut = 0;
};

// A scale value the protocol lacks is the one its header would be saved with now (the scale
// pages' settings). Captions in the current language. A point's time, level code and litres are
// number cells as read; any other protocol value that reads as a number ("02,10", the integer
// header values) is a number cell, and every other value is text as stored, the header texts
// decoded for the protocol's version.
ProtocolBook ProtocolWorkbook(const ProtocolFile& protocol, WorkbookPoints which, const SensorHeader& defaults,
                              const ReportProgress& progress = {});

}  // namespace brindor
