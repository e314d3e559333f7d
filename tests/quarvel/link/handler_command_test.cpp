/*
 * Drives `THandlerCommand1` against a simulated sensor and checks each command both on the wire
 * and in the device. `start()` builds the sensor, opens the port and sets the reply deadline and
 * target address; each test then calls reads or writes. Results are checked three ways: the framed
 * requests in the sensor's traffic against `sensor::buildRequest`, the device state through
 * `withState`, and the `ErrorRead`/`ErrorWrite` flags. Those flags end true after a good reply or
 * acknowledgement and false after a failure. Injected faults (silence, refusal, corrupt checksum,
 * held or late replies) exercise the failure paths.
 */
#include "src/quarvel/link/handler_command.h"

#include "platform/byte_order.h"
#include "sim/sensor_device.h"
#include "src/protocols/sensor/command_family.h"
#include "src/protocols/sensor/sensor_frame.h"
#include "tests/quarvel/link/simulated_line.h"
#include "tests/support/poll_until.h"
#include "tests/support/simulated_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

using namespace quarvel;

namespace {

using Sensor = testsupport::SimulatedDevice<sim::SensorDevice>;
using State = sim::SensorDevice::State;
using Bytes = std::vector<uint8_t>;

// `typeByte` is 0 only for the "LQ20" identity and 1 otherwise; the default address 3 matches the
// default in `expectedRequest`.
sim::SensorDevice::Config sensorConfig(const std::string& identity = "LQ11", uint8_t address = 3, bool kLine = false)
{
    sim::SensorDevice::Config c;
    c.identity = identity;
    c.typeByte = identity == "LQ20" ? 0 : 1;
    c.address = address;
    c.kLine = kLine;
    return c;
}

// Gives the 4-byte form of a float as `platform::putF32` lays it out, for comparing against the
// Azimuth write payload.
Bytes f32Bytes(float v)
{
    Bytes b(4);
    platform::putF32(b.data(), v);
    return b;
}

class HandlerCommandTest : public ::testing::Test {
protected:
    // K-line mode is set before the port is enabled, and the deadline and scan address after it.
    // The sensor is built with `tellingWithheldReplies(link)`, so a withheld reply ends the link's
    // wait at once instead of at the deadline.
    void start(const sim::SensorDevice::Config& config = sensorConfig())
    {
        sensor_ = std::make_unique<Sensor>(testsupport::tellingWithheldReplies(link), config);
        link.SetComName(sensor_->path());
        link.SetK_Line(config.kLine);
        link.SetComEnabled(true);
        ASSERT_TRUE(link.Conected());
        link.DeleyTimeMs = testsupport::kReplyDeadlineMs;
        link.setScanNetAddres(config.address);
    }

    Sensor& sim() { return *sensor_; }
    // Returns a copy of the whole device state, taken inside `withState`.
    State state() { return sim().device().withState([](State& s) { return s; }); }
    void preset(const std::function<void(State&)>& change) { sim().device().withState(change); }
    // The parameters come in a different order from the fault record's fields. `times` defaults to
    // 1, and `skip` lets that many matching requests pass first; a code of -1 is used for any
    // request.
    void fault(sim::FaultKind kind, int code, int param = 0, int skip = 0, int times = 1)
    {
        sim().faults().add({kind, code, times, param, skip});
    }
    std::vector<Bytes> requests() { return sim().traffic().requests(); }
    Bytes lastRequest()
    {
        const auto all = requests();
        // An empty vector when nothing has been sent yet.
        return all.empty() ? Bytes {} : all.back();
    }
    Bytes expectedRequest(uint8_t code, const Bytes& payload = {}, uint8_t address = 3)
    {
        // The frame form follows the link's current K-line setting, so the same helper serves both
        // normal and K-line tests.
        return sensor::buildRequest(address, code, payload,
                                    link.K_Line() ? sensor::FrameForm::KLine : sensor::FrameForm::Normal);
    }

