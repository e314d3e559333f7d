/*
 * Runs TCmdThread against a simulated LQ20-family device and checks what it shows through a
 * recording view for connect, identification, link checks, disconnect, baud search and polling.
 * CmdBench wires one simulator, the mailbox and the thread together. Tests post codes to the
 * mailbox and wait for view events by kind, such as show pages, error or status. A successful
 * identification shows the pages, and showing them posts the read-info code. The read-info routine
 * here only shows a status and counts its runs.
 */
#include "tests/lqtool/core/lq20_bench.h"
#include "tests/lqtool/core/recording_view.h"

#include "src/lqtool/core/cmd_thread.h"
#include "tests/support/poll_until.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>

using namespace lqtool;
using namespace std::chrono_literals;

namespace {

using RecordingCmdView = RecordingView<CmdView>;

// Error texts the thread is expected to show for a device of another type, an unsupported firmware
// version and an unsupported HUB_DATA table version.
const std::string kDeviceWrong = "Устройство не поддерживается программой\nПожалуйста, обновите программу";
const std::string kFirmwareWrong = "Версия встроенного ПО не поддерживается программой\nПожалуйста, обновите программу";
const std::string kTableWrong =
    "Версия структуры HUB_DATA не поддерживается программой\nПожалуйста, обновите программу";

// A simulated device, the serial layer, the mailbox set to the device's port, and the command
// thread with device routines that only record that they ran.
struct CmdBench {
    explicit CmdBench(sim::Lq20Device::Config config, LqBuild build = kLq20Build,
                      std::vector<CmdRoutine> routines = {})
        : lq(config)
    {
        // Points the mailbox at the simulator's port, baud and address, so a connect reaches the
        // device without a search.
        mailbox.changeSettings([&](UartSettings& s) {
            s.NUM = lq.sim.path();
            s.BAUD = config.baud;
            s.ADDR = config.address;
        });
        // Counted once its status is shown, so that a test that waits for the run sees its status.
        routines.push_back({CmdCodeReadInfo, [this] {
                                view.ShowLinkStatus("101");
                                ++readInfoRuns;
                                // Returning false runs it once per post, while the polling routine
                                // in the last test returns true and keeps repeating.
                                return false;
                            }});
        thread = std::make_unique<TCmdThread>(TCmdThread::Links {mailbox, lq.uart, view, statusTexts, texts, build},
                                              std::move(routines));
    }

    // Connects and waits until the first page's code, which showing the pages posts, has run.
    void connect()
    {
        // Counted before posting, so a read-info run left over from earlier is not mistaken for
        // this connect's run.
        const int runs = readInfoRuns;
        mailbox.PostCmd(CmdCodeConnect);
        ASSERT_TRUE(view.waitFor("show pages"));
        waitForReadInfo(runs);
    }
    void waitForReadInfo(int runsBefore)
    {
        testsupport::pollUntil([&] { return readInfoRuns != runsBefore; });
        // The result of pollUntil is not checked; this assert catches both a timeout and an extra
        // run.
        ASSERT_EQ(readInfoRuns, runsBefore + 1);
    }

    Lq20Bench lq;
    CmdMailbox mailbox;
    RecordingCmdView view;
    StatusTexts statusTexts;
    CmdTexts texts;
    // Atomic because the routines run on the command thread while the tests read it.
    std::atomic<int> readInfoRuns = 0;
    // Declared last so it is destroyed first, before the mailbox, view and texts it was built
    // with.
    std::unique_ptr<TCmdThread> thread;
};

}  // namespace

TEST(TCmdThread, ConnectIdentifiesEachBuildsDevice)
{
    // Each build connects to a device reporting its own type.
    const std::pair<const char*, LqBuild> cases[] = {{"LQ20", kLq20Build}, {"LQ25", kLq25Build}};
    for (const auto& [identity, build] : cases) {
        SCOPED_TRACE(identity);
        CmdBench bench(Lq20Bench::config(115200, 3, identity), build);
        bench.connect();
        EXPECT_EQ(bench.view.texts("port"), std::vector<std::string> {"Порт открыт"});
        EXPECT_EQ(bench.thread->portState(), TCmdThread::PortOpened);
        EXPECT_EQ(bench.thread->deviceType(), build.deviceTypeValue());
        EXPECT_TRUE(bench.view.texts("error").empty());
        ASSERT_TRUE(bench.view.waitFor("status", 4));  // 0x80, 0x42, 0x7F, then the routine of 101
        EXPECT_EQ(bench.view.texts("status").back(), "101");
        EXPECT_EQ(bench.readInfoRuns, 1);
    }
}

