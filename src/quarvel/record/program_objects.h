#pragma once

#include "src/quarvel/record/calibration_protocol.h"
#include "src/quarvel/record/device_state.h"
#include "src/quarvel/record/profile_table.h"

#include "src/protocols/sensor/hub_data.h"
#include "src/quarvel/link/handler_command.h"

#include <string>

namespace quarvel {

// Quarvel's program-wide objects, made in this order before any window and kept until the
// program ends. The message table is lang::captionTable().
struct QuarvelObjects {
    THandlerCommand1 HandlerCommand1;
    DeviceState State;
    std::string StartupFolder;  // the folder of "Temp.qvrn" and "Translator.ini"
    CalibrationProtocol Protocol;
    sensor::HubDataV2 HubData;  // HUB_DATA
    ProfileTable Profiles;
};

}  // namespace quarvel