    THandlerCommand1 link;
    std::unique_ptr<Sensor> sensor_;  // ends before the link it tells of withheld replies
};

TEST_F(HandlerCommandTest, ReadsSendTheirRequestAndDecodeTheReply)
{
    start();
    preset([](State& s) {
        s.azimuth = 12.5f;
        s.inclinometerAddress = 9;
        s.reportMode3 = 0x11;
        s.thermoFlags = 0x08;
        s.fmsOffset = 100;
        s.reportMode2 = 0x0A;
    });
    struct Case {
        const char* name;
        uint8_t code;
        std::function<double(THandlerCommand1&)> read;
        double expected;
    };
    // Several getters share one request. `DATA_READ` yields CodeN, CodeC and Temperature, and
    // `GET_EXT_PARAM` yields five values. Expected numbers are the simulator's defaults plus the
    // preset above; for example, Vcc is the raw 56000 times the factor, narrowed to float.
    const Case cases[] = {
        {"CodeN", sensor::DATA_READ, [](auto& l) { return l.GetCodeN(); }, 512},
        {"CodeC", sensor::DATA_READ, [](auto& l) { return l.GetCodeC(); }, 30000},
        {"Temperature", sensor::DATA_READ, [](auto& l) { return l.GetTemperature(); }, 22},
        {"CapDacA", sensor::READ_CAPDAC_A, [](auto& l) { return l.GetCapDacA(); }, 20},
        {"CapOff", sensor::READ_CAPOFF, [](auto& l) { return l.GetCapOff(); }, 1000},
        {"SondLen", sensor::READ_SOND_LEN, [](auto& l) { return l.GetSondLen(); }, 3},
        {"Vcc", sensor::READ_VCC, [](auto& l) { return l.GetVcc(); }, static_cast<float>(56000 * 0.0002142336861048031)},
        {"KU", sensor::GET_KU, [](auto& l) { return l.GetKU(); }, 4},
        {"fFPerBitID", sensor::GET_FF_PER_BIT, [](auto& l) { return l.GetfFPerBitID(); }, 2},
        {"InclinometrLanAdr", sensor::GET_INCL_LAN_ADR, [](auto& l) { return l.GetInclinometrLanAdr(); }, 9},
        {"Azimuth", sensor::GET_AZIMUTH, [](auto& l) { return l.GetAzimuth(); }, 12.5},
        {"on_off_TermoComp", sensor::GET_TERMO_FLAGS, [](auto& l) { return l.Geton_off_TermoComp(); }, 1},
        {"FMSOffSet", sensor::GET_EXT_PARAM, [](auto& l) { return l.GetFMSOffSet().value_or(-1); }, 100},
        {"FMSScale", sensor::GET_EXT_PARAM, [](auto& l) { return l.GetFMSScale().value_or(-1); }, 4095},
        {"TimerAvanteg", sensor::GET_EXT_PARAM, [](auto& l) { return l.GetTimerAvanteg().value_or(-1); }, 2},
        {"ReportMode2", sensor::GET_EXT_PARAM, [](auto& l) { return l.GetReportMode2().value_or(-1); }, 0x0A},
        {"HubOnOff", sensor::GET_EXT_PARAM, [](auto& l) { return l.GetHubOnOff().value_or(false); }, 1},
        {"ReportMode3", sensor::GET_REP_MODE_3, [](auto& l) { return l.GetReportMode3().value_or(-1); }, 0x11},
    };
    for (const Case& c : cases) {
        // Cleared first, so the true check below proves this read set it.
        link.ErrorRead = false;
        EXPECT_DOUBLE_EQ(c.read(link), c.expected) << c.name;
        EXPECT_TRUE(link.ErrorRead) << c.name;
        // Every getter, including the shared ones, sends a fresh request of its own code.
        EXPECT_EQ(lastRequest(), expectedRequest(c.code)) << c.name;
    }
    EXPECT_EQ(link.GetIdentDevise(), "LQ11");
    EXPECT_EQ(link.IdentDevise, "LQ11");
    // A normal-form request is 0x31, the address, the code, then CRC-8/Maxim over those three
    // bytes.
    EXPECT_EQ(lastRequest(), Bytes({0x31, 3, 0x80, sensor::crc8Maxim(Bytes({0x31, 3, 0x80}).data(), 3)}));
    // The `DATA_READ` reads above also left these public fields holding their decoded values.
    EXPECT_EQ(link.CodeN, 512);
    EXPECT_EQ(link.CodeC, 30000);
}

TEST_F(HandlerCommandTest, WritesSendTheValueAndReportTheAcknowledgement)
{
    start();
    sensor::ProbeReferenceBlock block;
    block.ProbeType = 5;
    block.Permittivity = 2.5f;
    block.ZeroCapacitance[5] = 42.25f;
    const auto blockBytes = sensor::encodeProbeReference(block);
    const THandlerCommand1::ThermoRecordBytes thermo {25, 0x10, 0x27, 0, 0};
    struct Case {
        const char* name;
        uint8_t code;
        Bytes payload;
        std::function<void(THandlerCommand1&)> write;
        std::function<bool(const State&, const THandlerCommand1&)> took;
    };
    // Multi-byte payloads are little-endian: 0x1234 goes as {0x34, 0x12}, 300 as {0x2C, 0x01},
    // 4000 as {0xA0, 0x0F}. HubOnOff depends on the case before it: ReportMode2 was set to 0x42,
    // and turning the hub on gives 0x4A, which is 0x42 with bit 0x08 set.
    const Case cases[] = {
        {"CapDacA", 0x45, {33}, [](auto& l) { l.SetCapDacA(33); }, [](auto& s, auto&) { return s.capDacA == 33; }},
        {"CapOff", 0x49, {0x34, 0x12}, [](auto& l) { l.SetCapOff(0x1234); }, [](auto& s, auto&) { return s.capOff == 0x1234; }},
        {"SondLen", 0x4E, {5}, [](auto& l) { l.SetSondLen(5); }, [](auto& s, auto&) { return s.sondLenClass == 5; }},
        {"SondParam", 0x4F, {1}, [](auto& l) { l.SetSondParam(1); },
         [](auto& s, auto& l) { return s.sondParam == 1 && l.SondParam() == 1; }},
        {"PeriodAuto", 0x54, {4}, [](auto& l) { l.SetPeriodAuto(4); },
         [](auto& s, auto& l) { return s.periodAuto == 4 && l.PeriodAuto() == 4; }},
        {"PReportMode", 0x55, {0x85}, [](auto& l) { l.SetPReportMode(0x85); },
         [](auto& s, auto& l) { return s.reportModeA == 0x85 && l.PReportMode() == 0x85; }},
        {"KU", 0x58, {7}, [](auto& l) { l.SetKU(7); }, [](auto& s, auto&) { return s.ku == 7; }},
        {"fFPerBitID", 0x5B, {3}, [](auto& l) { l.SetfFPerBitID(3); }, [](auto& s, auto&) { return s.fFPerBit == 3; }},
        {"ReportMode2", 0x62, {0x42}, [](auto& l) { l.SetReportMode2(0x42); }, [](auto& s, auto&) { return s.reportMode2 == 0x42; }},
        {"HubOnOff", 0x6F, {1}, [](auto& l) { l.SetHubOnOff(true); }, [](auto& s, auto&) { return s.reportMode2 == 0x4A; }},
        {"FMSOffSet", 0x63, {0x2C, 0x01}, [](auto& l) { l.SetFMSOffSet(300); }, [](auto& s, auto&) { return s.fmsOffset == 300; }},
        {"FMSScale", 0x64, {0xA0, 0x0F}, [](auto& l) { l.SetFMSScale(4000); }, [](auto& s, auto&) { return s.fmsScale == 4000; }},
        {"TimerAvanteg", 0x66, {5}, [](auto& l) { l.SetTimerAvanteg(5); }, [](auto& s, auto&) { return s.timerAvanteg == 5; }},
        {"Azimuth", 0x73, f32Bytes(45.5f), [](auto& l) { l.SetAzimuth(45.5f); }, [](auto& s, auto&) { return s.azimuth == 45.5f; }},
        {"on_off_TermoComp", 0x78, {0x08}, [](auto& l) { l.Seton_off_TermoComp(true); },
         [](auto& s, auto&) { return s.thermoFlags == 0x08; }},
        {"ReportMode3", 0x7C, {0x10}, [](auto& l) { l.SetReportMode3(0x10); }, [](auto& s, auto&) { return s.reportMode3 == 0x10; }},
        {"InclinometrLanAdr", 0x86, {12}, [](auto& l) { l.SetInclinometrLanAdr(12); },
         [](auto& s, auto&) { return s.inclinometerAddress == 12; }},
        {"TermoCompParam", 0x89, Bytes(thermo.begin(), thermo.end()), [&](auto& l) { l.SetTermoCompParam(thermo); },
         [&](auto& s, auto&) { return s.thermoRecord == thermo; }},
        {"FMSRefParam", 0x71, Bytes(blockBytes.begin(), blockBytes.end()), [&](auto& l) { l.SetFMSRefParam(block); },
         [&](auto& s, auto&) { return s.probeReference == blockBytes; }},
    };
    // Both flags are cleared so that each write must show two things: a reply came (`ErrorRead`)
    // and it acknowledged the value (`ErrorWrite`).
    for (const Case& c : cases) {
        link.ErrorWrite = false;
        link.ErrorRead = false;
        c.write(link);
        EXPECT_TRUE(link.ErrorRead) << c.name;
        EXPECT_TRUE(link.ErrorWrite) << c.name;
        EXPECT_EQ(lastRequest(), expectedRequest(c.code, c.payload)) << c.name;
        // Cases with a mirrored getter also check that the link took the new value locally.
        EXPECT_TRUE(c.took(state(), link)) << c.name;
    }
}

TEST_F(HandlerCommandTest, ARefusedWriteCountsAsFailedAndKeepsTheMirroredValue)
{
    start();
    struct Case {
        const char* name;
        uint8_t code;
        std::function<void(THandlerCommand1&)> write;
        std::function<int(const THandlerCommand1&)> mirrored;
    };
    const Case cases[] = {
        {"SondParam", 0x4F, [](auto& l) { l.SetSondParam(1); }, [](auto& l) { return l.SondParam(); }},
        {"PeriodAuto", 0x54, [](auto& l) { l.SetPeriodAuto(6); }, [](auto& l) { return l.PeriodAuto(); }},
        {"PReportMode", 0x55, [](auto& l) { l.SetPReportMode(0x41); }, [](auto& l) { return l.PReportMode(); }},
        {"NetAddres", 0x56, [](auto& l) { l.SetNetAddres(7); }, [](auto& l) { return l.NetAddres(); }},
        {"CapDacA", 0x45, [](auto& l) { l.SetCapDacA(50); }, [](auto&) { return 0; }},
    };
    for (const Case& c : cases) {
        // The sensor answers each of these codes with a refusal carrying parameter 226.
        fault(sim::FaultKind::Refuse, c.code, 226);
        const int before = c.mirrored(link);
        // Preset true, so the false check proves the refusal cleared it.
        link.ErrorWrite = true;
        c.write(link);
        // A refusal is still a reply, so `ErrorRead` ends true.
        EXPECT_TRUE(link.ErrorRead) << c.name;
        EXPECT_FALSE(link.ErrorWrite) << c.name;
        EXPECT_EQ(c.mirrored(link), before) << c.name;
    }
    // 20 and 3 are the device defaults, so neither the refused CapDacA nor the refused address
    // change reached the device.
    EXPECT_EQ(state().capDacA, 20);
    EXPECT_EQ(state().address, 3);
}

TEST_F(HandlerCommandTest, BlockReadsDecodeTheirRecords)
{
    start();
    preset([](State& s) {
        s.serial = 0x0A0B0C;
        s.periodAuto = 2;
        s.reportModeA = 0x81;
        s.reportMode2 = 0x0B;
        s.reportMode3 = 0x30;
    });
    sensor::DeviceInfo info;
    // Beyond filling `info`, this read also updates the link's NetAddres, PeriodAuto and
    // PReportMode from the record.
    link.ReadDeviceInfo(info);
    EXPECT_TRUE(link.ErrorRead);
    EXPECT_EQ(lastRequest(), expectedRequest(0x41));
    EXPECT_EQ(info.serialNumber, 0x0A0B0Cu);
    EXPECT_EQ(info.manufactureDate, 42370);
    EXPECT_EQ(info.typeByte(), 1);
    EXPECT_EQ(link.NetAddres(), 3);
    EXPECT_EQ(link.PeriodAuto(), 2);
    EXPECT_EQ(link.PReportMode(), 0x81);

    THandlerCommand1::ModeFrameBytes mode {};
    link.ErrorWrite = false;
    // This block read reports through `ErrorWrite`, not `ErrorRead`, so that is the flag cleared
    // and checked.
    link.ReadModeFrame(mode);
    EXPECT_TRUE(link.ErrorWrite);
    EXPECT_EQ(mode[0], 0x3E);
    // Byte 4 carries ReportMode2, here the preset 0x0B.
    EXPECT_EQ(mode[4], 0x0B);
    EXPECT_EQ(sensor::decodeModeFrame(mode.data()).fmsScale, 4095);

    THandlerCommand1::ReportMode3Bytes mode3 {};
    link.ErrorWrite = false;
    link.ReadReportMode3Frame(mode3);
    EXPECT_TRUE(link.ErrorWrite);
    // Byte 3 carries the preset ReportMode3 of 0x30.
    EXPECT_EQ(mode3[3], 0x30);

    THandlerCommand1::ThermoRecordBytes thermo {};
    link.GetTermoCompParam(thermo);
    // These are the simulator's default thermo-compensation bytes.
    EXPECT_EQ(thermo, (THandlerCommand1::ThermoRecordBytes {20, 0x10, 0x27, 0, 0}));

    const auto angles = link.GetInclinometrAngles();
    EXPECT_EQ(lastRequest(), expectedRequest(0x74));
    EXPECT_EQ(angles.x, 256);
    EXPECT_EQ(angles.y, -512);

    sensor::ProbeReferenceBlock block;
    link.GetFMSRefParam(block);
    EXPECT_EQ(block.ProbeType, 1);
    EXPECT_FLOAT_EQ(block.Permittivity, 2.1f);
    EXPECT_FLOAT_EQ(block.ZeroCapacitance[7], 17.0f);

    THandlerCommand1::LevelFrame level {};
    link.ReadLevelData(level);
    EXPECT_EQ(level[0], 0x3E);
    EXPECT_EQ(sensor::decodeLevelData(level.data()).codeC, 30000);
    // A good poll is also kept as the link's last measurement.
    EXPECT_EQ(link.lastMeasurement(), level);
}

TEST_F(HandlerCommandTest, TheKmProbeLengthTakesTheLongForm)
{
    start(sensorConfig("LQ20"));
    EXPECT_EQ(link.GetSondLenLq20(), 1000);
    EXPECT_TRUE(link.ErrorRead);
    EXPECT_EQ(lastRequest(), expectedRequest(0x4D));
    // 1500 is 0x05DC, so it goes as {0xDC, 0x05} under the same 0x4E code that the short form
    // uses.
    link.SetSondLenLq20(1500);
    EXPECT_TRUE(link.ErrorWrite);
    EXPECT_EQ(lastRequest(), expectedRequest(0x4E, {0xDC, 0x05}));
    EXPECT_EQ(state().sondLenKM, 1500);
}

TEST_F(HandlerCommandTest, TheTargetAddressFollowsOnlyAnAcknowledgedChange)
{
    start();
    link.ErrorRead = true;
    link.ErrorWrite = true;
    const size_t sent = requests().size();
    // The 255 target is taken without sending anything, and both flags keep their earlier values.
    link.SetNetAddres(255);
    EXPECT_EQ(requests().size(), sent);
    EXPECT_TRUE(link.ErrorRead);
    EXPECT_TRUE(link.ErrorWrite);
    EXPECT_EQ(link.GetCapDacA(), 20);
    // The next read already goes to address 255, and the device still answers it.
    EXPECT_EQ(lastRequest(), expectedRequest(0x44, {}, 255));

    link.setScanNetAddres(3);
    link.SetNetAddres(7);
    EXPECT_TRUE(link.ErrorWrite);
    // The address change goes to the old address 3, and only after its acknowledgement do later
    // requests use 7.
    EXPECT_EQ(lastRequest(), expectedRequest(0x56, {7}, 3));
    EXPECT_EQ(link.NetAddres(), 7);
    EXPECT_EQ(link.GetCapOff(), 1000);
    EXPECT_EQ(lastRequest(), expectedRequest(0x48, {}, 7));

    // The last request is unchanged, which proves SetSondParam(2) put nothing on the wire.
    link.SetSondParam(2);  // out of range: nothing is sent
    EXPECT_EQ(lastRequest(), expectedRequest(0x48, {}, 7));
}

TEST_F(HandlerCommandTest, NoReplyGivesZeroAndFailedResults)
{
    start();
    // No request here is answered, and the spoiled acknowledgement is told only by its deadline.
    link.DeleyTimeMs = 50;
    struct Case {
        const char* name;
        sim::FaultKind fault;
        uint8_t code;
        std::function<double(THandlerCommand1&)> request;  // the value it gives, or 0 for a write
        bool clearsErrorWrite;
    };
    // Each case injects one failure. The last column records whether the failure must also clear
    // `ErrorWrite`: it must for the KU write and the inclinometer read, while the other two cases
    // leave it unchecked.
    const Case cases[] = {
        {"CapOff", sim::FaultKind::Silence, sensor::READ_CAPOFF, [](auto& l) { return l.GetCapOff(); }, false},
        {"KU", sim::FaultKind::CorruptChecksum, sensor::SET_KU, [](auto& l) { l.SetKU(1); return 0; }, true},
        {"InclinometrAngles", sim::FaultKind::Silence, sensor::GET_INCLINOMETER_DATA,
         [](auto& l) { return l.GetInclinometrAngles().x; }, true},
        {"IdentDevise", sim::FaultKind::Silence, sensor::GET_DEVICE_TYPE,
         [](auto& l) { return static_cast<double>(l.GetIdentDevise().size()); }, false},
    };
    for (const Case& c : cases) {
        fault(c.fault, c.code);
        // Both flags start true, so a failure has to clear `ErrorRead` itself.
        link.ErrorRead = true;
        link.ErrorWrite = true;
        // A read with no reply returns 0 rather than a stale value; an empty identity counts as
        // size 0.
        EXPECT_EQ(c.request(link), 0) << c.name;
        EXPECT_FALSE(link.ErrorRead) << c.name;
        if (c.clearsErrorWrite) {
            EXPECT_FALSE(link.ErrorWrite) << c.name;
        }
    }
}

TEST_F(HandlerCommandTest, AFailedPollOrInfoReadKeepsWhatWasHeld)
{
    start();
    preset([](State& s) {
        s.periodAuto = 4;
        s.reportModeA = 0x81;
    });
    THandlerCommand1::LevelFrame level {};
    link.ReadLevelData(level);
    sensor::DeviceInfo info;
    link.ReadDeviceInfo(info);
    ASSERT_TRUE(link.ErrorRead);
    const auto goodLevel = level;
    const auto goodInfo = info.raw;

    // Two `DATA_READ` polls and one `READ_PARAM` read go unanswered. The preset then changes the
    // device, so a value taken from it would stand out from the held one.
    fault(sim::FaultKind::Silence, sensor::DATA_READ, 0, 0, 2);
    fault(sim::FaultKind::Silence, sensor::READ_PARAM);
    preset([](State& s) {
        s.periodAuto = 9;
        s.codeN = 0;
    });
    link.ReadLevelData(level);
    EXPECT_FALSE(link.ErrorRead);
    // The first failed poll raises the link's error event.
    EXPECT_TRUE(link.LinkErrorEvent.wait(0));
    link.ReadLevelData(level);
    EXPECT_FALSE(link.LinkErrorEvent.wait(0));  // once per series
    EXPECT_EQ(level, goodLevel);
    EXPECT_EQ(link.lastMeasurement(), goodLevel);
    // The decoded fields also keep their good-poll values.
    EXPECT_EQ(link.CodeN, 512);
    EXPECT_EQ(link.CodeC, 30000);
    EXPECT_EQ(link.Temperature, 22);

    link.setScanNetAddres(255);
    link.ReadDeviceInfo(info);
    EXPECT_FALSE(link.ErrorRead);
    EXPECT_EQ(info.raw, goodInfo);
    // NetAddres reports the new scan address, while the record and its other mirrored fields stay
    // as they were.
    EXPECT_EQ(link.NetAddres(), 255);
    EXPECT_EQ(link.PeriodAuto(), 4);
    EXPECT_EQ(link.PReportMode(), 0x81);
    link.setScanNetAddres(3);

    // This poll is good, which ends the failed series, so the next failure raises the event again.
    link.ReadLevelData(level);  // a good poll starts a new series
    EXPECT_TRUE(link.ErrorRead);
    fault(sim::FaultKind::Silence, sensor::DATA_READ);
    link.ReadLevelData(level);
    EXPECT_TRUE(link.LinkErrorEvent.wait(0));
}

TEST_F(HandlerCommandTest, AFailedModeReadNeverPassesForAValue)
{
    start();
    THandlerCommand1::ModeFrameBytes mode {};
    link.ReadModeFrame(mode);
    const auto good = mode;
    // Three `GET_EXT_PARAM` requests go unanswered: the block read and the two getters below.
    fault(sim::FaultKind::Silence, sensor::GET_EXT_PARAM, 0, 0, 3);
    link.ReadModeFrame(mode);
    EXPECT_FALSE(link.ErrorWrite);
    EXPECT_EQ(mode, good);
    // A failed read gives `nullopt`, never a zero that could pass for a value.
    EXPECT_EQ(link.GetFMSOffSet(), std::nullopt);
    EXPECT_EQ(link.GetFMSScale(), std::nullopt);
    fault(sim::FaultKind::Silence, sensor::GET_REP_MODE_3);
    EXPECT_EQ(link.GetReportMode3(), std::nullopt);
    EXPECT_FALSE(link.ErrorRead);
}

TEST_F(HandlerCommandTest, ALateReplyDoesNotCountForTheNextRequest)
{
    start();
    // A late reply comes once the next request has gone out, and that request's own reply 50 ms
    // after it: in one read the assembler would keep only the first.
    fault(sim::FaultKind::Held, sensor::SET_CAPDAC_A);
    fault(sim::FaultKind::Late, sensor::SET_KU, 50);
    fault(sim::FaultKind::Refuse, sensor::SET_KU, 226);
    link.SetCapDacA(9);
    EXPECT_FALSE(link.ErrorRead);
    // The late acknowledgement (status 0) lands in the shared slot while this write waits.
    link.SetKU(9);
    EXPECT_TRUE(link.ErrorRead);
    EXPECT_FALSE(link.ErrorWrite);

    fault(sim::FaultKind::Held, sensor::READ_CAPDAC_A);
    fault(sim::FaultKind::Late, sensor::GET_KU, 50);
    // The held reply to the earlier CapDacA read must not count for this request. GetCapDacA fails
    // with 0, and GetKU returns its own late 4.
    EXPECT_EQ(link.GetCapDacA(), 0);
    EXPECT_FALSE(link.ErrorRead);
    EXPECT_EQ(link.GetKU(), 4);
    EXPECT_TRUE(link.ErrorRead);
}

// A line that tells of a reply it withholds (the simulated sensor's) ends that request's wait at
// once, as its deadline would, and only that one's: the next waits for its reply however late.
TEST_F(HandlerCommandTest, AReplyTheLineWithholdsEndsOnlyItsOwnWait)
{
    start();
    // Timed from here, so the whole test can show that no wait ran to its deadline.
    const auto started = std::chrono::steady_clock::now();
    fault(sim::FaultKind::Silence, sensor::SET_CAPDAC_A);
    link.SetCapDacA(9);
    EXPECT_FALSE(link.ErrorRead);
    EXPECT_FALSE(link.ErrorWrite);
    // Held back until the next request, which then gets its own reply late.
    fault(sim::FaultKind::Held, sensor::READ_CAPOFF);
    fault(sim::FaultKind::Late, sensor::GET_KU, 100);
    EXPECT_EQ(link.GetCapOff(), 0);
    EXPECT_FALSE(link.ErrorRead);
    // Both the silenced write and the held read count as unanswered, in a row.
    EXPECT_EQ(link.unansweredInRow(), 2u);
    EXPECT_EQ(link.GetKU(), 4);
    EXPECT_TRUE(link.ErrorRead);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(link.DeleyTimeMs))
        << "no wait ran to its deadline";
}

