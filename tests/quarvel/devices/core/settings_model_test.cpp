/*
 * Tests SettingsModel, which reads a sensor's settings into a view and writes controls back
 * through a simulated session. readAll sends a sequence of requests that depends on the window
 * kind and the firmware, hands each value to the view, and marks what was read. apply writes only
 * values that are marked, lets each write succeed or fail on its own, and returns the failed and
 * unread values, which captionsOf turns into caption numbers. The fixture's open reconnects one
 * shared session and replaces the model, and takeRequestCodes separates each step's requests.
 */
#include "tests/quarvel/record/simulated_session.h"

#include "src/protocols/sensor/command_family.h"
#include "src/quarvel/devices/core/settings_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace quarvel;

namespace {

using Codes = std::vector<uint8_t>;

// The window's side of read all: what it was handed, in order.
class RecordingSettingsView : public SettingsView {
public:
    // Bytes are recorded as decimals, so 0x91 shows as 145.
    void showDeviceInfo(uint8_t byteA, uint8_t interval, uint8_t address) override
    {
        calls.push_back("info " + std::to_string(byteA) + " " + std::to_string(interval) + " " + std::to_string(address));
    }
    void showProbeLength(uint8_t sondLen) override { calls.push_back("probe " + std::to_string(sondLen)); }
    void showThermoParams(int base, int16_t coefficient) override
    {
        calls.push_back("thermo " + std::to_string(base) + " " + std::to_string(coefficient));
    }
    void showModeFrame(const sensor::ModeFrame& mode) override
    {
        // Records the mode frame's byte B and its timer value.
        calls.push_back("mode " + std::to_string(mode.reportMode2) + " " + std::to_string(mode.timerAvanteg));
    }
    void enableThermoControls(bool on) override { calls.push_back(on ? "thermo on" : "thermo off"); }
    void showDataClass(int dataClass) override { calls.push_back("class " + std::to_string(dataClass)); }
    void showThermoComp(bool on) override { calls.push_back(on ? "comp on" : "comp off"); }
    void showInclinometerOutput(bool on) override { calls.push_back(on ? "incl on" : "incl off"); }
    void showInclinometerAddress(uint8_t address) override { calls.push_back("incl " + std::to_string(address)); }
    void showProbeReference(const sensor::ProbeReferenceBlock& block) override
    {
        calls.push_back("block " + std::to_string(block.ProbeType));
    }

    std::vector<std::string> calls;
};

// The same session, view and model slot serve every open in a test; a new open replaces the model
// and reconnects.
class SettingsModelTest : public ::testing::Test {
protected:
    SettingsModel& open(DeviceWindowKind kind, const std::string& identity, uint8_t type, uint8_t firmware)
    {
        session.connect(identity, type, firmware);
        model = std::make_unique<SettingsModel>(session, deviceWindowRow(kind));
        return *model;
    }
    // The page's values as a fitter who changed nothing would hand them over after a read.
    static SettingsControls unchanged()
    {
        // Every list has a chosen item, so apply has a value for each field; address 3 is the
        // address that the searches in these tests find the sensor at.
        SettingsControls c;
        c.AutoData = true;
        c.Filter = true;
        c.NetMode = true;
        c.SpeedIndex = 3;
        c.DataClass = 1;
        c.AveragingIndex = 2;
        c.AddressIndex = 3;
        c.BaseTemperature = 20;
        c.Coefficient = 10000;
        return c;
    }

