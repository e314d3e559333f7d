#pragma once

#include "src/lqtool/core/device_record.h"

#include "src/lqtool/shared/tare_table.h"

#include <array>
#include <string>

// The device's tank table (HUB_DATA version 2) as the tank page reads and builds it.
namespace lqtool {

// The tank page's table of points; the device's table ends as endsTable says.
inline constexpr size_t kTarePoints = sensor::HubDataV2::kMaxPoints;
using TarePoints = std::array<TarePoint, kTarePoints>;

enum class HubDataCheck {
    Ok,
    VersionWrong,  // the version's high byte is not 2
    LengthWrong,   // a length past 512 bytes, or short of the header and the points
    CrcWrong,      // the 16-bit sum of the first length / 2 words is not 0
};

HubDataCheck CheckHubData(const sensor::HubDataV2& hub);
// The item of the millilitres-per-bit list: the whole part of log10(value), -1 (none) for 0.
int MlPerBitIndex(uint16_t mlPerBit);
// All 120 points cleared, then the structure's points with litres = fraction x volume / 65535.
void DecodeTarePoints(const sensor::HubDataV2& hub, TarePoints& points);

// What the tank page holds when the table is written.
struct TankPageInput {
    bool hubActive = false;
    std::string volumeText;
    bool absoluteOutput = false;
    int mlPerBitIndex = -1;  // -1: no item
};

struct TankBuildResult {
    enum Error {
        None,
        VolumeWrong,       // not a finite number of 0 or more
        VolumeUndefined,   // 0 while the table has points
        LitresNegative,    // a point's litres below 0; `row` counts from 1
        LitresWrong,       // a point's litres above the volume (or no number); `row` counts from 1
        EmptyWhileActive,  // no point, while the page turns the device's table output on
        ZeroPointInside,   // a point of code 0 and 0 litres before others; `row` counts from 1
        LitresKeptAsZero,  // a point of code 0 whose litres the volume keeps as 0; `row` counts from 1
    };
    Error error = None;
    int row = 0;
    float volume = 0;  // the tank volume read, which LitresKeptAsZero depends on
};

// The fraction of the volume the builder below keeps a point's litres as: rounded to the nearest.
uint16_t HubVolumeFraction(float litres, float volume);

// Builds the record's HUB_DATA from the page and its points: length 512, version 0x0200, sealed.
// The points end at the first that is kept as the table's end; one the page still shows (an empty
// point with points after it, or any point of some litres) is refused, since the device would hold
// fewer points than the page shows. A refusal leaves hubData as it was and clears hubDataValid.
TankBuildResult BuildHubData(const TankPageInput& page, const TarePoints& points, DeviceRecord& record);

}  // namespace lqtool