TEST_F(HandlerCommandTest, UnansweredRequestsCountUntilAReplyAndAVanishedDeviceHangsUpThePort)
{
    start();
    // A code of -1 silences any request, so both the read and the write below go unanswered.
    fault(sim::FaultKind::Silence, -1, 0, 0, 2);
    link.GetCodeC();
    link.SetCapDacA(1);
    EXPECT_EQ(link.unansweredInRow(), 2u);
    fault(sim::FaultKind::Refuse, sensor::SET_KU, 226);
    link.SetKU(1);
    EXPECT_EQ(link.unansweredInRow(), 0u) << "a refusal is a reply";
    // Last: only its deadline tells a spoiled reply, and one read late with the next reply would
    // cost that reply too.
    link.DeleyTimeMs = 50;
    fault(sim::FaultKind::CorruptChecksum, sensor::READ_CAPOFF);
    link.GetCapOff();
    EXPECT_EQ(link.unansweredInRow(), 1u) << "a reply that fails its check is none";
    // Clearing resets the count to zero without any traffic.
    link.clearUnansweredInRow();
    EXPECT_EQ(link.unansweredInRow(), 0u);
    EXPECT_FALSE(link.hungUp());

    // Destroying the sensor hangs up the line, which the link notices on its own.
    sensor_.reset();
    EXPECT_TRUE(testsupport::pollUntil([this] { return link.hungUp(); }));
    link.SetComEnabled(false);
    // Closing and reopening must clear the hung-up state.
    start();
    EXPECT_FALSE(link.hungUp()) << "a port opened again starts afresh";
}

