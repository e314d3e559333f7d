#pragma once

#include "src/brindor/reports/report_progress.h"

#include "src/brindor/protocol/protocol_file.h"

#include <QTextDocument>

#include <memory>

// The calibration report: the title, a table of the user-saved points that read (running number,
// litres, level code), the vehicle's and the people's data and two signature lines, in fixed
// Russian texts.
namespace brindor {

inline constexpr const char* kReportTitle = "Результаты тарирования.";

std::unique_ptr<QTextDocument> CalibrationReport(const ProtocolFile& protocol, const ReportProgress& progress = {});

}  // namespace brindor
