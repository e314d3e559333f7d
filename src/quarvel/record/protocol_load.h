#pragma once

#include "src/quarvel/record/calibration_protocol.h"
#include "src/quarvel/record/calibration_view.h"
#include "src/quarvel/record/device_state.h"
#include "src/quarvel/record/main_view.h"
#include "src/quarvel/record/sensor_session.h"

namespace quarvel {

// What the protocol load needs of the main window beyond the sensor session.
class ProtocolLoadHost : public virtual SensorSession {
public:
    // The calibration page of the open device window; null while none is open.
    virtual CalibrationView* openCalibrationView() = 0;
    virtual MainView& view() = 0;
};

// bbLoadProtocleClick: asks for a protocol file and takes it into the record. A file that cannot
// be read, or is no protocol, is refused with Caption161 and changes nothing; a protocol of
// another model (Caption159) puts the previous record back. Otherwise the sensor's scale-stretch
// codes are read, settings that differ are written back to the sensor when the fitter agrees
// (Caption160), the record is marked unfinished, autosaved and shown in the open device window,
// and RowCount is the number of rows again.
void loadProtocolInteractively(ProtocolLoadHost& host);

// Draws a record whose RowCount holds the index of its last row into a device window: the
// points of the table the sensor's own scale stretching picks, the step, the volume expected next,
// the litres axis and the chart range.
void showLoadedProtocol(CalibrationView& view, const CalibrationProtocol& record, const DeviceState& sensor);

// Litres as the spin edits take them, truncated toward zero; a value no spin edit can hold (or none
// at all, in a damaged file or table) cannot overflow the conversion.
int truncatedLitres(float litres);

// The DataClass a window's chart range follows for a record: the record's own in the KW windows,
// the sensor's in the others.
int chartDataClass(const CalibrationView& view, const CalibrationProtocol& record, const DeviceState& sensor);

}  // namespace quarvel
