#pragma once

namespace brindor {

// The main form's pages by name; their positions depend on the sensor.
enum class Page {
    TabSheet3,  // information
    TabSheet1,  // general parameters
    TabSheet2,  // calibration (probe)
    TabSheet5,  // scale setting, firmware 5
    TabSheet6,  // scale setting, firmware 8
    TabSheet7,  // coordination (inclinometer)
    TabSheet4,  // general data of the protocol
};

}  // namespace brindor
