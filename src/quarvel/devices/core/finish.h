#pragma once

#include "src/quarvel/record/calibration_protocol.h"
#include "src/quarvel/record/main_view.h"
#include "src/quarvel/record/sensor_session.h"

#include <cstdint>

namespace quarvel {

// The finish operations of a calibration, one per sensor family (the KM windows choose theirs by
// the litres output the fitter wants).
enum class FinishOperation : uint8_t {
    FinishCalibrationStretch,  // KT windows
    FinishCalibration,         // KW windows: the tables as taken, no stretching offer
    FinishLitresTable,         // KM windows, the sensor reports litres
    FinishCodeTable,           // KM windows, the sensor reports its level code
};

// What a finish needs of the main window: the sensor, its questions and messages, and its buttons
// to save the protocol and export it, which the closing questions click.
class FinishHost : public virtual SensorSession {
public:
    virtual MainView& view() = 0;
    virtual void bbSaveProtocoleClick() = 0;
    virtual void bbExportToTxtClick() = 0;
    virtual void bbExportToExelClick() = 0;
};

// One finish operation: its own first steps, whether it recalculates the second table, and whether
// it offers to switch scale stretching on after StretchTable.
struct FinishRow {
    FinishOperation operation;
    // Steps before the sensor's state is taken; false ends the finish there.
    bool (*firstSteps)(FinishHost& host);
    bool recalculates;
    bool offersStretching;
};

const FinishRow& finishRowOf(FinishOperation operation);

// The finish of the calibration in the record: the operation's first steps, the sensor's
// scale-stretch codes and settings into the record (Caption139 and nothing more without a reply),
// the table recalculation (Caption134 for points that cannot make a stretched scale), the offer to
// switch stretching on, then "Temp.qvrn" closed and the three questions (save, text, workbook).
void runFinish(FinishOperation operation, FinishHost& host);

// The record's stretched table from its normal one, when the record was taken without scale
// stretching: the first and last points' codes become the record's start and end codes and the
// points are spread over the whole code range (saturated at 65535). False for points that cannot
// make such a scale (the tables keep what was computed). A record without points changes nothing.
bool StretchTable(CalibrationProtocol& record);
// The reverse, when the record was taken with scale stretching on: the normal table from the
// stretched one by the record's start and end codes (capped at 65535). False when the start is not
// below the end.
bool UnstretchTable(CalibrationProtocol& record);

}  // namespace quarvel
