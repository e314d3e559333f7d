/*
 * Runs the boot loader's operations over a BootLink, each a series of requests to one device
 * address that stops at the first negative result, reporting progress through LoaderView.
 * BootWriteModule relies on BootGetInfo both to confirm a load and to show the result, and
 * BootReadBlocks copies each reply out before the next request reuses the link's buffer.
 */
#include "src/loader/core/boot_commands.h"

#include "src/loader/core/boot_errors.h"

#include "platform/byte_order.h"

#include <chrono>
#include <thread>

namespace loader {

namespace {

constexpr auto kPauseBeforeWrite = std::chrono::milliseconds(500);

void showPercent(LoaderView& view, const std::string& text, int percent) { LoaderShowProgress(view, text, 100, percent); }

}  // namespace

int BootGetInfo(BootLink& link, LoaderView& view, uint8_t address, BootInfoTexts* shown)
{
    // Clears the shown fields first, so a failure leaves them empty rather than showing an earlier
    // device.
    view.showInfo({});
    showPercent(view, "Data Read", 0);
    int result = link.request(address, kBootPresence);
    // Only a failed exchange on the presence request means no device; a cancel or device error
    // passes through unchanged.
    if (result == kExchangeError)
        return kDeviceNotFound;
    if (result < 0)
        return result;
    result = link.request(address, kBootReadInfo);
    if (result < 0)
        return result;
    const auto data = link.replyData(result);
    // A short reply would show bytes the device never sent.
    if (data.size() < BootInfo::kLength)
        return kExchangeError;
    const BootInfoTexts texts = describeBootInfo(BootInfo::decode(data));
    showPercent(view, "Data Read Completed", 100);
    view.showInfo(texts);
    if (shown)
        *shown = texts;
    return 0;
}

int BootWriteModule(BootLink& link, LoaderView& view, std::span<const uint8_t> records, uint8_t address,
                    BootInfoTexts* shown, int* note)
{
    // Whole records only: trailing bytes short of kModuleRecordSize are never sent.
    const long count = static_cast<long>(records.size() / kModuleRecordSize);
    const auto notCompleted = [&](long acknowledged, int noteId) {
        // At the share of the module the device acknowledged.
        LoaderShowProgress(view, "Data Write Not Completed", count, acknowledged);
        if (note)
            *note = noteId;
    };
    if (note)
        *note = 0;
    showPercent(view, "Data Write", 0);
    std::this_thread::sleep_for(kPauseBeforeWrite);
    for (long index = 0; index < count; ++index) {
        const size_t at = static_cast<size_t>(index) * kModuleRecordSize;
        const int result = link.request(address, kBootWriteRecord, records.subspan(at, kModuleRecordSize));
        if (result < 0) {
            // For example a device refusal of record 0 gives note 0, since nothing was written,
            // while an exchange error on record 0 or any failure on a later record gives
            // kPartialModuleNote.
            notCompleted(index, index > 0 || !isDeviceError(result) ? kPartialModuleNote : 0);
            return result;
        }
        LoaderShowProgress(view, "Data Write", count, index);
    }
    const int result = BootGetInfo(link, view, address, shown);
    if (result == 0)
        return 0;
    // The device took every record, so a silence now is a failed exchange, not an absent device.
    notCompleted(count, kUnconfirmedModuleNote);
    // BootGetInfo reports a failed presence request as kDeviceNotFound, so it is turned back into
    // kExchangeError here.
    return result == kDeviceNotFound ? kExchangeError : result;
}

int BootActivate(BootLink& link, uint8_t address)
{
    const int result = link.request(address, kBootStartApplication);
    return result < 0 ? result : 0;
}

int BootReadBlocks(BootLink& link, LoaderView& view, std::vector<uint8_t>& records, uint8_t address, BackupKind kind)
{
    const std::vector<uint32_t> blocks = backupBlockAddresses(kind);
    records.assign(blocks.size() * kModuleRecordSize, 0);
    showPercent(view, "Configuration Read", 0);
    // Integer share per block: with 3 blocks step is 33, so progress reads 33, 66 and 99 before
    // the final 100.
    const int step = 100 / static_cast<int>(blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        uint8_t blockAddress[4];
        platform::putU32(blockAddress, blocks[i]);
        const int result = link.request(address, kBootReadBlock, blockAddress);
        if (result < 0)
            return result;
        const auto data = link.replyData(result);
        // A short block would leave a backup that does not hold what the device holds.
        if (data.size() < kModuleRecordSize)
            return kExchangeError;
        // Only the first kModuleRecordSize bytes are copied; a longer reply's extra bytes are
        // dropped.
        std::copy(data.begin(), data.begin() + kModuleRecordSize, records.begin() + static_cast<std::ptrdiff_t>(i * kModuleRecordSize));
        showPercent(view, "Configuration Read", step * static_cast<int>(i + 1));
    }
    showPercent(view, "Data Read Completed", 100);
    return 0;
}

}  // namespace loader
