/*
 * Turns the answers of the KM litres-per-bit dialog into finish operations. OK stores the chosen
 * division price and runs FinishLitresTable, and Cancel runs FinishCodeTable. The first steps of
 * both rows go through writeKmTable. litresPerBitChoiceOf maps a price held in HUB_DATA back to a
 * position in the list.
 */
#include "src/quarvel/devices/core/km_finish.h"

#include "src/quarvel/devices/core/km_table.h"

#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"
#include "src/quarvel/link/handler_command.h"

namespace quarvel {

namespace {

constexpr uint16_t kHundredLitresCut = 34464;   // 100000 ml in 16 bits
constexpr uint16_t kThousandLitresCut = 16960;  // 1000000 ml in 16 bits

bool writeKmTable(FinishHost& host, bool litres)
{
    sensor::HubDataV2& table = host.hubData();
    const uint8_t flags = table.Flags();
    // Only the litres flag changes; every other Flags bit keeps its value.
    table.setFlags(static_cast<uint8_t>(litres ? flags | sensor::HubDataV2::kFlagLitresOutput
                                               : flags & ~sensor::HubDataV2::kFlagLitresOutput));
    // A table that did not arrive whole must not be reported in litres.
    if (host.handlerCommand1().WriteTarTabl(table) && switchLitresOutput(host, litres))
        return true;
    // Both failures land here: a write that was not acknowledged, or a litres switch that failed.
    // The record is autosaved, and false stops runFinish before the sensor's state is taken.
    host.view().showMessageText(captionText(caption::kReadWriteError));
    autosaveKmTable(host, host.view());
    return false;
}

}  // namespace

const std::array<LitresPerBitItem, 5> kLitresPerBitItems {{
    {caption::kLitresPerBitFirstItem, 1},
    {caption::kLitresPerBitFirstItem + 1, 10},
    {caption::kLitresPerBitFirstItem + 2, 100},
    {caption::kLitresPerBitFirstItem + 3, 1000},
    {caption::kLitresPerBitFirstItem + 4, 10000},
}};

std::optional<int> litresPerBitChoiceOf(uint16_t mlPerBit)
{
    for (size_t i = 0; i < kLitresPerBitItems.size(); ++i)
        if (kLitresPerBitItems[i].mlPerBit == mlPerBit)
            return static_cast<int>(i);
    if (mlPerBit == kHundredLitresCut || mlPerBit == kThousandLitresCut)
        return kNoLitresPerBitItem;
    return std::nullopt;
}

bool writeLitresTable(FinishHost& host) { return writeKmTable(host, true); }

bool writeCodeTable(FinishHost& host) { return writeKmTable(host, false); }

void finishWithLitres(FinishHost& host, int item)
{
    // at() throws std::out_of_range for an item outside 0..4, before anything is written to
    // HUB_DATA.
    host.hubData().setMlPerBit(kLitresPerBitItems.at(static_cast<size_t>(item)).mlPerBit);
    runFinish(FinishOperation::FinishLitresTable, host);
}

void finishWithCodes(FinishHost& host) { runFinish(FinishOperation::FinishCodeTable, host); }

void closeWithoutAnswer(SensorSession& session, bool litresWasOn)
{
    // Nothing is sent when the output was off before.
    if (litresWasOn)
        switchLitresOutput(session, true);
}

}  // namespace quarvel
