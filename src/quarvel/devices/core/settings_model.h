#pragma once

#include "src/quarvel/devices/core/probe_held.h"
#include "src/quarvel/devices/core/report_mode.h"
#include "src/quarvel/devices/core/window_table.h"

#include "platform/scoped_count.h"
#include "src/protocols/sensor/sensor_reply_layouts.h"
#include "src/quarvel/record/sensor_session.h"

#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

namespace quarvel {

// The sensor values a device window writes back. apply() writes a value only when it was read from
// this sensor since the window opened, so a read that got no reply can never turn into zeros
// written over the sensor's real settings.
// The KW windows add the inclinometer's address (also taken as known once the fitter chose one) and
// the probe reference block, which is written back whole.
enum class SensorValue : uint8_t {
    ByteA, Interval, Address, ByteB, Averaging, ThermoParams, ByteC, InclinometerAddress, ProbeReference, Count
};

class ReadMarks {
public:
    void mark(SensorValue value) { marks_.set(static_cast<size_t>(value)); }
    void unmark(SensorValue value) { marks_.reset(static_cast<size_t>(value)); }
    bool wasRead(SensorValue value) const { return marks_.test(static_cast<size_t>(value)); }

private:
    std::bitset<static_cast<size_t>(SensorValue::Count)> marks_;
};

// What read all hands to the window, step by step in the order of the requests. A value that got
// no reply is not handed over: its controls keep what they showed.
class SettingsView {
public:
    virtual ~SettingsView() = default;
    // The device information: byte A, the interval and the address items.
    virtual void showDeviceInfo(uint8_t byteA, uint8_t interval, uint8_t address) = 0;
    // The probe class, for the sensor-calibration page of the KT 0800 engineering view.
    virtual void showProbeLength(uint8_t sondLen) = 0;
    virtual void showThermoParams(int baseTemperature, int16_t coefficient) = 0;
    // The mode frame: byte B, the averaging item and the scale-stretch codes.
    virtual void showModeFrame(const sensor::ModeFrame& mode) = 0;
    // The thermo variant's controls are usable (true) or not.
    virtual void enableThermoControls(bool on) = 0;
    // DataClass from the bytes where the family keeps its two bits, and the thermo box from byte C.
    virtual void showDataClass(int dataClass) = 0;
    virtual void showThermoComp(bool on) = 0;
    // The KW windows: the inclinometer output from byte C, the inclinometer's address and the probe
    // reference block (the scale-stretching page's read).
    virtual void showInclinometerOutput(bool /*on*/) {}
    virtual void showInclinometerAddress(uint8_t /*address*/) {}
    virtual void showProbeReference(const sensor::ProbeReferenceBlock& /*block*/) {}
    // After each read and apply: the values known so far, and whether the data class is (its two
    // bits come from two bytes). A control whose value is not known shows none.
    virtual void showKnownValues(const ReadMarks& /*known*/, bool /*dataClassKnown*/) {}
};

// The outcome of apply(): the values left unwritten because they were never read, and those whose
// write the sensor refused or did not answer.
struct ApplyResult {
    std::vector<SensorValue> unread;
    std::vector<SensorValue> failed;
    bool written() const { return unread.empty() && failed.empty(); }
    // Both lists, in the order of SensorValue.
    std::vector<SensorValue> unwritten() const;
};

// The settings page of one device window without its widgets: the read-all and apply request
// sequences of the window's class on the program's command layer and DeviceState.
class SettingsModel {
public:
    // The address the link targets is the one the sensor answered at in the search, so it counts
    // as known from the start (unless the search found the sensor only by the broadcast address).
    SettingsModel(SensorSession& session, const DeviceWindowRow& row);

    bool isThermoVariant() const;
    bool offersFourDataClasses() const;
    const ReadMarks& marks() const { return marks_; }
    // A value the fitter chose (a list pick or a profile) or the sensor acknowledged counts as known,
    // like one read.
    void markKnown(SensorValue value) { marks_.mark(value); }
    // The settings bytes an interrupted probe procedure may have left as it set them count as
    // never read until a read succeeds: their controls show no value, and apply leaves them out.
    void forgetModesHeld(const HeldValues& held);
    // The address the sensor answered at in the search; nothing when that was the broadcast address.
    std::optional<uint8_t> searchAddress() const { return searchAddress_; }
    // Whether both bits of the data class are known: byte A's and that of the byte holding the high
    // bit, where the class moves one.
    bool dataClassKnown() const;
    // Hands the view what is known (SettingsView::showKnownValues).
    void showKnown(SettingsView& view) const;
    // SettingsReloading: set while a read puts values into the controls, so that a write reached
    // from a control's handler meanwhile returns at once: showing values never writes.
    bool SettingsReloading() const { return reloading_ > 0; }

    // bbReLoadClick: false when the last read of the sequence (the mode frame, byte C where the
    // class reads it, or the KW inclinometer's address) got no reply, which the window reports with
    // Caption139.
    bool readAll(SettingsView& view);
    // bbReloadFMSClick, the KW engineering view's scale-stretching page: the mode frame, then the
    // probe reference block into DeviceState; false when either got no reply.
    bool readScaleStretching(SettingsView& view);

    // Button1Click: the period, averaging and address writes, then bytes B, C (where the class
    // moves it), the KW inclinometer's address and byte A last, rebuilt from the controls over
    // DeviceState; the thermo variant also sends the base temperature and coefficient. A value never
    // read (or, the inclinometer's address, chosen) is neither written nor changed in DeviceState.
    // A list with no item chosen sends nothing: the sensor keeps its value. Every write is sent
    // whatever became of the ones before it.
    ApplyResult apply(const SettingsControls& controls);

    // The message-table entries that name the controls of the unwritten values.
    static std::vector<int> captionsOf(const std::vector<SensorValue>& values);

private:
    // Sets SettingsReloading for as long as it lives.
    using Reloading = platform::ScopedCount;

    bool replied() const;
    // The mode frame: byte B into DeviceState and the controls; false without a reply.
    bool ReadModeFrame(SettingsView& view, uint8_t infoByteA);

    SensorSession& session_;
    const DeviceWindowRow& row_;
    ReadMarks marks_;
    std::optional<uint8_t> searchAddress_;
    int reloading_ = 0;
};

}  // namespace quarvel
