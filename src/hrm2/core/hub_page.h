#pragma once

#include "src/hrm2/core/hub_blocks.h"
#include "src/hrm2/core/hub_texts.h"

#include <array>
#include <optional>
#include <string>

namespace hrm2 {

// One slot's column of the hub page.
struct HubSlotPage {
    int type = 0;     // type combo item: 0 none, 1 fuel sensor, 2 tag, 3 temperature, 4 other
    int address = 0;  // address spin edit
    int bits = 0;     // data-width combo item: "10", "12", "14", "16"
    int group = 0;    // group combo item: none, 1, 2, 3
    int timeout = 0;  // time-out spin edit
    std::string volume;       // volume edit
    std::string tableLength;  // table-length display
    std::string name;         // name edit (UTF-8)
};

// What the hub page shows of the blocks.
struct HubPage {
    std::string version;  // edit_hub_version
    bool hubActive = false;  // chk_hub_active
    bool tempAvg = false;    // chk_temp_avg
    std::string hubName;     // edit_hub_name (UTF-8)
    std::array<HubSlotPage, kSlots> slots;
};

// The blocks into the page and the tables, after checking that the blocks can be read: versions,
// check word, and every slot's entries lying within the first 960 and within the length. On a
// refusal returns its message; page and tables then hold nothing to use. Slot types above 3
// become 4 in the blocks, as the page shows them.
std::optional<std::string> DecodeHubData(HubBlocks& blocks, const Hrm2Texts& texts, HubPage& page, HubTables& tables);

// The page and the tables into the blocks, with every check of the page; on a refusal returns
// its message and leaves the blocks as they were. Bytes the page does not control keep their
// value.
std::optional<std::string> EncodeHubData(const HubPage& page, const HubTables& tables, uint8_t hubAddress,
                                         const Hrm2Texts& texts, HubBlocks& blocks);

}  // namespace hrm2
