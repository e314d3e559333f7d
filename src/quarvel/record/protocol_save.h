#pragma once

#include "src/quarvel/record/calibration_protocol.h"
#include "src/quarvel/record/main_view.h"

#include <QString>

namespace quarvel {

// The name a protocol is saved under: ".qvrn" appended unless the name already ends in exactly
// that (case-sensitive, so ".QVRN" gets it once more).
QString protocolFileName(const QString& chosen);

// bbSaveProtocoleClick: asks for a name, confirms replacing an existing file (Caption162) and
// writes the record with RowCount in the file form, the index of the last row. The record in
// memory is the same afterwards, whatever happened.
void saveProtocolUnderName(CalibrationProtocol& record, MainView& view);

}  // namespace quarvel
