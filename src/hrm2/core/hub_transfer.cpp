#include "src/hrm2/core/hub_session.h"

#include "src/lqtool/shared/uart_status.h"
#include "src/protocols/sensor/command_family.h"

namespace hrm2 {

bool HubSession::transferStep(UartStatus status, Progress& progress, const std::string& consequence)
{
    view_.SetProgress(++progress.position, progress.maximum);
    return stepDone(status, consequence);
}

bool HubSession::HubRead()
{
    if (busyCount_ != 0)
        return false;
    Busy busy(busyCount_);
    Progress progress;
    view_.SetProgress(progress.position, progress.maximum);
    wakeHub();
    // Read into a candidate: the live blocks change only once all of it came and decodes.
    HubBlocks candidate = blocks_;
    if (!readBlocks(candidate, progress) || !acceptBlocks(candidate))
        return false;
    settingsModified_ = false;
    view_.SetProgress(0, progress.maximum);
    return true;
}

bool HubSession::ReadAfterConnecting()
{
    if (busyCount_ != 0 || (settingsModified_ && !view_.AskYesNo(texts_.msg_read_drops_changes, YesNoDefault::No)))
        return false;
    return HubRead();
}

bool HubSession::readBlocks(HubBlocks& candidate, Progress& progress)
{
    uint8_t revision = 0;
    uint8_t flags = 0;
    if (!transferStep(UartReadHubState(uart_, HubAddress(), revision, flags), progress))
        return false;
    candidate.active = (flags >> 3) & 1;
    view_.ProcessMessages();
    if (!transferStep(UartReadSettings(uart_, HubAddress(), candidate.settings.bytes), progress))
        return false;
    view_.ProcessMessages();
    if (!transferStep(UartReadChunk(uart_, HubAddress(), 0, candidate.data.bytes), progress))
        return false;
    if (candidate.data.Length() > HubData::kMaxLength) {
        view_.ShowErrorBox(texts_.msg_hub_data_len_wrong);
        return false;
    }
    const size_t chunks = candidate.data.ChunkCount();
    progress.maximum = static_cast<int>(chunks) + 2;
    view_.SetProgress(progress.position, progress.maximum);
    for (size_t i = 1; i < chunks; ++i) {
        view_.ProcessMessages();
        if (!transferStep(UartReadChunk(uart_, HubAddress(), static_cast<uint8_t>(i), candidate.data.bytes), progress))
            return false;
    }
    return true;
}

bool HubSession::HubWrite()
{
    if (busyCount_ != 0)
        return false;
    Busy busy(busyCount_);
    HubBlocks encoded = blocks_;
    if (const auto refusal = EncodeHubData(view_.CollectHubPage(), *tables_, HubAddress(), texts_, encoded)) {
        view_.ShowErrorBox(*refusal);
        return false;
    }
    // The hub would turn its active mode over to tables without a point.
    if (encoded.active != 0 && encoded.data.Length() == HubData::kEntriesStart) {
        view_.ShowErrorBox(texts_.msg_tare_tables_empty_hub_active);
        return false;
    }
    blocks_ = encoded;
    Progress progress;
    view_.SetProgress(progress.position, progress.maximum);
    wakeHub();
    const bool written = writeBlocks(progress);
    view_.SetProgress(0, progress.maximum);
    if (written)
        settingsModified_ = false;
    return written;
}

bool HubSession::writeBlocks(Progress& progress)
{
    // The hub refuses the blocks while its active mode is on. Once it may have turned that mode
    // off, a write cut short leaves it inactive over part of the new blocks: the fitter is told.
    // Before its first acknowledgement the hub still holds its old blocks, perhaps inactive; at the
    // closing switch it holds all the new ones, perhaps inactive.
    const std::string& cut = texts_.msg_hub_write_interrupted;
    const UartStatus off = uart_.UartWriteValue(sensor::SET_HUB_ON, HubAddress(), 0);
    if (!transferStep(off, progress, lqtool::uart_status::unlessRefused(off, texts_.msg_hub_write_unanswered)))
        return false;
    view_.ProcessMessages();
    if (!transferStep(UartWriteSettings(uart_, HubAddress(), blocks_.settings.bytes), progress, cut))
        return false;
    const size_t chunks = blocks_.data.ChunkCount();
    progress.maximum = static_cast<int>(chunks) + 2;
    view_.SetProgress(progress.position, progress.maximum);
    for (size_t i = 0; i < chunks; ++i) {
        view_.ProcessMessages();
        const UartStatus status = UartWriteChunk(uart_, HubAddress(), static_cast<uint8_t>(i), blocks_.data.bytes);
        if (!transferStep(status, progress, cut))
            return false;
    }
    view_.ProcessMessages();
    return transferStep(uart_.UartWriteValue(sensor::SET_HUB_ON, HubAddress(), blocks_.active), progress,
                        texts_.msg_hub_switch_unconfirmed);
}

}  // namespace hrm2
