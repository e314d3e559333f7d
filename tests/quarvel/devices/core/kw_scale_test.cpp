/*
 * Tests the scale page's write. The pure planKwScaleWrite turns the page values and the held
 * device state into a lower limit, an optional upper limit, an optional probe reference block, an
 * optional byte B and a refusal. writeKwScale then sends that plan to a simulated sensor through a
 * SettingsModel. WritingView makes a read's mode display call back into the write, which shows
 * that displaying values never writes. The later tests check the command order, what is held after
 * acknowledged and refused writes, and that no block goes out before one has been read from this
 * sensor.
 */
#include "src/quarvel/devices/core/kw_scale.h"

#include "src/protocols/sensor/command_family.h"
#include "src/quarvel/lang/caption_numbers.h"
#include "tests/quarvel/record/simulated_session.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quarvel;

namespace {

using Codes = std::vector<uint8_t>;

// The held block: type 1, permittivity 2.1, entries 10 to 17 (the simulator's own).
DeviceState heldState()
{
    DeviceState state;
    state.ModeB = 0x91;  // frequency output, port assignment and network-mode bits the page leaves alone
    state.ProbeReferenceBlock.ProbeType = 1;
    state.ProbeReferenceBlock.Permittivity = 2.1f;
    for (size_t i = 0; i < 8; ++i)
        state.ProbeReferenceBlock.ZeroCapacitance[i] = 10.0f + static_cast<float>(i);
    return state;
}

// Manual mode is 0, with no probe type, no zero-capacitance entry and no permittivity, so no block
// can ever be planned from these values.
KwScaleValues manual(uint16_t lower, uint16_t upper, bool fms, bool hub)
{
    return {lower, upper, 0, fms, hub, -1, std::nullopt, std::nullopt};
}

// Automatic mode is 1, with lower limit 500, no upper limit, the given probe type, zero
// capacitance 4.25 for that type and permittivity 3.5.
KwScaleValues automatic(int type, bool fms)
{
    return {500, 0, 1, fms, false, type, 4.25f, 3.5f};
}

TEST(KwScaleWrite, ManualLimitsBelowEachOtherEndTheWriteAfterTheLowerLimit)
{
    const DeviceState state = heldState();
    struct Case {
        const char* what;
        KwScaleValues page;
        std::optional<uint16_t> scale;
        std::optional<uint8_t> byteB;
        int refusal;
        bool uncheck;
    };
    // Byte B starts from the held 0x91: stretching adds bit 1 to give 0x93, and HUB adds bit 3 to
    // give 0x99. An upper limit one below the lower drops both the upper limit and byte B and asks
    // for the mode boxes to be unchecked. Only with stretching on is it also refused with
    // kStartAboveEnd.
    const Case cases[] = {
        {"equal limits pass", manual(700, 700, true, false), 700, 0x93, 0, false},
        {"upper above, HUB on", manual(700, 900, false, true), 900, 0x99, 0, false},
        {"one below with stretching", manual(700, 699, true, false), std::nullopt, std::nullopt,
         caption::kStartAboveEnd, true},
        {"one below with HUB only", manual(700, 699, false, true), std::nullopt, std::nullopt, 0, true},
        {"the nested write", manual(700, 699, false, false), std::nullopt, std::nullopt, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KwScaleWrite w = planKwScaleWrite(c.page, state, true);
        // The lower limit is planned in every case, even when the rest of the write is dropped.
        EXPECT_EQ(w.offset, 700);
        EXPECT_EQ(w.scale, c.scale);
        EXPECT_FALSE(w.block);
        EXPECT_EQ(w.byteB, c.byteB);
        EXPECT_EQ(w.refusal, c.refusal);
        EXPECT_EQ(w.uncheckModeBoxes, c.uncheck);
    }
}

TEST(KwScaleWrite, TheAutomaticLimitSendsTheHeldBlockWithTheChosenTypesEntryOnly)
{
    const DeviceState state = heldState();
    KwScaleWrite w = planKwScaleWrite(automatic(5, true), state, true);
    ASSERT_TRUE(w.block);
    EXPECT_EQ(w.block->ProbeType, 5);
    EXPECT_EQ(w.block->Permittivity, 3.5f);
    // Only the chosen type's entry changes, and the other seven keep the held values 10 to 17.
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(w.block->ZeroCapacitance[i], i == 5 ? 4.25f : 10.0f + static_cast<float>(i)) << i;
    EXPECT_FALSE(w.scale);
    // 0x91 plus bit 6 for the automatic limit and bit 1 for stretching gives 0xD3.
    EXPECT_EQ(w.byteB, 0xD3) << "stretching and the automatic limit on";

    // No type chosen, no number in an edit, or no block known: the rest of the write goes on.
    KwScaleValues noNumber = automatic(5, false);
    noNumber.permittivity.reset();
    for (const auto& [page, known] : {std::pair {automatic(-1, false), true}, std::pair {noNumber, true},
                                      std::pair {automatic(5, false), false}}) {
        w = planKwScaleWrite(page, state, known);
        EXPECT_FALSE(w.block);
        // With stretching off, only bit 6 is added, so 0x91 becomes 0xD1 whether or not the block
        // goes out.
        EXPECT_EQ(w.byteB, 0xD1);
    }
    KwScaleValues none = automatic(5, false);
    none.mode = -1;
    EXPECT_EQ(planKwScaleWrite(none, state, true).byteB, 0x91) << "no mode shown: bit 6 as held";
}

class KwScaleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session.connect("LQ16", 178, 0x83);
        settings = std::make_unique<SettingsModel>(session, deviceWindowRow(DeviceWindowKind::TForm7));
    }

    testsupport::SimulatedSession session;
    std::unique_ptr<SettingsModel> settings;
};

