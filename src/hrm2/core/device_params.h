#pragma once

#include "src/hrm2/core/hub_blocks.h"

#include "src/lqtool/shared/uart_common.h"

#include <cstdint>
#include <string>

// The device-parameters page: what it shows of the hub's passport and port parameters, and the
// bytes its write sends.
namespace hrm2 {

// What the page shows, and what the fitter changes before the write.
struct DeviceParamsPage {
    std::string date, serial, model, version, revision;  // edit_date, edit_sn, edit_model, edit_ver, edit_rev
    int address = 0;        // spin_addr2
    int baudItem = 0;       // cmb_baud2: an item of sensor::kUartSpeeds
    int bitsItem = 0;       // cmb_bits: 10, 12, 14, 16 bit
    int modeItem = 0;       // cmb_PassiveMode: active, passive
    bool absolute = false;  // rb_Absolut (else rb_Percent)
    int absolutItem = -1;   // cmb_Absolut: 1, 10, 100, 1000, 10000 ml per bit; none for another value
};

// The bytes read on entering the page that the write builds on, so that it changes only what the
// page shows.
struct DeviceParamsBytes {
    uint8_t paramFlags = 0;  // 0x41 byte 20: bits 2-4 the speed's index, bit 7 the width's low bit
    uint8_t interval = 0;    // 0x41 byte 19: the output interval, sent back as it was
    uint8_t stateFlags = 0;  // 0x60 byte 4: bit 3 hub active
    uint8_t mode = 0;        // 0x7B: bit 0 the width's high bit, bit 7 passive mode
};

// The page from the replies read, the settings block (absolute output and ml per bit) and the
// connection's speed.
DeviceParamsPage DeviceParamsShown(const lqtool::UartInfo& info, uint8_t revision, const DeviceParamsBytes& bytes,
                                   const HubSettings& settings, uint32_t baud);

// What the write sends.
struct DeviceParamsWrite {
    uint8_t address = 0;     // SET_ADDR
    uint8_t flags = 0;       // SET_AUTO_MODE
    uint8_t reportMode = 0;  // SET_REP_MODE
    uint8_t mode = 0;        // SET_REP_MODE_3
    uint32_t baud = 0;       // the speed the flags select
};
DeviceParamsWrite DeviceParamsToWrite(const DeviceParamsBytes& bytes, const DeviceParamsPage& page);

// The page's output unit into the settings block: flags bit 2 and ml per bit (1 for no item).
void ApplyOutputUnit(const DeviceParamsPage& page, HubSettings& settings);

}  // namespace hrm2
