#include "tests/hrm2/core/session_bench.h"

#include "src/lqtool/shared/uart_settings_file.h"
#include "tests/support/poll_until.h"

#include <gtest/gtest.h>


using namespace hrm2;

namespace {

// A hub at 19200 baud in active mode, with its passport, flags and an output unit of 10 ml.
SessionBench& activeHub(SessionBench& bench)
{
    bench.hub().withState([](sim::Hrm2Hub::State& s) {
        s.stateFlags = sim::Hrm2Hub::kStateFlagsActive | 0x15;
        s.flags = static_cast<uint8_t>(s.flags | 0x60);
        s.interval = 30;
        s.mode = 0x40;
        s.model = 3;
        s.revision = 0xFD;
        platform::putU16(&s.settings[3], 10);
    });
    bench.connect();
    return bench;
}

}  // namespace

TEST(HubParams, ReadShowsThePageAndWriteChangesAddressAndSpeedLast)
{
    SessionBench bench(HubBench::config(19200));
    activeHub(bench);
    EXPECT_FALSE(bench.session.WriteDeviceParams()) << "nothing read yet";
    ASSERT_TRUE(bench.session.ReadDeviceParams()) << bench.trace();
    EXPECT_TRUE(bench.view.errors().empty());
    EXPECT_TRUE(bench.view.paramsWrite);
    const DeviceParamsPage& shown = bench.view.params;
    EXPECT_EQ(shown.model, "3");
    EXPECT_EQ(shown.revision, "5");
    EXPECT_EQ(shown.address, 1);
    EXPECT_EQ(shown.baudItem, 3);
    EXPECT_EQ(shown.absolutItem, 1);
    EXPECT_EQ(bench.session.blocks().settings.MlPerBit(), 10);

    bench.view.params.address = 42;
    bench.view.params.baudItem = 6;
    bench.view.params.bitsItem = 1;
    bench.view.params.absolute = true;
    bench.view.params.absolutItem = 2;
    bench.sim.traffic().clear();
    ASSERT_TRUE(bench.session.WriteDeviceParams()) << bench.trace();
    EXPECT_TRUE(bench.view.errors().empty()) << bench.view.errors().front();

    // Active mode off around the block; address and speed after everything else was taken.
    std::vector<std::pair<uint8_t, uint8_t>> sent;
    for (const auto& f : requestFrames(bench.sim.traffic()))
        sent.emplace_back(f[2], f.size() == 5 ? f[3] : 0);
    const std::vector<std::pair<uint8_t, uint8_t>> expected = {
        {0x80, 0}, {0x6F, 0}, {0x6C, 0}, {0x6F, 1}, {0x54, 30}, {0x62, 0x08 | 0x00}, {0x7C, 0x40}, {0x56, 42},
        {0x55, 0x60 | 7 << 2 | 0x80}};
    EXPECT_EQ(sent, expected);
    // The simulator takes the new speed just after its acknowledgement has gone out.
    EXPECT_TRUE(testsupport::pollUntil([&] { return bench.hub().baud() == 115200; }));
    bench.hub().withState([](sim::Hrm2Hub::State& s) {
        EXPECT_EQ(s.address, 42);
        EXPECT_EQ(platform::getU16(&s.settings[3]), 100);
        EXPECT_EQ(s.settings[2] & HubSettings::kFlagAbsoluteOutput, HubSettings::kFlagAbsoluteOutput);
        EXPECT_TRUE(s.stateFlags & sim::Hrm2Hub::kStateFlagsActive);
    });
    const lqtool::UartSettings saved = lqtool::ReadUartSettings(bench.dir.file("HRM2_Install.ini"));
    EXPECT_EQ(saved.ADDR, 42u);
    EXPECT_EQ(saved.BAUD, 115200u);
    EXPECT_EQ(bench.view.texts("link settings").back(), "115200 42");
    // The port was opened again at the new speed: the hub answers at its new address.
    bench.view.params = {};
    EXPECT_TRUE(bench.session.ReadDeviceParams()) << bench.trace();
    EXPECT_EQ(bench.view.params.address, 42);
    EXPECT_EQ(bench.view.params.baudItem, 6);
    EXPECT_EQ(bench.session.BusyCount(), 0);

    // A port closed and opened again needs a new read before the write.
    bench.session.Close();
    EXPECT_FALSE(bench.view.paramsWrite);
    EXPECT_FALSE(bench.session.WriteDeviceParams());
}

