#pragma once

#include "src/hrm2/core/hub_blocks.h"

#include "src/lqtool/shared/uart_common.h"

#include <cstdint>
#include <optional>
#include <vector>

// What the tank-table editors of one, two and three sensors have in common without their widgets:
// which editor a slot opens, where a typed point goes, and how a sensor's level is shown.
namespace hrm2 {

// The editors' kinds, as the point dialog's tare_kind names them.
inline constexpr int kSingleSensorEditor = 1;
inline constexpr int kTwoSensorEditor = 2;
inline constexpr int kThreeSensorEditor = 3;

// One sensor of an editor, set from its slot by the main window.
struct TareSensor {
    int table_slot = 0;  // the slot whose table the sensor's grid edits
    int dev_addr = 0;    // the sensor's network address, which the editor polls
    int dev_bits = 0;    // its SlotResolution: 0 = 10, 1 = 12, 2 = 16, 3 = 14 bit
};

// The sensors of the editor a slot's "Открыть" opens, in slot order: the slot alone when it has
// no group or is its group's only member, else the two or three members of its group; none for a
// group of more than three (which opens nothing).
std::vector<TareSensor> TareEditorSensors(const HubSettings& settings, int slot);

// The grid (from 0) that a point typed into the dialog goes to, by the kind of the editor that
// opened it and the channel it gave; none for a kind no editor has.
std::optional<int> PointGrid(int tare_kind, int tare_channel);

// What a level group shows of a sensor's last poll: the level N for 10, 12 and 14 bits, the
// code C for 16, and the bar's height, one pixel per 200 of the value on the 16-bit scale.
struct LevelShown {
    uint32_t value = 0;
    int barHeight = 0;
};
LevelShown ShowLevelOf(int dev_bits, const lqtool::UartLevel& poll);
// The largest value of the resolution (lbl_max).
uint32_t LevelMaximum(int dev_bits);

}  // namespace hrm2