TEST_F(HandlerCommandTest, WithThePortClosedNothingIsSentAndWritesFail)
{
    // `start()` is never called, so the port stays closed for this whole test.
    link.DeleyTimeMs = 300;
    link.ErrorRead = true;
    EXPECT_EQ(link.GetCapDacA(), 0);
    EXPECT_EQ(link.GetCodeN(), 0);
    EXPECT_EQ(link.GetVcc(), 0.0f);
    EXPECT_EQ(link.GetIdentDevise(), "");
    EXPECT_EQ(link.GetFMSScale(), std::nullopt);
    // With no request sent, `ErrorRead` is left as it was rather than cleared.
    EXPECT_TRUE(link.ErrorRead);
    for (const auto& write : std::vector<std::function<void()>> {[&] { link.SetKU(1); }, [&] { link.SetNetAddres(4); },
                                                                 [&] { link.SetAzimuth(1.0f); }}) {
        link.ErrorWrite = true;
        write();
        EXPECT_FALSE(link.ErrorWrite);
    }
    // The refused-for-lack-of-port address change is not taken, so the address stays 0.
    EXPECT_EQ(link.NetAddres(), 0);

    THandlerCommand1::LevelFrame level {};
    level[0] = 0x42;
    link.ReadLevelData(level);
    // Block reads leave the caller's buffers untouched when nothing can be sent.
    EXPECT_EQ(level[0], 0x42);
    sensor::HubDataV2 table;
    table.bytes[100] = 7;
    link.ReadTarTabl(table);
    EXPECT_EQ(table.bytes[100], 7);
    EXPECT_FALSE(link.WriteTarTabl(table));
}

