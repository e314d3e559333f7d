// The HUB_DATA tank table as a device sends it (its 512 bytes, shorter inputs padded with zeros):
// the two checks must agree, a table the LQ tool accepts decodes into its 120 points, and a table
// built again from what the tank page then shows passes the check it was built for.

#include "fuzz/fuzz_input.h"

#include "src/lqtool/core/tank_table.h"
#include "src/lqtool/shared/device_texts.h"
#include "src/lqtool/shared/tare_table.h"
#include "src/protocols/sensor/hub_data.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sensor::HubDataV2 hub;
    std::copy_n(data, std::min(size, hub.bytes.size()), hub.bytes.begin());

    const bool valid = hub.isValid();
    const lqtool::HubDataCheck check = lqtool::CheckHubData(hub);
    // The LQ tool's check adds the length and point limits to the structure's own.
    if (check == lqtool::HubDataCheck::Ok && !valid)
        fuzzinput::fail("a table the LQ tool accepts is valid");
    (void)lqtool::HubVersionText(hub.Version());
    if (check != lqtool::HubDataCheck::Ok)
        return 0;

    lqtool::DeviceRecord record;
    record.hubData = hub;
    lqtool::TarePoints points;
    lqtool::DecodeTarePoints(hub, points);
    const int mlPerBit = lqtool::MlPerBitIndex(hub.MlPerBit());
    if (mlPerBit < -1 || mlPerBit > 4)
        fuzzinput::fail("the millilitres-per-bit index names an item of the list or none");

    lqtool::TankPageInput page;
    page.hubActive = true;
    page.volumeText = lqtool::VolumeText(hub.TankVolume());
    page.absoluteOutput = (hub.Flags() & sensor::HubDataV2::kFlagLitresOutput) != 0;
    page.mlPerBitIndex = mlPerBit;
    const lqtool::TankBuildResult built = lqtool::BuildHubData(page, points, record);
    if (built.error == lqtool::TankBuildResult::None &&
        (!record.hubDataValid || lqtool::CheckHubData(record.hubData) != lqtool::HubDataCheck::Ok))
        fuzzinput::fail("a table built from the page passes the check");
    if (built.error != lqtool::TankBuildResult::None && record.hubData.bytes != hub.bytes)
        fuzzinput::fail("a refused build leaves the table as it was");
    return 0;
}
