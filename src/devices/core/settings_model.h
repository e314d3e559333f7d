#pragma once

#include "report_mode.h"
#include "window_table.h"

#include "src/link/device_records.h"
#include "src/main/core/sensor_session.h"

#include <bitset>
#include <cstdint>
#include <vector>

namespace quarvel {

// The sensor values a device window writes back. Apply writes a value only when it was read from
// this sensor since the window opened, so a read that got no reply can never turn into zeros
// written over the sensor's real settings.
enum class SensorValue : uint8_t { ByteA, Interval, Address, ByteB, Averaging, ThermoParams, ByteC, Count };

class ReadMarks {
public:
    void Mark(SensorValue value) { marks_.set(static_cast<size_t>(value)); }
    bool WasRead(SensorValue value) const { return marks_.test(static_cast<size_t>(value)); }

private:
    std::bitset<static_cast<size_t>(SensorValue::Count)> marks_;
};

// What read all hands to the window, step by step in the order of the requests. A value that got
// no reply is not handed over: its controls keep what they showed.
class SettingsView {
public:
    virtual ~SettingsView() = default;
    // The device information: byte A, the interval and the address items.
    virtual void ShowDeviceInfo(uint8_t byteA, uint8_t interval, uint8_t address) = 0;
    // The probe class, for the sensor-calibration page of the KT 0800 engineering view.
    virtual void ShowProbeLength(uint8_t sondLen) = 0;
    virtual void ShowThermoParams(int baseTemperature, int16_t coefficient) = 0;
    // The mode frame: byte B, the averaging item and the scale-stretch codes.
    virtual void ShowModeFrame(const sensor::ModeFrame& mode) = 0;
    // The thermo variant's controls are usable (true) or not.
    virtual void EnableThermoControls(bool on) = 0;
    // DataClass from the bytes where the family keeps its two bits, and the thermo box from byte C.
    virtual void ShowDataClass(int dataClass) = 0;
    virtual void ShowThermoComp(bool on) = 0;
};

// The outcome of Apply: whether the last write (byte A) was acknowledged, and the values left
// unwritten because they were never read.
struct ApplyResult {
    bool acknowledged = false;
    std::vector<SensorValue> unread;
};

// The settings page of one device window without its widgets: the read-all and apply request
// sequences of the window's class on the program's command layer and DeviceState.
class SettingsModel {
public:
    SettingsModel(SensorSession& session, const DeviceWindowRow& row);

    bool IsThermoVariant() const;
    bool OffersFourDataClasses() const;
    const ReadMarks& Marks() const { return marks_; }

    // bbReLoadClick: false when the last read of the sequence (the mode frame, or byte C where the
    // class reads it) got no reply, which the window reports with Caption139.
    bool ReadAll(SettingsView& view);

    // Button1Click: the period, averaging and address writes, then bytes B, C (where the class
    // moves it) and A last, rebuilt from the controls over DeviceState; the thermo variant also
    // sends the base temperature and coefficient. A value never read is neither written nor changed
    // in DeviceState.
    ApplyResult Apply(const SettingsControls& controls);

    // The message-table entries that name the controls of the unwritten values.
    static std::vector<int> CaptionsOf(const std::vector<SensorValue>& values);

private:
    bool Replied() const;

    SensorSession& session_;
    const DeviceWindowRow& row_;
    ReadMarks marks_;
};

}  // namespace quarvel
