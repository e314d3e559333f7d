// The HRM2 tool's hub file (.hbd) and the hub blocks in it, on any contents: a file is refused with
// a message or taken whole, blocks the tool accepts decode into its page and tables, and blocks
// encoded again from that page and those tables pass the checks they were encoded for.

#include "fuzz/fuzz_input.h"

#include "src/hrm2/core/hub_file.h"
#include "src/hrm2/core/hub_page.h"

#include <algorithm>
#include <memory>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const hrm2::Hrm2Texts texts;
    // The file as the import reads it: at most its first kHbdFileSize bytes.
    const std::string bytes(reinterpret_cast<const char*>(data), std::min(size, hrm2::kHbdFileSize));
    auto parsed = hrm2::ParseHbdFile(bytes, texts);
    auto* blocks = std::get_if<hrm2::HubBlocks>(&parsed);
    if (!blocks)
        return 0;
    if (hrm2::HbdFileBytes(*blocks) != bytes)
        fuzzinput::fail("a hub file taken is written back byte for byte");

    hrm2::HubPage page;
    const auto tables = std::make_unique<hrm2::HubTables>();
    if (hrm2::DecodeHubData(*blocks, texts, page, *tables))
        return 0;
    // An address no slot of the file uses, so that the address check does not refuse them all.
    uint8_t hubAddress = 0;
    while (std::any_of(page.slots.begin(), page.slots.end(),
                       [hubAddress](const hrm2::HubSlotPage& slot) { return slot.address == hubAddress; }))
        ++hubAddress;
    hrm2::HubBlocks encoded = *blocks;
    if (hrm2::EncodeHubData(page, *tables, hubAddress, texts, encoded))
        return 0;
    hrm2::HubPage again;
    const auto tablesAgain = std::make_unique<hrm2::HubTables>();
    if (hrm2::DecodeHubData(encoded, texts, again, *tablesAgain))
        fuzzinput::fail("blocks encoded from a decoded page decode again");
    return 0;
}
