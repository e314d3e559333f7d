#pragma once

#include <QString>

#include <bitset>
#include <cstddef>
#include <cstdint>

namespace quarvel {

// The kinds of value a probe procedure sets on the sensor, as the fitter is told of them when an
// interrupted procedure may have left them there.
enum class HeldValue : uint8_t {
    Averaging,        // byte A bit 6
    ScaleStretching,  // byte B bits 1 and 6
    LitresOutput,     // byte B bit 3 (a KW sensor's HUB mode)
    Zero,             // CapDacA and CapOff
    SavedZeroL,       // the zero SondParam saved for class L, which a write of that class loads
    SavedZeroH,       // the same for class H
    ProbeClass,       // SondLen
    Preset,           // a KM length preset
    StartCode,        // FMSOffSet
    ReferenceBlock,   // a KW probe reference block
    Count
};

class HeldValues {
public:
    void add(HeldValue value) { bits_.set(index(value)); }
    void add(const HeldValues& other) { bits_ |= other.bits_; }
    void remove(HeldValue value) { bits_.reset(index(value)); }
    bool has(HeldValue value) const { return bits_.test(index(value)); }
    bool empty() const { return bits_.none(); }
    bool operator==(const HeldValues&) const = default;

private:
    static size_t index(HeldValue value) { return static_cast<size_t>(value); }
    std::bitset<static_cast<size_t>(HeldValue::Count)> bits_;
};

// What changed bits of the settings bytes A and B mean to the fitter.
HeldValues heldInModeBytes(uint8_t changedA, uint8_t changedB);

// The fitter's message after an interrupted procedure, in the interface language: it was
// interrupted, what the sensor may still hold of what it set (when anything), and that it must be
// run again.
QString procedureInterruptedText(const HeldValues& held);

}  // namespace quarvel
