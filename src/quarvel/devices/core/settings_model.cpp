/*
 * Runs a device window's settings reads and writes over the session's command link and
 * DeviceState, keeping a ReadMarks bitset of the values read or chosen. The constructor seeds the
 * address mark. readAll and readScaleStretching fill DeviceState and the view and mark only values
 * that got a reply. apply rebuilds the report-mode bytes from the controls and writes only marked
 * values, listing the others as unread and refused writes as failed, which captionsOf turns into
 * message entries. Reads hold reloading_ above zero so control handlers can tell showing from
 * editing.
 */
#include "src/quarvel/devices/core/settings_model.h"

#include "src/protocols/sensor/sensor_frame.h"
#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/link/handler_command.h"

#include <algorithm>

namespace quarvel {

SettingsModel::SettingsModel(SensorSession& session, const DeviceWindowRow& row) : session_(session), row_(row)
{
    // The address the link currently targets; a broadcast address says nothing about the sensor's
    // own, so the mark stays unset then.
    const uint8_t address = session_.handlerCommand1().NetAddres();
    if (address != sensor::kBroadcastAddress) {
        searchAddress_ = address;
        marks_.mark(SensorValue::Address);
    }
}

bool SettingsModel::isThermoVariant() const { return quarvel::isThermoVariant(row_, session_.state().FirmwareVersion); }

bool SettingsModel::offersFourDataClasses() const
{
    return quarvel::offersFourDataClasses(row_, session_.state().FirmwareVersion);
}

bool SettingsModel::dataClassKnown() const
{
    // Byte A holds the low bit, so without it the class is never known.
    if (!marks_.wasRead(SensorValue::ByteA))
        return false;
    if (row_.highBit == DataClassHighBit::ByteB)
        return marks_.wasRead(SensorValue::ByteB);
    // Families that keep the high bit in byte C but do not move byte C at this firmware need only
    // byte A.
    return !movesByteC(row_, session_.state().FirmwareVersion) || marks_.wasRead(SensorValue::ByteC);
}

void SettingsModel::forgetModesHeld(const HeldValues& held)
{
    // Averaging lives in byte A's kAveragingOff bit, scale stretching and litres output in byte B,
    // so a procedure holding one makes that whole byte unread.
    if (held.has(HeldValue::Averaging))
        marks_.unmark(SensorValue::ByteA);
    if (held.has(HeldValue::ScaleStretching) || held.has(HeldValue::LitresOutput))
        marks_.unmark(SensorValue::ByteB);
}

void SettingsModel::showKnown(SettingsView& view) const { view.showKnownValues(marks_, dataClassKnown()); }

bool SettingsModel::replied() const
{
    const THandlerCommand1& link = session_.handlerCommand1();
    // A set ErrorRead on a connected link is what counts as a reply here.
    return link.Conected() && link.ErrorRead;
}

bool SettingsModel::ReadModeFrame(SettingsView& view, uint8_t infoByteA)
{
    THandlerCommand1& link = session_.handlerCommand1();
    DeviceState& state = session_.state();
    THandlerCommand1::ModeFrameBytes frame {};
    link.ReadModeFrame(frame);
    // A set ErrorWrite means the frame came back; without it neither DeviceState nor the marks
    // change.
    if (!link.ErrorWrite)
        return false;
    const sensor::ModeFrame mode = sensor::decodeModeFrame(frame.data());
    state.ModeB = mode.reportMode2;
    marks_.mark(SensorValue::ByteB);
    marks_.mark(SensorValue::Averaging);
    view.showModeFrame(mode);
    if (row_.highBit == DataClassHighBit::ByteB) {
        // The shared code takes the high bit from ModeC bit 0, so it follows B bit 5 here.
        const bool high = (state.ModeB & report_mode::kKmDataClassHigh) != 0;
        // Example: ModeB 0xA0 has bit 5 set, so ModeC bit 0 becomes 1 while the other ModeC bits
        // stay.
        state.ModeC = static_cast<uint8_t>((state.ModeC & ~report_mode::kDataClassHigh) | (high ? 1 : 0));
        view.showDataClass(dataClassOf(DataClassHighBit::ByteB, infoByteA, state.ModeB, 0));
    }
    return true;
}

bool SettingsModel::readAll(SettingsView& view)
{
    // Keeps reloading_ above zero until return, so writes reached from control handlers while
    // values are shown return at once.
    const Reloading reloading(reloading_);
    THandlerCommand1& link = session_.handlerCommand1();
    DeviceState& state = session_.state();
    const bool thermo = isThermoVariant();

    // The DataClass low bit as this read found it (0 without a reply).
    uint8_t infoByteA = 0;
    sensor::DeviceInfo info;
    link.ReadDeviceInfo(info);
    // Without a reply infoByteA stays 0, so a DataClass shown later takes its low bit as clear.
    if (replied()) {
        infoByteA = info.reportModeA();
        state.ModeA = infoByteA;
        for (SensorValue v : {SensorValue::ByteA, SensorValue::Interval, SensorValue::Address})
            marks_.mark(v);
        view.showDeviceInfo(infoByteA, info.periodAuto(), info.netAddress());
    }

    if (row_.readsProbeLength) {
        const uint8_t sondLen = link.GetSondLen();
        // The probe length goes only to the view; no mark follows it, as apply never writes it.
        if (replied())
            view.showProbeLength(sondLen);
    }

    if (thermo) {
        THandlerCommand1::ThermoRecordBytes record {};
        link.GetTermoCompParam(record);
        if (replied()) {
            const sensor::ThermoCompRecord params = sensor::decodeThermoComp(record.data());
            marks_.mark(SensorValue::ThermoParams);
            view.showThermoParams(params.baseTemperature, params.coefficient);
        }
    }

    // Each later read overwrites success, so the result tells only of the last read this family
    // makes.
    bool success = ReadModeFrame(view, infoByteA);

    if (row_.thermo != ThermoRule::Never)
        view.enableThermoControls(thermo);
    if (movesByteC(row_, state.FirmwareVersion)) {
        THandlerCommand1::ReportMode3Bytes reply {};
        link.ReadReportMode3Frame(reply);
        // The byte C reply replaces the mode frame's outcome.
        success = link.ErrorWrite;
        if (success) {
            state.ModeC = reply[3];
            marks_.mark(SensorValue::ByteC);
            // The class is shown only once byte C has come in, from the low bit this read found in
            // A and bit 0 of C.
            view.showDataClass(dataClassOf(DataClassHighBit::ByteC, infoByteA, 0, state.ModeC));
            if (thermo)
                view.showThermoComp(thermoCompOf(state.ModeC));
            if (row_.kwSettings)
                view.showInclinometerOutput((state.ModeC & report_mode::kInclinometerOff) == 0);
        }
    }
    if (offersInclinometer(row_, state.FirmwareVersion)) {
        const uint8_t address = link.GetInclinometrLanAdr();
        success = replied();
        if (success) {
            marks_.mark(SensorValue::InclinometerAddress);
            view.showInclinometerAddress(address);
        }
    }
    // Runs after every read, so controls of values that never got a reply show none.
    showKnown(view);
    return success;
}

bool SettingsModel::readScaleStretching(SettingsView& view)
{
    const Reloading reloading(reloading_);
    THandlerCommand1& link = session_.handlerCommand1();
    DeviceState& state = session_.state();
    // The low DataClass bit comes from ModeA as last read or built, since this page does not read
    // the device information.
    const bool modeRead = ReadModeFrame(view, state.ModeA);
    sensor::ProbeReferenceBlock block;
    // The block is requested even when the mode frame got no reply.
    link.GetFMSRefParam(block);
    const bool blockRead = replied();
    if (blockRead) {
        state.ProbeReferenceBlock = block;
        marks_.mark(SensorValue::ProbeReference);
        view.showProbeReference(block);
    }
    showKnown(view);
    return modeRead && blockRead;
}

ApplyResult SettingsModel::apply(const SettingsControls& controls)
{
    THandlerCommand1& link = session_.handlerCommand1();
    DeviceState& state = session_.state();
    const bool thermo = isThermoVariant();
    const bool byteC = movesByteC(row_, state.FirmwareVersion);
    ApplyResult result;
    const auto known = [&](SensorValue value) {
        if (marks_.wasRead(value))
            return true;
        result.unread.push_back(value);
        return false;
    };
    const auto written = [&](SensorValue value, bool acknowledged) {
        if (!acknowledged)
            result.failed.push_back(value);
    };
    // A list index of -1 would go out as 255.
    const auto writeItem = [&](SensorValue value, int index, void (THandlerCommand1::*setter)(uint8_t)) {
        // An unread value goes to unread even with an item chosen; a read value with index -1 is
        // skipped without a note.
        if (known(value) && index >= 0) {
            (link.*setter)(static_cast<uint8_t>(index));
            written(value, link.ErrorWrite);
        }
    };

    writeItem(SensorValue::Interval, controls.IntervalIndex, &THandlerCommand1::SetPeriodAuto);
    writeItem(SensorValue::Averaging, controls.AveragingIndex, &THandlerCommand1::SetTimerAvanteg);
    // The broadcast address only retargets the link: nothing is sent, nothing acknowledged.
    if (controls.AddressIndex != sensor::kBroadcastAddress)
        writeItem(SensorValue::Address, controls.AddressIndex, &THandlerCommand1::SetNetAddres);
    else if (known(SensorValue::Address))
        link.SetNetAddres(sensor::kBroadcastAddress);

    // DeviceState keeps the bytes as built, whatever becomes of their writes.
    state.ModeA = buildByteA(state.ModeA, controls);
    // Byte C is built first without the thermo bits; the thermo branch rebuilds it with them, so a
    // variant without thermo keeps those bits as read.
    state.ModeC = buildByteC(row_.highBit, state.ModeC, controls, false);
    state.ModeB = buildByteB(row_.highBit, state.ModeB, controls);
    if (thermo) {
        // The base temperature is narrowed to int8_t, so only -128 to 127 goes out unchanged.
        if (known(SensorValue::ThermoParams)) {
            sensor::ThermoCompRecord params;
            params.baseTemperature = static_cast<int8_t>(controls.BaseTemperature);
            params.coefficient = controls.Coefficient;
            link.SetTermoCompParam(sensor::encodeThermoComp(params));
            written(SensorValue::ThermoParams, link.ErrorWrite);
        }
        state.ModeC = buildByteC(row_.highBit, state.ModeC, controls, true);
    }

    // Called only after the bytes are rebuilt in DeviceState above; the returned bool is taken as
    // the acknowledgement.
    if (known(SensorValue::ByteB))
        written(SensorValue::ByteB, session_.ApplyReportMode2());
    // Families that do not move byte C neither write it nor list it as unread.
    if (byteC && known(SensorValue::ByteC))
        written(SensorValue::ByteC, session_.ApplyReportMode3());
    // The inclinometer's address goes only where it was read or chosen: an address never read
    // would write the list's first item over the sensor's.
    if (row_.kwSettings) {
        // A read mark or a pick through markKnown allows the write; an index below 0 sends
        // nothing.
        if (marks_.wasRead(SensorValue::InclinometerAddress)) {
            if (controls.InclinometerAddress >= 0) {
                link.SetInclinometrLanAdr(static_cast<uint8_t>(controls.InclinometerAddress));
                written(SensorValue::InclinometerAddress, link.ErrorWrite);
            }
        } else if (offersInclinometer(row_, state.FirmwareVersion)) {
            // Only where the firmware offers the inclinometer is its address reported as unread.
            result.unread.push_back(SensorValue::InclinometerAddress);
        }
    }
    // Byte A goes last: it carries the sensor's UART speed.
    if (known(SensorValue::ByteA))
        written(SensorValue::ByteA, session_.ApplyPReportMode());
    // Sorted so both lists follow SensorValue order, whatever the order of the writes.
    std::sort(result.unread.begin(), result.unread.end());
    std::sort(result.failed.begin(), result.failed.end());
    return result;
}

std::vector<SensorValue> ApplyResult::unwritten() const
{
    // From apply() a value never sits in both lists, since a failed value was known, so the merge
    // needs sorting but no removal of duplicates.
    std::vector<SensorValue> all = unread;
    all.insert(all.end(), failed.begin(), failed.end());
    std::sort(all.begin(), all.end());
    return all;
}

std::vector<int> SettingsModel::captionsOf(const std::vector<SensorValue>& values)
{
    using namespace caption;
    std::vector<int> entries;
    for (SensorValue value : values) {
        switch (value) {
        case SensorValue::ByteA:
            entries.insert(entries.end(), {kPeriodicOutput, kAveraging, kDataBits, kTextFormat, kUartSpeed});
            break;
        case SensorValue::Interval: entries.push_back(kInterval); break;
        case SensorValue::Address: entries.push_back(kNetworkAddress); break;
        case SensorValue::ByteB: entries.insert(entries.end(), {kFrequencyOutput, kNetworkMode}); break;
        case SensorValue::Averaging: entries.push_back(kAveragingTime); break;
        case SensorValue::ThermoParams: entries.insert(entries.end(), {kBaseTemperature, kCoefficient}); break;
        case SensorValue::ByteC: entries.insert(entries.end(), {kDataBits, kThermoComp}); break;
        case SensorValue::InclinometerAddress: entries.push_back(kInclinometerOutput); break;
        case SensorValue::ProbeReference:
        // ProbeReference names no entry, and Count is no value.
        case SensorValue::Count: break;
        }
    }
    std::sort(entries.begin(), entries.end());
    // ByteA and ByteC both name kDataBits, so duplicates are dropped once sorted.
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return entries;
}

}  // namespace quarvel
