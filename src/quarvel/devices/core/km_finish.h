#pragma once

#include "src/quarvel/devices/core/finish.h"

#include "src/quarvel/record/sensor_session.h"

#include <array>
#include <cstdint>
#include <optional>

namespace quarvel {

// The end of a KM calibration: the litres-per-bit dialog TDialSelLitToDit asks whether the sensor
// shall report litres and at which division price, and its answer picks the finish operation.

// The dialog's list: each item's message-table entry and the division price it writes (MlPerBit,
// millilitres per bit of the level code).
struct LitresPerBitItem {
    int caption;
    uint16_t mlPerBit;
};
extern const std::array<LitresPerBitItem, 5> kLitresPerBitItems;

// What a held MlPerBit does to the list's choice: an item for the five prices; no item for 34464
// and 16960 (100 and 1000 litres per bit cut to 16 bits, which the list does not offer), so that
// Yes waits for the fitter's choice; the previous choice (nothing here) for any other value.
inline constexpr int kNoLitresPerBitItem = -1;
std::optional<int> litresPerBitChoiceOf(uint16_t mlPerBit);

// The two finish operations' own first steps: HUB_DATA's litres flag (Flags bit 2) set or cleared,
// the table written, then the sensor's litres output switched to match. A write that is not
// acknowledged stops the finish with Caption139, the record autosaved unfinished for the next KM
// window.
bool writeLitresTable(FinishHost& host);
bool writeCodeTable(FinishHost& host);

// OKBtnClick: the item's division price into HUB_DATA, then FinishLitresTable.
void finishWithLitres(FinishHost& host, int item);
// CancelBtnClick: FinishCodeTable.
void finishWithCodes(FinishHost& host);
// The close box answers neither: the sensor's litres output, switched off by the end, goes on again
// when it was on before. Nothing else is written.
void closeWithoutAnswer(SensorSession& session, bool litresWasOn);

}  // namespace quarvel
