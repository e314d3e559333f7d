#pragma once

#include "src/quarvel/record/calibration_protocol.h"
#include "src/quarvel/record/main_view.h"

#include <QString>

#include <cstdint>

namespace quarvel {

// The autosave of the calibration in progress, in the start-up folder.
QString tempProtocolPath(const QString& folder);

// Writes the whole record as it stands (RowCount in whatever form the caller holds it) to the
// named file, or to "Temp.qvrn" in the start-up folder when the name is empty. The file is
// replaced atomically; when it cannot be written the fitter sees Caption130 and false comes back.
bool SaveProtocolFile(const CalibrationProtocol& record, const QString& name, const QString& startupFolder,
                      MainView& view);

enum class ProtocolLoad : uint8_t {
    Loaded = 0,
    NotOpened = 1,
    NotAProtocol = 2,  // not exactly the record's size, or a row index past the tables
};

// Reads a protocol file over the record. Anything but Loaded leaves the record exactly as it was.
// The stored RowCount stays in the file form, the index of the last row (65535 for none).
ProtocolLoad LoadProtocolFile(CalibrationProtocol& record, const QString& name);

// The same for "Temp.qvrn" in the folder, which holds the last-row index after a point and the
// number of rows after a finish, so a stored 500 is taken too.
ProtocolLoad LoadTempProtocol(CalibrationProtocol& record, const QString& folder);

}  // namespace quarvel
