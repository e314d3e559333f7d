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
    EXPECT_EQ(bench.view.errors(), std::vector<std::string> {"Статус устройства: Хаб активен"});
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