// A three-point table sized to the full `kSize`, shared by the table tests.
sensor::HubDataV2 sampleTable()
{
    sensor::HubDataV2 table;
    table.setLength(sensor::HubDataV2::kSize);
    table.setPointCount(3);
    table.setTankVolume(120.0f);
    table.setMlPerBit(100);
    table.setPoint(0, 0, 0);
    table.setPoint(1, 2000, 30000);
    table.setPoint(2, 4095, 65535);
    return table;
}

TEST_F(HandlerCommandTest, TheTableTravelsInSixteenChunks)
{
    start(sensorConfig("LQ20"));
    auto table = sampleTable();
    // The write also changes the caller's table: afterwards it checks as valid and carries version
    // 0x0200.
    EXPECT_TRUE(link.WriteTarTabl(table));
    EXPECT_TRUE(link.ErrorWrite);
    EXPECT_TRUE(table.isValid());
    EXPECT_EQ(table.Version(), 0x0200);
    const auto sent = requests();
    // A payload is the chunk index followed by 32 table bytes, so the 16 chunks cover 512 bytes.
    ASSERT_EQ(sent.size(), 16u);
    for (size_t i = 0; i < 16; ++i) {
        Bytes payload {static_cast<uint8_t>(i)};
        payload.insert(payload.end(), table.chunk(i), table.chunk(i) + 32);
        EXPECT_EQ(sent[i], expectedRequest(0x6E, payload)) << i;
    }
    EXPECT_EQ(state().hubData.bytes, table.bytes);

    sensor::HubDataV2 read;
    link.ReadTarTabl(read);
    EXPECT_TRUE(link.ErrorRead);
    EXPECT_EQ(read.bytes, table.bytes);
    // Reads go chunk by chunk through 0x6D, and the last request asks for chunk 15.
    EXPECT_EQ(requests().back(), expectedRequest(0x6D, {15}));
}

