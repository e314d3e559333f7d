/*
 * Tests the KM panel's handlers for the litres output box, the scale stretching box and the start
 * code reset against a simulated sensor. RecordingPanel logs, as strings and in order, each call a
 * handler makes on the panel. The litres box is written with SET_HUB_ON, and the panel's controls
 * are locked or freed from ModeB bits 0x08 (litres output) and 0x02 (stretching) and from the
 * start code. The panel is hidden only when none of these holds it. When a write is not
 * acknowledged, the handler reads the sensor back and shows caption 139.
 */
#include "src/quarvel/devices/core/km_panel.h"

#include "src/protocols/sensor/command_family.h"
#include "src/quarvel/lang/caption_table.h"
#include "tests/quarvel/record/protocol_fixture.h"
#include "tests/quarvel/record/recording_main_view.h"
#include "tests/quarvel/record/simulated_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quarvel;

namespace {

// TForm10 and the panel as the handlers see them: what they were told, in order.
class RecordingPanel : public KmPanelView {
public:
    // Each handler call appends a fixed string here, so tests compare whole call sequences.
    std::vector<std::string> calls;
    bool fullScale = false;
    bool litres = false;

    void EnableScaleStretchControls(bool on) override { calls.push_back(on ? "scale on" : "scale off"); }
    void enablePresetControls(bool on) override { calls.push_back(on ? "presets on" : "presets off"); }
    void setFMSMode(bool checked) override { calls.push_back(checked ? "FMS mode on" : "FMS mode off"); }
    void showStartCodeZero() override { calls.push_back("start 0"); }
    void startPoll() override { calls.push_back("poll"); }
    // These two flags are what the handlers read as the panel's boxes. showLitresOutput also
    // updates litres, so later reads see the box as last shown.
    bool fullScaleChecked() const override { return fullScale; }
    bool litresChecked() const override { return litres; }
    void showLitresOutput(bool on) override
    {
        litres = on;
        calls.push_back(on ? "box on" : "box off");
    }
    void hidePanel() override { calls.push_back("hide"); }
};

using Calls = std::vector<std::string>;

class KmPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixture::useEnglishCaptions();
        session.connect("LQ20", 0, 0x19);
        // Clears the log so each case sees only the requests made by its handler.
        session.takeRequestCodes();
    }
    testsupport::SimulatedSession session;
    testsupport::RecordingMainView view;
    RecordingPanel panel;
};