    testsupport::SimulatedSession session;
    std::unique_ptr<SettingsModel> model;
    RecordingSettingsView view;
};

TEST_F(SettingsModelTest, ReadAllAndApplyMakeTheRequestsOfTheClassAndFirmware)
{
    using namespace sensor;
    struct Case {
        DeviceWindowKind kind;
        const char* identity;
        uint8_t type;
        uint8_t firmware;
        Codes read;
        Codes apply;
    };
    // Plain sensors get no thermo or byte C write.
    const Codes ktApply {SET_PERIOD, SET_AVRG_TIME, SET_ADDR, SET_REP_MODE, SET_AUTO_MODE};
    const Codes thermoApply {SET_PERIOD, SET_AVRG_TIME, SET_ADDR, SET_TERMO_PARAM, SET_REP_MODE, SET_REP_MODE_3,
                             SET_AUTO_MODE};
    // TForm3 reads thermo and byte C only at firmware 0x54, while TForm5 reads them at both
    // firmwares. The TForm7 sensor adds an inclinometer address read and a byte C write but no
    // thermo write.
    const Case cases[] = {
        {DeviceWindowKind::TForm3, "LQ11", 1, 0x54, {READ_PARAM, READ_SOND_LEN, GET_TERMO_PARAM, GET_EXT_PARAM, GET_REP_MODE_3},
         thermoApply},
        {DeviceWindowKind::TForm3, "LQ11", 1, 0x55, {READ_PARAM, READ_SOND_LEN, GET_EXT_PARAM}, ktApply},
        {DeviceWindowKind::TForm5, "LQ11", 17, 0x54, {READ_PARAM, GET_TERMO_PARAM, GET_EXT_PARAM, GET_REP_MODE_3},
         thermoApply},
        {DeviceWindowKind::TForm5, "LQ11", 17, 0x55, {READ_PARAM, GET_TERMO_PARAM, GET_EXT_PARAM, GET_REP_MODE_3},
         thermoApply},
        {DeviceWindowKind::TForm2, "LQ11", 2, 0x53, {READ_PARAM, GET_EXT_PARAM}, ktApply},
        {DeviceWindowKind::TForm7, "LQ16", 178, 0x83, {READ_PARAM, GET_EXT_PARAM, GET_REP_MODE_3, GET_INCL_LAN_ADR},
         {SET_PERIOD, SET_AVRG_TIME, SET_ADDR, SET_REP_MODE, SET_REP_MODE_3, SET_AUTO_MODE}},
        {DeviceWindowKind::TForm10, "LQ20", 0, 0x54, {READ_PARAM, GET_EXT_PARAM}, ktApply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(deviceWindowRow(c.kind).className) + " firmware " + std::to_string(c.firmware));
        SettingsModel& m = open(c.kind, c.identity, c.type, c.firmware);
        EXPECT_TRUE(m.readAll(view));
        // takeRequestCodes also clears the log, so the apply check sees only the writes.
        EXPECT_EQ(session.takeRequestCodes(), c.read);
        EXPECT_TRUE(m.apply(unchanged()).written());
        EXPECT_EQ(session.takeRequestCodes(), c.apply);
    }
}

TEST_F(SettingsModelTest, ReadAllHandsOverEveryValueInTheOrderOfItsRequests)
{
    SettingsModel& m = open(DeviceWindowKind::TForm3, "LQ11", 1, 0x54);
    session.preset([](auto& s) {
        s.reportModeA = 0x91;
        s.periodAuto = 7;
        s.reportMode2 = 0x81;
        s.timerAvanteg = 9;
        s.reportMode3 = 0x11;
        s.sondLenClass = 5;
        s.thermoRecord = {0xE7, 0x48, 0xF5, 0, 0};  // -25 degrees, -2744
    });
    EXPECT_TRUE(m.readAll(view));
    // Class 3 comes from A bit 7 of 0x91 and C bit 0 of 0x11; the info line shows byte A, the
    // period and address 3.
    EXPECT_EQ(view.calls, (std::vector<std::string> {"info 145 7 3", "probe 5", "thermo -25 -2744", "mode 129 9",
                                                     "thermo on", "class 3", "comp on"}));
    // readAll stores the bytes it read in deviceState, which apply later builds on.
    EXPECT_EQ(session.deviceState.ModeA, 0x91);
    EXPECT_EQ(session.deviceState.ModeB, 0x81);
    EXPECT_EQ(session.deviceState.ModeC, 0x11);

    // A sensor that is not of the thermo variant: the thermo controls off, byte C kept as it was.
    view.calls.clear();
    // Firmware 0x55 reads no byte C, so ModeC keeps the 0x40 set here.
    SettingsModel& plain = open(DeviceWindowKind::TForm3, "LQ11", 1, 0x55);
    session.deviceState.ModeC = 0x40;
    EXPECT_TRUE(plain.readAll(view));
    EXPECT_EQ(view.calls.back(), "thermo off");
    EXPECT_EQ(session.deviceState.ModeC, 0x40);
}

TEST_F(SettingsModelTest, AKmSensorKeepsTheDataClassHighBitInByteBAndMirrorsItInC)
{
    SettingsModel& m = open(DeviceWindowKind::TForm12, "LQ25", 1, 0x20);
    session.preset([](auto& s) {
        s.reportModeA = 0x80;
        s.reportMode2 = 0x20;
    });
    EXPECT_TRUE(m.readAll(view));
    // The KM high class bit is taken from B bit 5 (0x20) and the low bit from A bit 7 (0x80).
    EXPECT_EQ(view.calls.back(), "class 3");
    // The high bit is copied into ModeC bit 0 although byte C is never read or written for this
    // sensor.
    EXPECT_EQ(session.deviceState.ModeC & 1, 1);

    SettingsControls c = unchanged();
    c.DataClass = 2;  // 14 bit
    m.apply(c);
    // Class 2 clears A bit 7, sets B bit 5, and sends no byte C write.
    EXPECT_EQ(session.sensorState().reportModeA & 0x80, 0);
    EXPECT_EQ(session.sensorState().reportMode2 & 0x20, 0x20);
    EXPECT_TRUE(session.requestsOf(sensor::SET_REP_MODE_3).empty());
}

TEST_F(SettingsModelTest, EveryWriteOfTheApplyDecidesItsOutcomeAndNoneStopsTheOthers)
{
    using namespace sensor;
    using Values = std::vector<SensorValue>;
    struct Case {
        const char* what;
        std::vector<sim::Fault> faults;
        Values failed;
    };
    // Failed values do not come back in send order: ByteA is listed before ThermoParams although
    // SET_AUTO_MODE goes out last.
    const Case cases[] = {
        {"all acknowledged", {}, {}},
        {"the interval refused", {{sim::FaultKind::Refuse, SET_PERIOD, 1, 226, 0}}, {SensorValue::Interval}},
        {"byte B unanswered, byte C refused",
         {{sim::FaultKind::Silence, SET_REP_MODE, 1, 0, 0}, {sim::FaultKind::Refuse, SET_REP_MODE_3, 1, 226, 0}},
         {SensorValue::ByteB, SensorValue::ByteC}},
        {"the thermo parameters and byte A refused",
         {{sim::FaultKind::Refuse, SET_TERMO_PARAM, 1, 226, 0}, {sim::FaultKind::Refuse, SET_AUTO_MODE, 1, 226, 0}},
         {SensorValue::ByteA, SensorValue::ThermoParams}},
    };
    SettingsModel& m = open(DeviceWindowKind::TForm3, "LQ11", 1, 0x54);
    ASSERT_TRUE(m.readAll(view));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session.takeRequestCodes();
        // These faults are added straight to the sensor's fault list for this case only.
        for (const sim::Fault& f : c.faults)
            session.sensor->faults().add(f);
        SettingsControls controls = unchanged();
        controls.DataClass = 3;
        controls.ThermoComp = true;
        const ApplyResult result = m.apply(controls);
        EXPECT_EQ(result.failed, c.failed);
        EXPECT_TRUE(result.unread.empty());
        // Nothing is unread here, so written() follows the failed list alone.
        EXPECT_EQ(result.written(), c.failed.empty());
        EXPECT_EQ(session.takeRequestCodes(), (Codes {SET_PERIOD, SET_AVRG_TIME, SET_ADDR, SET_TERMO_PARAM, SET_REP_MODE,
                                                      SET_REP_MODE_3, SET_AUTO_MODE}));
        // DeviceState keeps the bytes as built, whatever became of their writes.
        EXPECT_EQ(session.deviceState.ModeA & 0x80, 0x80);
        EXPECT_EQ(session.deviceState.ModeC & 0x31, 0x11);
    }
    // A value can have more than one caption: ByteB alone gives 37 and 38.
    EXPECT_EQ(SettingsModel::captionsOf({SensorValue::Interval, SensorValue::ByteB}), (std::vector<int> {30, 37, 38}));

