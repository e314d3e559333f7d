/*
 * Drives loadProtocolInteractively through FakeMainWindow, which joins a simulated session on a
 * sensor with the host interface the load needs. That interface gives a calibration view and a
 * main view that records messages and replays queued file names and answers. Each test connects a
 * sensor of some model, saves a protocol with saveProtocol, queues the dialog input and runs the
 * load. It then checks the messages, the acknowledged-write codes the sensor received, the
 * sensor's state, the record in memory, the Temp.qvrn autosave and what was drawn.
 * showLoadedProtocol is tested on its own, without a sensor.
 */
#include "tests/quarvel/record/protocol_fixture.h"
#include "tests/quarvel/record/recording_calibration_view.h"
#include "tests/quarvel/record/recording_main_view.h"
#include "tests/quarvel/record/simulated_session.h"

#include "sim/sensor_device.h"
#include "src/protocols/sensor/command_family.h"
#include "src/quarvel/lang/caption_table.h"
#include "src/quarvel/link/handler_command.h"
#include "src/quarvel/record/protocol_file.h"
#include "src/quarvel/record/protocol_load.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

using namespace quarvel;

namespace {

using SensorState = sim::SensorDevice::State;

QString q(const std::string& s) { return QString::fromStdString(s); }

// The main window as the load sees it, on a simulated sensor.
class FakeMainWindow : public testsupport::SimulatedSession, public ProtocolLoadHost {
public:
    // This returns whatever view the test set, which is null until SetUp assigns one.
    CalibrationView* openCalibrationView() override { return calibrationView; }
    MainView& view() override { return dialogs; }

    CalibrationView* calibrationView = nullptr;
    testsupport::RecordingMainView dialogs;
};

class ProtocolLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture::useEnglishCaptions();
        // The session's folder is the temporary directory, so the autosave lands where tempFile
        // reads it.
        window.folder = dir.path().string();
        window.calibrationView = &view;
    }

    // A sensor of the model, scale stretch codes 1000 and 5000, its mirror in state().
    void connect(const std::string& identity, uint8_t type)
    {
        sim::SensorDevice::Config config;
        config.identity = identity;
        config.typeByte = type;
        config.address = 4;
        window.serve(config);
        // The sensor's settings are preset and mirrored into deviceState, so record and sensor
        // agree unless a test changes the record.
        window.preset([](SensorState& s) {
            s.fmsOffset = 1000;
            s.fmsScale = 5000;
            s.reportModeA = 0x05;
            s.reportMode2 = 0x41;
            s.reportMode3 = 0x10;
        });
        // An ASSERT inside a helper only returns from the helper; the test itself still carries on
        // after a failure.
        ASSERT_TRUE(window.link.Conected());
        window.deviceState.TypeByte = type;
        window.deviceState.ModeA = 0x05;
        window.deviceState.ModeB = 0x41;
        window.deviceState.ModeC = 0x10;
    }

    // Saves a record of the sensor's model with n points under a name, as the save button does.
    std::string saveProtocol(size_t n, const std::function<void(CalibrationProtocol&)>& change = {})
    {
        auto file = fixture::points(n);
        file->Device.TypeByte = window.deviceState.TypeByte;
        file->Device.ModeA = window.deviceState.ModeA;
        file->Device.ModeB = window.deviceState.ModeB;
        file->Device.ModeC = window.deviceState.ModeC;
        // A step of 12.9 litres shows up as drinkFuelLitres 12 in the first test.
        file->StepLitres = 12.9f;
        if (change)
            change(*file);
        // A named file stores the index of its last row, so n points are saved as n - 1.
        file->RowCount = static_cast<uint16_t>(n - 1);
        const std::string path = dir.file("saved.qvrn");
        EXPECT_TRUE(SaveProtocolFile(*file, q(path), {}, window.dialogs));
        // The saved record is kept so that tests can compare the autosave with it.
        saved = std::move(file);
        return path;
    }

    void load(const std::string& path)
    {
        // The queued path answers the load's file dialog.
        dialogs.pushText(q(path));
        loadProtocolInteractively(window);
    }

    SensorState sensorState() { return window.sensorState(); }
    std::vector<uint8_t> writtenCodes()
    {
        std::vector<uint8_t> codes;
        // This keeps, in order, the code of each request whose third byte is an acknowledged
        // write.
        for (const auto& r : window.sensor->traffic().requests())
            if (r.size() > 2 && sensor::isAcknowledgedWrite(r[2]))
                codes.push_back(r[2]);
        return codes;
    }
    std::vector<uint8_t> tempFile() { return fixture::readBytes(dir.file("Temp.qvrn")); }

    testsupport::TempDir dir;
    FakeMainWindow window;
    testsupport::RecordingMainView& dialogs = window.dialogs;
    testsupport::RecordingCalibrationView view {CalibrationView::Family::KT};
    std::unique_ptr<CalibrationProtocol> saved;
};