TEST_F(HandlerCommandTest, ARefusedChunkStopsTheTableWrite)
{
    start(sensorConfig("LQ20"));
    // Five chunks pass and the sixth, index 5, is refused.
    fault(sim::FaultKind::Refuse, sensor::SET_HUB_DATA, 226, 5);
    auto table = sampleTable();
    EXPECT_FALSE(link.WriteTarTabl(table));
    EXPECT_TRUE(link.ErrorRead);
    EXPECT_FALSE(link.ErrorWrite);
    const auto sent = requests();
    // The write stops at the refusal, so exactly 6 requests are sent.
    ASSERT_EQ(sent.size(), 6u);
    // Byte 3 of a request, right after the code, is the chunk index.
    EXPECT_EQ(sent.back()[3], 5);

    // Now the third chunk gets no reply, so after 3 requests `ErrorRead` turns false.
    fault(sim::FaultKind::Silence, sensor::SET_HUB_DATA, 0, 2);
    EXPECT_FALSE(link.WriteTarTabl(table));
    EXPECT_FALSE(link.ErrorRead);
    EXPECT_EQ(requests().size(), 6u + 3u);
}

TEST_F(HandlerCommandTest, ATableReadWithALostChunkGivesZeros)
{
    start(sensorConfig("LQ20"));
    preset([](State& s) {
        s.hubData = sampleTable();
        s.hubData.seal();
    });
    // The chunk whose index equals `lost` goes unanswered, and the read stops right after it.
    for (const int lost : {15, 7}) {
        fault(sim::FaultKind::Silence, sensor::GET_HUB_DATA, 0, lost);
        sim().traffic().clear();
        sensor::HubDataV2 table = sampleTable();
        link.ReadTarTabl(table);
        EXPECT_FALSE(link.ErrorRead) << lost;
        // Even though it started as a full table, the result is all zeros, not partly filled.
        EXPECT_EQ(table.bytes, sensor::HubDataV2 {}.bytes) << lost;
        EXPECT_EQ(requests().size(), static_cast<size_t>(lost + 1)) << lost;
    }
}