TEST(TCmdThread, ConnectRefusesADeviceOfAnotherType)
{
    CmdBench bench(Lq20Bench::config(115200, 1, "LQ20"), kLq25Build);
    bench.mailbox.PostCmd(CmdCodeConnect);
    ASSERT_TRUE(bench.view.waitFor("error"));
    EXPECT_EQ(bench.view.texts("error"), std::vector<std::string> {kDeviceWrong});
    // The pages must stay hidden for 50 ms after the error, not just at the moment it appears.
    EXPECT_TRUE(testsupport::staysTrueFor([&] { return bench.view.count("show pages") == 0; }, 50ms));
    EXPECT_EQ(bench.view.count("show pages"), 0);
    EXPECT_EQ(bench.readInfoRuns, 0);
}

TEST(TCmdThread, ConnectReportsAPortThatCannotBeOpened)
{
    CmdBench bench(Lq20Bench::config());
    bench.mailbox.changeSettings([](UartSettings& s) { s.NUM = "/dev/no-such-port"; });
    bench.mailbox.PostCmd(CmdCodeConnect);
    ASSERT_TRUE(bench.view.waitFor("port"));
    EXPECT_EQ(bench.view.texts("error"), std::vector<std::string> {"Ошибка открытия порта /dev/no-such-port"});
    EXPECT_EQ(bench.view.texts("port"), std::vector<std::string> {"Ошибка порта"});
    EXPECT_EQ(bench.thread->portState(), TCmdThread::PortError);
}

TEST(TCmdThread, IdentificationLimitsFirmwareAndTableVersion)
{
    struct Case {
        LqBuild build;
        uint8_t firmware;
        uint16_t tableVersion;
        std::string error;  // empty: accepted
    };
    // LQ20 accepts firmware 17 to 25 (16 and 26 refused) and table versions up to 0x02FF; LQ25
    // refuses firmware 17 but takes 18, and both refuse table 0x0300.
    const Case cases[] = {
        {kLq20Build, 16, 0x0200, kFirmwareWrong}, {kLq20Build, 17, 0x0200, ""},
        {kLq20Build, 25, 0x02FF, ""},             {kLq20Build, 26, 0x0200, kFirmwareWrong},
        {kLq20Build, 20, 0x0300, kTableWrong},    {kLq25Build, 17, 0x0200, kFirmwareWrong},
        {kLq25Build, 18, 0x0200, ""},             {kLq25Build, 25, 0x0300, kTableWrong},
    };
    std::unique_ptr<CmdBench> lq20, lq25;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.build.deviceType) + " firmware " + std::to_string(c.firmware) + " table " +
                     std::to_string(c.tableVersion));
        // One connected bench per build is reused; each case changes the live simulator and
        // re-identifies it through a link check.
        auto& bench = c.build.deviceType == "LQ20" ? lq20 : lq25;
        if (!bench) {
            bench = std::make_unique<CmdBench>(Lq20Bench::config(115200, 1, c.build.deviceType.data()), c.build);
            bench->connect();
        }
        bench->lq.device().setFirmware(c.firmware);
        bench->lq.device().withState([&](sim::Lq20Device::State& s) { s.tableVersion = c.tableVersion; });
        // Cleared so the error and page counts cover this case only.
        bench->view.clear();
        const int runs = bench->readInfoRuns;
        bench->mailbox.PostCmd(CmdCodeCheckLink);
        // A link check hides the pages first, then shows them again only when identification
        // passes.
        ASSERT_TRUE(bench->view.waitFor("hide pages"));
        if (c.error.empty()) {
            ASSERT_TRUE(bench->view.waitFor("show pages"));
            bench->waitForReadInfo(runs);
            EXPECT_TRUE(bench->view.texts("error").empty());
        } else {
            EXPECT_EQ(bench->view.texts("error"), std::vector<std::string> {c.error});
            EXPECT_EQ(bench->view.count("show pages"), 0);
        }
    }
}