TEST_F(ProtocolLoad, AMatchingProtocolIsLoadedAutosavedAndDrawn)
{
    connect("LQ11", 1);
    const std::string path = saveProtocol(3, [](CalibrationProtocol& p) { p.Device.FMSOffSet = 1000; p.Device.FMSScale = 5000; });
    load(path);

    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(window.deviceState.FMSOffSet, 1000);
    EXPECT_EQ(window.deviceState.FMSScale, 5000);
    // The stored index 2 becomes a RowCount of 3 in memory.
    EXPECT_EQ(window.record->RowCount, 3);
    EXPECT_EQ(window.record->Unfinished, 1);
    EXPECT_EQ(window.record->NormalTable[2].LevelCode, 300);
    EXPECT_TRUE(writtenCodes().empty());

    saved->Unfinished = 1;
    EXPECT_EQ(tempFile(), saved->encode()) << "the autosave keeps the last row's index";
    EXPECT_EQ(view.points, (std::vector<std::pair<double, double>> {{10, 100}, {20, 200}, {30, 300}}));
    // Points pair each row's litres with its normal-table level code, because stretching is off.
    EXPECT_EQ(view.drinkFuelLitres, 12);
    EXPECT_EQ(view.ollFuel, 42);
    EXPECT_EQ(view.bottomAxisMaximum, 100);
    EXPECT_EQ(view.chartRange, 0);
}

TEST_F(ProtocolLoad, DifferentSettingsAreWrittenBackOnlyWhenTheFitterAgrees)
{
    connect("LQ11", 1);
    // Only the scale differs from the sensor's 5000, which leads to caption 160. Answering no
    // loads the record but writes nothing to the sensor.
    const std::string path = saveProtocol(2, [](CalibrationProtocol& p) { p.Device.FMSOffSet = 1000; p.Device.FMSScale = 6000; });
    dialogs.pushText(q(path));
    dialogs.pushAnswer(false);
    loadProtocolInteractively(window);
    EXPECT_EQ(dialogs.messages(), QStringList {captionText(160)});
    EXPECT_TRUE(writtenCodes().empty());
    EXPECT_EQ(window.record->RowCount, 2);
    EXPECT_EQ(window.record->Unfinished, 1);
    EXPECT_EQ(tempFile().size(), CalibrationProtocol::kSize);
    EXPECT_EQ(view.points.size(), 2u);
    EXPECT_EQ(sensorState().fmsScale, 5000);
}