TEST_F(HandlerCommandTest, TheKLineFormWorksEndToEnd)
{
    start(sensorConfig("LQ20", 3, true));
    sensor::DeviceInfo info;
    link.ReadDeviceInfo(info);
    EXPECT_TRUE(link.ErrorRead);
    EXPECT_EQ(info.serialNumber, 123456u);

    link.SetFMSOffSet(0x1234);
    EXPECT_TRUE(link.ErrorWrite);
    EXPECT_EQ(lastRequest(), expectedRequest(0x63, {0x34, 0x12}));
    // The K-line frame differs from the normal-form frame for the same address, code and payload.
    EXPECT_NE(lastRequest(), sensor::buildRequest(3, 0x63, Bytes {0x34, 0x12}));
    EXPECT_EQ(link.GetFMSOffSet(), 0x1234);

    sensor::ProbeReferenceBlock block;
    link.GetFMSRefParam(block);
    EXPECT_FLOAT_EQ(block.ZeroCapacitance[3], 13.0f);

    auto table = sampleTable();
    EXPECT_TRUE(link.WriteTarTabl(table));
    sensor::HubDataV2 read;
    link.ReadTarTabl(read);
    EXPECT_TRUE(link.ErrorRead);
    EXPECT_EQ(read.bytes, table.bytes);
}

}  // namespace