    // A list with no item chosen sends nothing: an index of -1 would go out as 255.
    SettingsControls none = unchanged();
    none.IntervalIndex = -1;
    none.AveragingIndex = -1;
    EXPECT_TRUE(m.apply(none).written());
    // The period and averaging writes are skipped, so the address write goes out first.
    EXPECT_EQ(session.takeRequestCodes().front(), SET_ADDR);
}

TEST_F(SettingsModelTest, AValueThatWasNeverReadIsNeverWritten)
{
    SettingsModel& m = open(DeviceWindowKind::TForm3, "LQ11", 1, 0x54);
    session.fault(sim::FaultKind::Silence, sensor::GET_TERMO_PARAM);
    const auto before = session.sensorState().thermoRecord;
    // readAll reports on its last read, so the silent thermo read alone does not fail it.
    EXPECT_TRUE(m.readAll(view)) << "the last read, byte C, came";
    // The zeros of the empty reply are not shown: the controls keep what they held.
    EXPECT_EQ(std::count_if(view.calls.begin(), view.calls.end(),
                            [](const std::string& call) { return call.rfind("thermo ", 0) == 0; }),
              1) << "only the enabling of the thermo controls";
    EXPECT_FALSE(m.marks().wasRead(SensorValue::ThermoParams));
    session.takeRequestCodes();

    const ApplyResult result = m.apply(unchanged());
    // The thermo parameters are reported as unread and are not sent, so the sensor's record is
    // unchanged.
    EXPECT_EQ(result.unread, std::vector<SensorValue> {SensorValue::ThermoParams});
    EXPECT_TRUE(result.failed.empty());
    const Codes sent = session.takeRequestCodes();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), sensor::SET_TERMO_PARAM), 0);
    EXPECT_EQ(sent.back(), sensor::SET_AUTO_MODE);
    EXPECT_EQ(session.sensorState().thermoRecord, before);
    EXPECT_EQ(SettingsModel::captionsOf(result.unread), (std::vector<int> {173, 174}));

    // A sensor that answers nothing gets nothing written but the address it answered at in the
    // search, the one value known without a read.
    SettingsModel& silent = open(DeviceWindowKind::TForm10, "LQ20", 0, 0x54);
    // After this fault no request gets a reply, so every read fails.
    session.fault(sim::FaultKind::Silence, -1);
    EXPECT_FALSE(silent.readAll(view));
    EXPECT_EQ(silent.searchAddress(), std::optional<uint8_t> {3});
    EXPECT_FALSE(silent.dataClassKnown());
    session.takeRequestCodes();
    const ApplyResult none = silent.apply(unchanged());
    // Only the address is written, because the search already found it, and the silent sensor
    // fails that write.
    EXPECT_EQ(none.unread, (std::vector<SensorValue> {SensorValue::ByteA, SensorValue::Interval, SensorValue::ByteB,
                                                      SensorValue::Averaging}));
    EXPECT_EQ(none.failed, std::vector<SensorValue> {SensorValue::Address});
    EXPECT_EQ(session.takeRequestCodes(), Codes {sensor::SET_ADDR});

    // Found by the broadcast address, the sensor's own address is not known either.
    session.link.setScanNetAddres(sensor::kBroadcastAddress);
    // Built without open, so the broadcast scan address set above is what the model sees.
    SettingsModel broadcast(session, deviceWindowRow(DeviceWindowKind::TForm10));
    EXPECT_FALSE(broadcast.searchAddress());
    EXPECT_FALSE(broadcast.marks().wasRead(SensorValue::Address));
}