TEST_F(ProtocolLoad, AKWSensorTakesTheRecordsDataClassStretchingAndCodes)
{
    connect("LQ16", 180);
    testsupport::RecordingCalibrationView kw(CalibrationView::Family::KW);
    window.calibrationView = &kw;
    const std::string path = saveProtocol(2, [](CalibrationProtocol& p) {
        p.Device.ModeA = 0x80;  // DataClass 3, stretching on; the other bits are not the sensor's
        p.Device.ModeB = 0x02;
        p.Device.ModeC = 0x01;
        p.Device.FMSOffSet = 1200;
        p.Device.FMSScale = 4800;
    });
    dialogs.pushText(q(path));
    dialogs.pushAnswer(true);
    loadProtocolInteractively(window);

    EXPECT_EQ(dialogs.messages(), (QStringList {captionText(160), captionText(138)}));
    const SensorState s = sensorState();
    EXPECT_EQ(s.fmsOffset, 1200);
    EXPECT_EQ(s.fmsScale, 4800);
    // Only the DataClass and stretching bits are taken from the record: 0x05 | 0x80 = 0x85, 0x41 |
    // 0x02 = 0x43 and 0x10 | 0x01 = 0x11.
    EXPECT_EQ(s.reportModeA, 0x85);
    EXPECT_EQ(s.reportMode2, 0x43);
    EXPECT_EQ(s.reportMode3, 0x11);
    EXPECT_EQ(window.deviceState.ModeB, 0x43);
    EXPECT_EQ(writtenCodes(), (std::vector<uint8_t> {sensor::SET_FSM_OFFSET, sensor::SET_FSM_SCALE,
                                                     sensor::SET_AUTO_MODE, sensor::SET_REP_MODE,
                                                     sensor::SET_REP_MODE_3}));
    // The sensor stretches its scale now, so the stretched points are drawn; KW windows take the
    // record's DataClass.
    EXPECT_EQ(kw.points, (std::vector<std::pair<double, double>> {{10, 1000}, {20, 2000}}));
    // chartRange 3 is DataClass 3: the low bit comes from ModeA 0x80 and the high bit from ModeC
    // 0x01.
    EXPECT_EQ(kw.chartRange, 3);
}

TEST_F(ProtocolLoad, AKTSensorKeepsItsDataClassHighBitAndReportsAnyRefusedWrite)
{
    connect("LQ11", 1);
    const std::string path = saveProtocol(1, [](CalibrationProtocol& p) {
        p.Device.ModeC = 0x11;
        p.Device.FMSOffSet = 900;
    });
    // The fault makes the sensor refuse the first offset write, so its offset stays at 1000 and
    // the load ends with caption 139 instead of 138.
    window.sensor->faults().add({sim::FaultKind::Refuse, sensor::SET_FSM_OFFSET, 1, 1, 0});
    dialogs.pushText(q(path));
    dialogs.pushAnswer(true);
    loadProtocolInteractively(window);

    // Only the first write was refused; saying "saved" would claim a write that did not happen.
    EXPECT_EQ(dialogs.messages(), (QStringList {captionText(160), captionText(139)}));
    // No SET_REP_MODE_3 is written, because a KT sensor keeps its own ModeC; deviceState.ModeC
    // stays 0x10.
    EXPECT_EQ(writtenCodes(), (std::vector<uint8_t> {sensor::SET_FSM_OFFSET, sensor::SET_FSM_SCALE,
                                                     sensor::SET_AUTO_MODE, sensor::SET_REP_MODE}));
    EXPECT_EQ(sensorState().fmsOffset, 1000);
    EXPECT_EQ(window.deviceState.ModeC, 0x10);
    EXPECT_EQ(window.record->RowCount, 1);
}

TEST_F(ProtocolLoad, AnotherModelPutsThePreviousRecordBack)
{
    connect("LQ11", 2);
    // The values i * 13 + 1 give a record whose every byte can be checked after the refusal; bytes
    // 2 and 3 then set a valid index of 7.
    std::vector<uint8_t> before(CalibrationProtocol::kSize);
    for (size_t i = 0; i < before.size(); ++i)
        before[i] = static_cast<uint8_t>(i * 13 + 1);
    before[2] = 7;
    before[3] = 0;
    *window.record = CalibrationProtocol::decode(before.data());
    const std::string path = saveProtocol(3, [](CalibrationProtocol& p) { p.Device.TypeByte = 1; });
    // This value is overwritten by the codes read from the sensor during the load, which is how
    // 1000 shows up afterwards.
    window.deviceState.FMSOffSet = 1;
    load(path);

    EXPECT_EQ(dialogs.messages(), QStringList {captionText(159)});
    EXPECT_EQ(window.record->encode(), before);
    EXPECT_FALSE(std::filesystem::exists(dir.file("Temp.qvrn")));
    EXPECT_EQ(window.deviceState.FMSOffSet, 1000) << "the codes just read stay";
    EXPECT_EQ(view.drinkFuelLitres, -1) << "nothing drawn";
}