// A view whose mode controls run their handler when a read sets them, as the page's boxes do.
class WritingView : public SettingsView {
public:
    std::function<void()> handler;
    void showDeviceInfo(uint8_t, uint8_t, uint8_t) override {}
    void showProbeLength(uint8_t) override {}
    void showThermoParams(int, int16_t) override {}
    // Calling the handler here mimics a box's change signal firing while a read fills the box in.
    void showModeFrame(const sensor::ModeFrame&) override { handler(); }
    void enableThermoControls(bool) override {}
    void showDataClass(int) override {}
    void showThermoComp(bool) override {}
};

TEST_F(KwScaleTest, ShowingValuesNeverWrites)
{
    session.preset([](auto& s) { s.reportMode2 = 0x42; });
    WritingView view;
    // The outcome starts at message 1 with unchecking on. Ending with message 0 and no unchecking
    // proves that the handler ran and that the write it made returned without a message.
    KwScaleOutcome outcome {1, true, {}};
    view.handler = [&] { outcome = writeKwScale(session, *settings, manual(0, 100, true, false)); };
    ASSERT_TRUE(settings->readScaleStretching(view));
    EXPECT_EQ(outcome.message, 0);
    EXPECT_FALSE(outcome.uncheckModeBoxes);
    ASSERT_TRUE(settings->readAll(view));
    // Every request after the two reads must be a read command, so a write sent from the handler
    // would fail here.
    for (uint8_t code : session.takeRequestCodes())
        EXPECT_TRUE(code == sensor::GET_EXT_PARAM || code == sensor::GET_FSM_CALC_PARAM || code == sensor::READ_PARAM ||
                    code == sensor::GET_REP_MODE_3 || code == sensor::GET_INCL_LAN_ADR)
            << "sent " << int(code);
}

TEST_F(KwScaleTest, TheWriteStoresWhatWasSentAndTheBlockOnlyOnceAcknowledged)
{
    WritingView view;
    view.handler = [] {};
    ASSERT_TRUE(settings->readScaleStretching(view));
    // Drops the read requests so that only the write's commands are compared.
    session.takeRequestCodes();
    KwScaleOutcome outcome = writeKwScale(session, *settings, automatic(5, true));
    EXPECT_EQ(outcome.message, caption::kParametersSaved);
    // The order is the lower limit, then the block, then byte B. Automatic mode sends no upper
    // limit.
    EXPECT_EQ(session.takeRequestCodes(), (Codes {sensor::SET_FSM_OFFSET, sensor::SET_FSM_CALC_PARAM, sensor::SET_REP_MODE}));
    const auto s = session.sensorState();
    const sensor::ProbeReferenceBlock sent = sensor::decodeProbeReference(s.probeReference.data());
    // Entry 2 comes from the block held after readScaleStretching, not from the page.
    EXPECT_EQ(sent.ZeroCapacitance[2], 12.0f) << "type 2 keeps its held value";
    EXPECT_EQ(sent.ZeroCapacitance[5], 4.25f);
    EXPECT_EQ(session.deviceState.ProbeReferenceBlock.ZeroCapacitance[5], 4.25f);
    EXPECT_EQ(s.fmsOffset, 500);
    // 0x42 is bits 6 and 1, the automatic limit plus stretching.
    EXPECT_EQ(s.reportMode2, 0x42);

    session.fault(sim::FaultKind::Refuse, sensor::SET_FSM_CALC_PARAM, 1, 2);
    session.fault(sim::FaultKind::Refuse, sensor::SET_REP_MODE, 1, 2);
    outcome = writeKwScale(session, *settings, automatic(3, false));
    EXPECT_EQ(outcome.message, caption::kReadWriteError);
    EXPECT_EQ(outcome.unwritten, (std::vector<int> {71, 76, 79, 84}));
    EXPECT_EQ(session.deviceState.ProbeReferenceBlock.ProbeType, 5) << "the refused block is not held";
    // The held 0x42 loses its stretching bit, and 0x40 is kept even though the sensor refused it.
    EXPECT_EQ(session.deviceState.ModeB, 0x40) << "byte B as built";

    // The lower limit refused: a failure although byte B, the last write, was acknowledged.
    session.fault(sim::FaultKind::Refuse, sensor::SET_FSM_OFFSET, 1, 2);
    outcome = writeKwScale(session, *settings, automatic(5, true));
    EXPECT_EQ(outcome.message, caption::kReadWriteError);
    // With only the lower limit refused, just its entry is reported as unwritten.
    EXPECT_EQ(outcome.unwritten, std::vector<int> {75});

    // The nested writes of a refusal send the lower limit alone.
    session.takeRequestCodes();
    // Upper below lower with stretching off gives no message and unchecks the boxes. Only the
    // lower limit is sent.
    outcome = writeKwScale(session, *settings, manual(700, 699, false, true));
    EXPECT_EQ(outcome.message, 0);
    EXPECT_TRUE(outcome.uncheckModeBoxes);
    EXPECT_EQ(session.takeRequestCodes(), Codes {sensor::SET_FSM_OFFSET});
}

TEST_F(KwScaleTest, NoBlockIsWrittenBeforeOneWasReadFromThisSensor)
{
    session.deviceState.ProbeReferenceBlock = {};  // another sensor's, or none
    const auto before = session.sensorState().probeReference;
    // With no block held, the write still reports saved and leaves the sensor's block untouched.
    // Byte B is still written, as the reportMode2 check shows.
    EXPECT_EQ(writeKwScale(session, *settings, automatic(5, true)).message, caption::kParametersSaved);
    EXPECT_EQ(session.sensorState().probeReference, before);
    EXPECT_EQ(session.sensorState().reportMode2, 0x42);
}

}  // namespace
