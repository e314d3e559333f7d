#pragma once

#include "src/quarvel/record/calibration_protocol.h"
#include "src/quarvel/record/device_state.h"

#include "src/protocols/sensor/hub_data.h"

#include <string>

namespace quarvel {

class THandlerCommand1;

// What the main window shares with everything that works on the connected sensor: the command
// layer, its mirror of the sensor, the calibration record and the writes of the report-mode bytes.
class SensorSession {
public:
    virtual ~SensorSession() = default;

    virtual THandlerCommand1& handlerCommand1() = 0;
    virtual DeviceState& state() = 0;
    virtual CalibrationProtocol& Protocol() = 0;
    // HUB_DATA: the tank table a KM window reads from its sensor and builds for the finish.
    virtual sensor::HubDataV2& hubData() = 0;
    // The folder of "Temp.qvrn" and "Translator.ini".
    virtual std::string StartupFolder() const = 0;
    // Each sends one report-mode byte of state() and tells whether the sensor acknowledged it.
    // They touch no control, so the scan thread calls them too.
    virtual bool ApplyPReportMode() = 0;
    virtual bool ApplyReportMode2() = 0;
    virtual bool ApplyReportMode3() = 0;
};

}  // namespace quarvel
