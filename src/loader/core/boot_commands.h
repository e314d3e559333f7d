#pragma once

#include "src/loader/core/boot_info.h"
#include "src/loader/core/boot_link.h"
#include "src/loader/core/loader_view.h"
#include "src/loader/core/module_file.h"

#include <cstdint>
#include <span>
#include <vector>

namespace loader {

enum BootCommand : uint8_t {
    kBootPresence = 0x10,
    kBootReadInfo = 0x12,
    kBootWriteRecord = 0x13,
    kBootStartApplication = 0x14,
    kBootReadBlock = 0x15,
};

// Each returns 0 or a negative code; the first failure ends it. The device address goes with
// every request.

// Checks the device is there, reads its information and shows it; `shown` receives the texts.
int BootGetInfo(BootLink& link, LoaderView& view, uint8_t address, BootInfoTexts* shown = nullptr);
// Sends the records (whole 1,030-byte records) in order, then reads the information again to confirm
// the load. When a record or the confirming read fails the status says the write did not finish,
// and `note` receives the text the error box adds (kPartialModuleNote, kUnconfirmedModuleNote), or 0
// when the device refused the first record and so holds nothing of the module.
int BootWriteModule(BootLink& link, LoaderView& view, std::span<const uint8_t> records, uint8_t address,
                    BootInfoTexts* shown = nullptr, int* note = nullptr);
int BootActivate(BootLink& link, uint8_t address);
// Reads the backup's blocks, one record each, into `records`.
int BootReadBlocks(BootLink& link, LoaderView& view, std::vector<uint8_t>& records, uint8_t address,
                   BackupKind kind);

}  // namespace loader