TEST_F(ProtocolLoad, AFileThatIsNoProtocolChangesNothing)
{
    connect("LQ11", 1);
    window.record = fixture::threePoints();
    const std::vector<uint8_t> before = window.record->encode();
    fixture::writeBytes(dir.file("short.qvrn"), std::vector<uint8_t>(CalibrationProtocol::kSize - 1, 0));
    // A file of the wrong size and a missing file both report caption 161 and change nothing.
    for (const std::string& path : {dir.file("short.qvrn"), dir.file("missing.qvrn")}) {
        dialogs.clear();
        load(path);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages()[0].startsWith(captionText(161)));
        EXPECT_EQ(window.record->encode(), before);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("Temp.qvrn"))) << "no autosave, no phantom row";
    // The file is checked before the sensor is asked anything.
    EXPECT_TRUE(window.sensor->traffic().requests().empty());
}

TEST_F(ProtocolLoad, ASilentSensorIsReportedAndTheLoadGoesOn)
{
    connect("LQ11", 1);
    window.deviceState.FMSOffSet = 1000;
    window.deviceState.FMSScale = 5000;
    // The sensor stays silent on every GET_EXT_PARAM request. The load reports caption 139 and
    // then goes on with the codes it already had.
    window.sensor->faults().add({sim::FaultKind::Silence, sensor::GET_EXT_PARAM, -1, 0, 0});
    const std::string path = saveProtocol(2, [](CalibrationProtocol& p) { p.Device.FMSOffSet = 1000; p.Device.FMSScale = 5000; });
    load(path);
    EXPECT_EQ(dialogs.messages(), QStringList {captionText(139)});
    EXPECT_EQ(window.deviceState.FMSOffSet, 1000);
    EXPECT_EQ(window.record->RowCount, 2);
    EXPECT_EQ(window.record->Unfinished, 1);
}

TEST(ShowLoadedProtocol, DrawsTheRowsUpToTheStoredIndex)
{
    auto record = fixture::points(3);
    record->NormalTable[2].Litres = record->StretchedTable[2].Litres = 150.7f;
    record->StepLitres = 5;
    // Index 2 means three rows are drawn.
    record->RowCount = 2;
    DeviceState sensor;
    sensor.ModeA = 0x80;
    testsupport::RecordingCalibrationView km(CalibrationView::Family::KM);
    showLoadedProtocol(km, *record, sensor);
    EXPECT_EQ(km.points.size(), 3u);
    // A KM view also gets a grid of level code and litres for each drawn row.
    EXPECT_EQ(km.grid, (std::vector<std::pair<uint16_t, float>> {{100, 10.0f}, {200, 20.0f}, {300, 150.7f}}));
    // Both 155 here and 42 in the first test match the last row's litres plus the step, truncated:
    // 150.7 + 5 = 155.7 and 30 + 12.9 = 42.9.
    EXPECT_EQ(km.ollFuel, 155);
    EXPECT_FLOAT_EQ(km.bottomAxisMaximum, 150.7f);
    // ModeA 0x80 gives DataClass 1.
    EXPECT_EQ(km.chartRange, 1) << "the sensor's DataClass";

    // With no rows and a huge step, the fuel fields stop at 99999 and the axis falls back to 100.
    record->RowCount = CalibrationProtocol::kNoRowsIndex;
    record->StepLitres = 1e30f;
    testsupport::RecordingCalibrationView empty(CalibrationView::Family::KT);
    showLoadedProtocol(empty, *record, sensor);
    EXPECT_TRUE(empty.points.empty());
    EXPECT_EQ(empty.drinkFuelLitres, 99999);
    EXPECT_EQ(empty.ollFuel, 99999);
    EXPECT_EQ(empty.bottomAxisMaximum, 100);
}

}  // namespace