TEST_F(SettingsModelTest, Address255OnlyRetargetsTheWritesThatFollow)
{
    SettingsModel& m = open(DeviceWindowKind::TForm2, "LQ11", 1, 0x53);
    ASSERT_TRUE(m.readAll(view));
    session.takeRequestCodes();
    SettingsControls c = unchanged();
    // Address 255 sends no SET_ADDR; the writes after it go to 255, while the sensor keeps address
    // 3.
    c.AddressIndex = 255;
    session.fault(sim::FaultKind::Refuse, sensor::SET_AVRG_TIME, 1, 226);
    EXPECT_EQ(m.apply(c).failed, std::vector<SensorValue> {SensorValue::Averaging})
        << "the retarget is no write: it takes no outcome of the write before it";
    const auto requests = session.sensor->traffic().requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(session.requestsOf(sensor::SET_ADDR).size(), 0u);
    // Of the four requests, the last two (byte B and byte A) carry 255 at index 1.
    EXPECT_EQ(requests[2].at(1), 255);
    EXPECT_EQ(requests[3].at(1), 255);
    EXPECT_EQ(session.sensorState().address, 3);
}

TEST_F(SettingsModelTest, KwSettingsReadAndWriteTheInclinometerOnlyWhereTheFirmwareHasIt)
{
    using namespace sensor;
    struct Case {
        uint8_t firmware;
        bool inclinometer;
    };
    // Only firmware 131 reads and writes the inclinometer address.
    for (const Case c : {Case {129, false}, Case {130, false}, Case {131, true}}) {
        SCOPED_TRACE(int(c.firmware));
        SettingsModel& m = open(DeviceWindowKind::TForm6, "LQ16", 177, c.firmware);
        session.preset([](auto& s) { s.inclinometerAddress = 9; });
        EXPECT_TRUE(m.readAll(view));
        const Codes read = session.takeRequestCodes();
        EXPECT_EQ(read.back() == GET_INCL_LAN_ADR, c.inclinometer);
        // After creation an address is always chosen: the list's first item, or the one read.
        SettingsControls controls = unchanged();
        controls.InclinometerAddress = c.inclinometer ? 9 : 0;
        EXPECT_TRUE(m.apply(controls).written());
        EXPECT_EQ(session.requestsOf(SET_INCL_LAN_ADR).size(), c.inclinometer ? 1u : 0u);
        // Without an inclinometer there is no write, so the preset 9 stays even though 0 was
        // chosen.
        EXPECT_EQ(session.sensorState().inclinometerAddress, 9) << "never the list's unread first item";
    }
}

