#pragma once

#include "src/quarvel/record/calibration_protocol.h"
#include "src/quarvel/record/main_view.h"

#include <QByteArray>
#include <QLocale>
#include <QString>

namespace quarvel {

// The header lines of the two text exports (they differ in the spaces before "Litre").
inline const QString kMemoryTextHeader = QStringLiteral("N Code       Litre");
inline const QString kFileTextHeader = QStringLiteral("N Code     Litre");

// "0.00" with the given decimal separator.
QString formatLitres(float litres, const QString& decimalPoint);

// The text table of the first rows of a record: the header, then one line per point (level code,
// a TAB and seven spaces, litres), CR LF after each line, as UTF-16LE without a byte-order mark.
// The level code comes from the table the record's ModeB bit 1 picks, the litres from NormalTable.
QByteArray calibrationTextTable(const CalibrationProtocol& record, size_t rows, const QString& header,
                                const QString& decimalPoint);

// The exports write the litres with the decimal separator of the user's number format (the
// desktop's, whatever the interface language).
// bbExportToTxtClick: the record in memory.
void exportProtocolText(const CalibrationProtocol& record, MainView& view, const QLocale& locale = QLocale::system());
// bdx2txt1Click: a protocol file chosen by the fitter; the record in memory is not touched.
void exportProtocolFileText(MainView& view, const QLocale& locale = QLocale::system());

}  // namespace quarvel