TEST(TCmdThread, CheckLinkRepeatsUntilTheDeviceAnswers)
{
    CmdBench bench(Lq20Bench::config());
    bench.connect();
    bench.view.clear();
    bench.lq.sim.faults().add({sim::FaultKind::Silence, 0x41, 2});
    bench.mailbox.PostCmd(CmdCodeCheckLink);
    ASSERT_TRUE(bench.view.waitFor("show pages", 1, 5s));
    // The first two checks show the no-answer status and the third shows OK; the pages are hidden
    // once for the whole retry, not once per attempt.
    const auto statuses = bench.view.texts("status");
    ASSERT_GE(statuses.size(), 3u);
    EXPECT_EQ(statuses[0], "Статус устройства: Устройство не отвечает");
    EXPECT_EQ(statuses[1], "Статус устройства: Устройство не отвечает");
    EXPECT_EQ(statuses[2], "Статус устройства: ОК");
    EXPECT_EQ(bench.view.count("hide pages"), 1);
}

TEST(TCmdThread, DisconnectHidesThePagesAndClosesThePort)
{
    CmdBench bench(Lq20Bench::config());
    bench.connect();
    bench.mailbox.PostCmd(CmdCodeDisconnect);
    ASSERT_TRUE(bench.view.waitFor("hide pages"));
    EXPECT_EQ(bench.view.texts("port").back(), "Порт закрыт");
    // The port may still be open when the hide event arrives, so the test polls for it to close.
    testsupport::pollUntil([&] { return !bench.lq.uart.isOpen(); });
    EXPECT_FALSE(bench.lq.uart.isOpen());
}

TEST(TCmdThread, SearchFindsTheDeviceAt9600)
{
    // The device sits at 9600 and address 7 while the settings start at 19200 and 255, so only a
    // search can find it.
    CmdBench bench(Lq20Bench::config(9600, 7));
    bench.mailbox.changeSettings([](UartSettings& s) {
        s.BAUD = 19200;
        s.ADDR = 255;
    });
    bench.mailbox.PostCmd(CmdCodeSearch);
    ASSERT_TRUE(bench.view.waitFor("show pages", 1, 20s));
    EXPECT_EQ(bench.view.texts("settings"), std::vector<std::string> {"9600 7"});
    EXPECT_EQ(bench.mailbox.settings().BAUD, 9600u);
    EXPECT_EQ(bench.mailbox.settings().ADDR, 7u);
    // The busy cursor is shown once for the whole search and restored once.
    EXPECT_EQ(bench.view.count("hourglass"), 1);
    EXPECT_EQ(bench.view.count("cursor"), 1);

    // Collapses consecutive requests at the same baud, giving the order the rates were tried:
    // downward from 115200 until 9600 answered.
    std::vector<uint32_t> tried;
    for (const auto& e : bench.lq.sim.traffic().entries())
        if (e.fromProgram && (tried.empty() || tried.back() != e.baud))
            tried.push_back(e.baud);
    EXPECT_EQ(tried, (std::vector<uint32_t> {115200, 57600, 38400, 19200, 9600}));
}

TEST(TCmdThread, PostingZeroOrAnotherCodeStopsAPoll)
{
    std::atomic<int> polls = 0;
    std::atomic<int> reads = 0;
    // Poll-info returns true and keeps repeating; read-params returns false and runs once.
    CmdBench bench(Lq20Bench::config(), kLq20Build,
                   {{CmdCodePollInfo, [&] { return ++polls, true; }, 20}, {CmdCodeReadParams, [&] { return ++reads, false; }}});
    // Once the thread has taken the code, a poll under way has ended and no re-arm may follow.
    const auto pollsAfter = [&](int code) {
        bench.mailbox.PostCmd(CmdCodePollInfo);
        EXPECT_TRUE(testsupport::pollUntil([&] { return polls >= 3; }));
        bench.mailbox.PostCmd(code);
        // An empty slot means the thread has taken the new code, so a poll under way has ended and
        // no re-arm should follow.
        EXPECT_TRUE(testsupport::pollUntil([&] { return bench.mailbox.slot() == CmdEmpty; }));
        const int stopped = polls;
        EXPECT_TRUE(testsupport::staysTrueFor([&] { return polls == stopped; }, 100ms));
        return polls - stopped;
    };
    EXPECT_EQ(pollsAfter(CmdCodeReadParams), 0);
    testsupport::pollUntil([&] { return reads > 0; });
    EXPECT_EQ(reads, 1);
    polls = 0;
    // Posting CmdNone stops the poll as well and leaves the slot empty.
    EXPECT_EQ(pollsAfter(CmdNone), 0);
    EXPECT_EQ(bench.mailbox.slot(), CmdEmpty);
}
