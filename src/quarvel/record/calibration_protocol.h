#pragma once

#include "src/quarvel/record/device_state.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quarvel {

// One point of a tank calibration; 24 bytes in the record.
struct CalibrationRow {
    static constexpr size_t kSize = 24;

    uint16_t CapacitanceCode = 0;
    uint16_t LevelCode = 0;  // at the sensor's DataClass width
    uint8_t Temperature = 0; // the data reply's byte, handed on as a signed number
    float Litres = 0;
    double TakenAt = 0;      // local time as a day count since 30 December 1899

    void encode(uint8_t* image) const;
    static CalibrationRow decode(const uint8_t* image);
};

// CalibrationProtocol: the program's one calibration record and, byte for byte, the ".qvrn" file.
// RowCount is the number of rows in memory but the index of the last row in most files (65535
// for none); rowsFromLastIndex and rows() convert, never past the 500 rows of a table.
// The reserved and padding bytes keep what the record was read from, so a record read from a
// file is written back unchanged; a copy of the record carries them along.
class CalibrationProtocol {
public:
    static constexpr size_t kSize = 24120;
    static constexpr size_t kTableRows = 500;
    static constexpr uint16_t kNoRowsIndex = 65535;

    static constexpr size_t kUnfinishedOffset = 1;
    static constexpr size_t kRowCountOffset = 2;
    static constexpr size_t kStepLitresOffset = 4;
    static constexpr size_t kDeviceOffset = 8;
    static constexpr size_t kNormalTableOffset = 104;
    static constexpr size_t kStretchedTableOffset = kNormalTableOffset + kTableRows * CalibrationRow::kSize;
    static constexpr size_t kTailOffset = kStretchedTableOffset + kTableRows * CalibrationRow::kSize;
    static_assert(kDeviceOffset + DeviceState::kSize == kNormalTableOffset);
    static_assert(kStretchedTableOffset == 12104 && kTailOffset == 24104);
    static_assert(kTailOffset + 16 == kSize, "a date, a byte and seven bytes of padding close the record");

    uint8_t Unfinished = 0;
    uint16_t RowCount = 0;
    float StepLitres = 0;
    DeviceState Device;
    std::array<CalibrationRow, kTableRows> NormalTable {};
    std::array<CalibrationRow, kTableRows> StretchedTable {};

    // Every byte zero, reserved and padding bytes included (a new record).
    void clear() { *this = CalibrationProtocol {}; }

    std::vector<uint8_t> encode() const;
    // bytes holds kSize bytes.
    static CalibrationProtocol decode(const uint8_t* bytes);

    // The rows in memory, RowCount clamped to the tables.
    size_t rows() const { return std::min<size_t>(RowCount, kTableRows); }
    // The table the exports read: the stretched one when the record's own ModeB bit 1 is set.
    const std::array<CalibrationRow, kTableRows>& exportTable() const
    {
        return Device.scaleStretched() ? StretchedTable : NormalTable;
    }

    // The number of rows a stored last-row index stands for (65535: none), at most 500.
    static size_t rowsFromLastIndex(uint16_t stored)
    {
        return stored == kNoRowsIndex ? 0 : std::min<size_t>(size_t {stored} + 1, kTableRows);
    }

private:
    std::array<uint8_t, kSize> unmodelled_ {};
};

// How the record's copy of the sensor differs from the sensor, first difference wins: 0 another
// model (TypeByte), 1 DataClass low bit, 2 DataClass high bit (KW sensors only), 3 scale stretching,
// 4 FMSOffSet, 5 FMSScale; -1 none of these.
int CompareProtocol(const CalibrationProtocol& record, const DeviceState& sensor);

}  // namespace quarvel