TEST_F(SettingsModelTest, AnUnreadInclinometerAddressIsWrittenOnlyOnceTheFitterChoseOne)
{
    SettingsModel& m = open(DeviceWindowKind::TForm6, "LQ16", 178, 131);
    session.fault(sim::FaultKind::Silence, sensor::GET_INCL_LAN_ADR);
    // The inclinometer read is last, so its silence fails readAll.
    EXPECT_FALSE(m.readAll(view)) << "the last read got no reply";
    session.takeRequestCodes();
    SettingsControls controls = unchanged();
    controls.InclinometerAddress = 0;
    ApplyResult result = m.apply(controls);
    EXPECT_EQ(result.unread, std::vector<SensorValue> {SensorValue::InclinometerAddress});
    // Caption 73 names the unread inclinometer address.
    EXPECT_EQ(SettingsModel::captionsOf(result.unread), std::vector<int> {73});
    EXPECT_TRUE(session.requestsOf(sensor::SET_INCL_LAN_ADR).empty());

    // markKnown lets apply write a value that was never read, here the fitter's choice of 12.
    m.markKnown(SensorValue::InclinometerAddress);
    controls.InclinometerAddress = 12;
    result = m.apply(controls);
    EXPECT_TRUE(result.unread.empty());
    EXPECT_EQ(session.sensorState().inclinometerAddress, 12);
}

TEST_F(SettingsModelTest, KwBitsNoControlShowsGoBackAsRead)
{
    SettingsModel& m = open(DeviceWindowKind::TForm7, "LQ16", 176, 131);
    session.preset([](auto& s) {
        s.reportMode2 = 0xDA;  // network mode off, port bit, automatic limit, HUB, stretching
        s.reportMode3 = 0x41;  // inclinometer output off, 14 bit
    });
    ASSERT_TRUE(m.readAll(view));
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "incl off"), view.calls.end());
    SettingsControls controls = unchanged();
    controls.NetMode = false;
    controls.DataClass = 3;
    controls.PortAssignment = 1;  // as read, in the list that is disabled for type 176
    controls.InclinometerOutput = false;
    ASSERT_TRUE(m.apply(controls).written());
    // Controls matching what was read give back 0xDA and 0x41 unchanged.
    EXPECT_EQ(session.sensorState().reportMode2, 0xDA);
    EXPECT_EQ(session.sensorState().reportMode3, 0x41);

    controls.PortAssignment = 0;
    controls.InclinometerOutput = true;
    ASSERT_TRUE(m.apply(controls).written());
    // Port assignment 0 and output on turn 0xDA into 0xCA and 0x41 into 0x01.
    EXPECT_EQ(session.sensorState().reportMode2, 0xCA);
    EXPECT_EQ(session.sensorState().reportMode3, 0x01);
}

TEST_F(SettingsModelTest, TheScaleStretchingReadFillsTheBlockAndHoldsWritesBack)
{
    SettingsModel& m = open(DeviceWindowKind::TForm7, "LQ16", 178, 131);
    // The mode frame is read first and then the probe reference block, each handed to the view in
    // turn.
    EXPECT_TRUE(m.readScaleStretching(view));
    EXPECT_EQ(view.calls, (std::vector<std::string> {"mode 0 2", "block 1"}));
    // The read block is stored in deviceState and marked as read.
    EXPECT_EQ(session.deviceState.ProbeReferenceBlock.ZeroCapacitance[7], 17.0f);
    EXPECT_TRUE(m.marks().wasRead(SensorValue::ProbeReference));
    EXPECT_FALSE(m.SettingsReloading());

    // Either read without a reply: Caption139, and a block not read is not taken.
    SettingsModel& silent = open(DeviceWindowKind::TForm7, "LQ16", 178, 131);
    // Permittivity is set beforehand so that it shows whether the failed read overwrote the block.
    session.deviceState.ProbeReferenceBlock.Permittivity = 5;
    session.fault(sim::FaultKind::Silence, sensor::GET_FSM_CALC_PARAM);
    EXPECT_FALSE(silent.readScaleStretching(view));
    EXPECT_EQ(session.deviceState.ProbeReferenceBlock.Permittivity, 5.0f);
    EXPECT_FALSE(silent.marks().wasRead(SensorValue::ProbeReference));
}

}  // namespace