TEST(HubParams, RefusedBlockLeavesAddressAndSpeed)
{
    SessionBench bench(HubBench::config(19200));
    activeHub(bench);
    ASSERT_TRUE(bench.session.ReadDeviceParams()) << bench.trace();
    bench.view.params.address = 42;
    bench.view.params.baudItem = 6;
    bench.sim.faults().add({sim::FaultKind::Refuse, 0x6C, 1, 229});
    bench.sim.traffic().clear();
    EXPECT_FALSE(bench.session.WriteDeviceParams());
    EXPECT_EQ(bench.view.errors(),
              std::vector<std::string> {"Статус устройства: Хаб активен\n" + Hrm2Texts {}.msg_params_write_interrupted});
    for (const auto& f : requestFrames(bench.sim.traffic()))
        EXPECT_NE(f[2], 0x56);
    EXPECT_EQ(bench.hub().baud(), 19200u);
    EXPECT_EQ(bench.session.settings().ADDR, 1u);
    EXPECT_EQ(bench.session.settings().BAUD, 19200u);
    EXPECT_EQ(bench.session.BusyCount(), 0);

    // A failed read keeps the write refused.
    bench.sim.faults().add({sim::FaultKind::Silence, 0x7B, 1});
    EXPECT_FALSE(bench.session.ReadDeviceParams());
    EXPECT_FALSE(bench.view.paramsWrite);
    EXPECT_FALSE(bench.session.WriteDeviceParams());
}

// The line goes dead, or the hub refuses, during the parameters write: the box says the hub may
// be left inactive with part of the new parameters and that the write must be repeated; a hub
// that refused to go inactive changed nothing. Address and speed, written last, stay.
TEST(HubParams, AWriteCutShortSaysTheHubMayHoldPartOfTheNewParameters)
{
    struct Case {
        const char* what;
        sim::Fault fault;
        size_t requests;  // the wake-up first; the last one unanswered or refused
        std::string status;
        bool cut;
        bool active;    // the hub's active mode afterwards
        bool settings;  // the hub holds the new settings block
    };
    const std::string noAnswer = "Статус устройства: Устройство не отвечает";
    const Case cases[] = {
        {"dead at the mode switch", {sim::FaultKind::Silence, -1, -1, 0, 1}, 2, noAnswer, true, false, false},
        {"dead at the settings block", {sim::FaultKind::Silence, -1, -1, 0, 2}, 3, noAnswer, true, false, true},
        {"dead at the report mode", {sim::FaultKind::Silence, -1, -1, 0, 5}, 6, noAnswer, true, true, true},
        {"report mode refused", {sim::FaultKind::Refuse, 0x62, 1, 228, 0}, 6, "Статус устройства: Неверный параметр",
         true, true, true},
        {"mode switch refused", {sim::FaultKind::Refuse, 0x6F, 1, 228, 0}, 2, "Статус устройства: Неверный параметр",
         false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionBench bench(HubBench::config(19200));
        activeHub(bench);
        ASSERT_TRUE(bench.session.ReadDeviceParams()) << bench.trace();
        std::array<uint8_t, 112> before {};
        bench.hub().withState([&](sim::Hrm2Hub::State& s) { before = s.settings; });
        bench.view.params.address = 42;
        bench.view.params.baudItem = 6;
        bench.view.params.absolute = true;
        bench.view.params.absolutItem = 2;
        bench.view.clear();
        bench.sim.traffic().clear();
        bench.sim.faults().add(c.fault);

        EXPECT_FALSE(bench.session.WriteDeviceParams());
        EXPECT_EQ(bench.requestCodes().size(), c.requests) << bench.trace();
        EXPECT_EQ(bench.view.errors(), std::vector<std::string> {
                                           c.cut ? c.status + '\n' + Hrm2Texts {}.msg_params_write_interrupted : c.status});
        bench.sim.faults().clear();
        bench.hub().withState([&](sim::Hrm2Hub::State& s) {
            EXPECT_EQ((s.stateFlags & sim::Hrm2Hub::kStateFlagsActive) != 0, c.active);
            EXPECT_EQ(s.settings != before, c.settings);
            EXPECT_EQ(s.address, 1);
        });
        EXPECT_EQ(bench.hub().baud(), 19200u);
        EXPECT_EQ(bench.session.settings().ADDR, 1u);
        EXPECT_EQ(bench.session.settings().BAUD, 19200u);
        EXPECT_EQ(bench.session.BusyCount(), 0);
    }
}

TEST(HubParams, LevelPollIsSkippedWhileAnExchangeRuns)
{
    SessionBench bench(HubBench::config(115200, 1, {{2, 12, 0}}));
    bench.connect();
    lqtool::UartLevel level;
    EXPECT_EQ(bench.session.PollLevel(2, level), HubSession::Poll::Done);
    EXPECT_EQ(level.levelN, 2047u);
    EXPECT_EQ(bench.session.PollLevel(9, level), HubSession::Poll::Failed);
    std::vector<HubSession::Poll> during;
    bench.view.onProcessMessages = [&] { during.push_back(bench.session.PollLevel(2, level)); };
    bench.session.HubRead();
    ASSERT_FALSE(during.empty());
    for (const HubSession::Poll p : during)
        EXPECT_EQ(p, HubSession::Poll::Skipped);
}