TEST_F(KmPanelTest, LitresOutputLocksTheWindowAndUnlocksItOnceNothingHoldsIt)
{
    struct Case {
        const char* what;
        bool checked;
        uint8_t byteB;
        uint16_t offset;
        bool fullScale;
        Calls calls;
        uint8_t byteBAfter;
    };
    // In the stretching case, 0x0A loses 0x08 and keeps 0x02, and the checked full-scale box keeps
    // the scale controls off. A start code of 5 keeps the presets locked. Only the case with
    // nothing left on hides the panel.
    const Case cases[] = {
        {"on", true, 0x00, 0, false, {"scale off", "presets off", "poll"}, 0x08},
        {"off, nothing else on", false, 0x08, 0, false, {"scale on", "presets on", "hide", "poll"}, 0x00},
        {"off, stretching still on", false, 0x0A, 0, true, {"scale off", "presets on", "poll"}, 0x02},
        {"off, a start code", false, 0x08, 5, false, {"scale on", "presets off", "poll"}, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The panel is reset per case; the session's mode byte and offset are set explicitly, so
        // earlier cases do not leak in.
        panel = {};
        panel.fullScale = c.fullScale;
        session.deviceState.ModeB = c.byteB;
        session.deviceState.FMSOffSet = c.offset;
        literToBitClick(session, panel, view, c.checked);
        EXPECT_EQ(panel.calls, c.calls);
        EXPECT_EQ(session.deviceState.ModeB, c.byteBAfter);
        EXPECT_EQ(session.takeRequestCodes(), std::vector<uint8_t> {sensor::SET_HUB_ON});
        EXPECT_EQ((session.sensorState().reportMode2 & 0x08) != 0, c.checked);
    }
}

// A switch the sensor does not acknowledge: the box shows what the sensor holds (read back; the state
// before the click when that read gets no reply either), the window is left as it was and the
// fitter is told. An acknowledgement lost on the way after the switch was made is a switch made.
TEST_F(KmPanelTest, ALitresSwitchTheSensorDoesNotAcknowledgeLeavesTheBoxAsTheSensorHoldsIt)
{
    struct Case {
        const char* what;
        bool checked;
        sim::Fault fault;
        Calls calls;
        uint8_t byteBAfter;
        bool told;
    };
    const sim::Fault refused {sim::FaultKind::Refuse, sensor::SET_HUB_ON, 1, 1, 0};
    // A refused switch sets the box back to the read-back state and tells the fitter. A lost
    // acknowledgement is treated as a switch made. With the sensor silent, the box shows the state
    // from before the click.
    const Case cases[] = {
        {"on, refused", true, refused, {"box off", "poll"}, 0x00, true},
        {"off, refused", false, refused, {"box on", "poll"}, 0x08, true},
        {"on, its acknowledgement lost", true, {sim::FaultKind::Silence, sensor::SET_HUB_ON, 1, 0, 0},
         {"scale off", "presets off", "poll"}, 0x08, false},
        {"on, the sensor silent", true, {sim::FaultKind::Silence, -1, 2, 0, 0}, {"box off", "poll"}, 0x00, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel = {};
        view.clear();
        // Device and sensor both start opposite the click, so a switch that did not happen shows
        // in ModeB and in the box.
        session.deviceState.ModeB = c.checked ? 0x00 : 0x08;
        session.preset([&c](auto& s) { s.reportMode2 = c.checked ? 0x00 : 0x08; });
        session.sensor->faults().add(c.fault);
        literToBitClick(session, panel, view, c.checked);
        EXPECT_EQ(panel.calls, c.calls);
        EXPECT_EQ(session.deviceState.ModeB, c.byteBAfter);
        // Every case sends the switch followed by one GET_EXT_PARAM to read the state back.
        EXPECT_EQ(session.takeRequestCodes(), (std::vector<uint8_t> {sensor::SET_HUB_ON, sensor::GET_EXT_PARAM}));
        EXPECT_EQ(view.messages(), c.told ? QStringList {lang::captionTable().Caption(139)} : QStringList {});
    }
}

TEST_F(KmPanelTest, ScaleStretchingGoesThroughTheWindowsBox)
{
    // fullScale1Click changes only ModeB bit 0x02 and the panel; the window's own box does the
    // writing.
    fullScale1Click(session, panel, true);
    EXPECT_EQ(panel.calls, (Calls {"presets off", "FMS mode on", "poll"}));
    EXPECT_EQ(session.deviceState.ModeB, 0x02);

    panel = {};
    panel.litres = true;
    // With the litres box checked, unchecking stretching frees the presets but does not hide the
    // panel.
    fullScale1Click(session, panel, false);
    EXPECT_EQ(panel.calls, (Calls {"FMS mode off", "presets on", "poll"})) << "the panel stays for litres output";
    EXPECT_EQ(session.deviceState.ModeB, 0x00);
    EXPECT_TRUE(session.takeRequestCodes().empty()) << "the window's box writes";
}

TEST_F(KmPanelTest, ResettingTheStartCodeChangesNothingUnlessAcknowledged)
{
    session.deviceState.FMSOffSet = 700;
    session.deviceState.ModeB = 0x08;
    // A refused reset shows caption 139, calls nothing on the panel and keeps offset 700.
    session.fault(sim::FaultKind::Refuse, sensor::SET_FSM_OFFSET, 1, 1);
    resetOffSetClick(session, panel, view);
    EXPECT_EQ(view.messages(), QStringList {lang::captionTable().Caption(139)});
    EXPECT_TRUE(panel.calls.empty());
    EXPECT_EQ(session.deviceState.FMSOffSet, 700);

    view.clear();
    // The sensor now holds 700 and acknowledges. The offset becomes 0 in both places, while ModeB
    // 0x08 keeps the presets locked.
    session.preset([](auto& s) { s.fmsOffset = 700; });
    resetOffSetClick(session, panel, view);
    EXPECT_EQ(view.messages(), QStringList {lang::captionTable().Caption(138)});
    EXPECT_EQ(panel.calls, (Calls {"start 0", "scale on", "presets off"})) << "litres output still holds the presets";
    EXPECT_EQ(session.deviceState.FMSOffSet, 0);
    EXPECT_EQ(session.sensorState().fmsOffset, 0);
}

}  // namespace
