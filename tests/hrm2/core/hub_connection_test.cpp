/*
 * Drives a connection session against the simulated hub and records what the session shows in a
 * fake view. It covers the search across speeds, the identity and version checks on open and the
 * open error. It also covers the busy guard against handlers called again during an exchange, and
 * address clamping, with the settings file checked along the way.
 */
#include "tests/hrm2/core/session_bench.h"

#include "src/lqtool/shared/uart_settings_file.h"

#include <gtest/gtest.h>

#include <functional>

using namespace hrm2;

namespace {

// Port and device status lines as the view receives them: port open, port closed and device not
// answering.
const char* const kPortOpened = "Статус порта: Порт открыт";
const char* const kPortClosed = "Статус порта: Порт закрыт";
const char* const kNoAnswer = "Статус устройства: Устройство не отвечает";

}  // namespace

TEST(HubConnection, SearchFindsTheHubAt9600AndSavesItsSpeedAndAddress)
{
    // The hub sits at 9600 with address 23 while the session starts at 19200 and 1, so only the
    // search can find it.
    SessionBench bench(HubBench::config(9600, 23));
    bench.session.SetBaud(19200);
    bench.session.SetAddress(1);
    bench.session.Search();

    EXPECT_TRUE(bench.view.errors().empty()) << bench.view.errors().front();
    EXPECT_TRUE(bench.session.uart().isOpen());
    // Five speeds tried, the fifth found.
    EXPECT_EQ(bench.view.texts("status").front(), kNoAnswer);
    EXPECT_EQ(bench.view.texts("port").size(), 5u);
    EXPECT_EQ(bench.view.texts("link settings"), std::vector<std::string> {"9600 23"});
    EXPECT_EQ(bench.view.texts("hub page").size(), 1u);
    // The found speed, the address and the port path are written to HRM2_Install.ini.
    const lqtool::UartSettings saved = lqtool::ReadUartSettings(bench.dir.file("HRM2_Install.ini"));
    EXPECT_EQ(saved.BAUD, 9600u);
    EXPECT_EQ(saved.ADDR, 23u);
    EXPECT_EQ(saved.NUM, bench.sim.path());
    EXPECT_EQ(bench.session.BusyCount(), 0);
}

TEST(HubConnection, SearchWithoutAHubTriesEverySpeedAndClosesThePort)
{
    // A hub at a speed the search does not try never answers.
    SessionBench bench(HubBench::config(14400));
    bench.session.SetBaud(4800);
    bench.session.Search();

    EXPECT_EQ(bench.view.texts("port").size(), 8u);  // seven opens, then closed
    EXPECT_EQ(bench.view.texts("port").back(), kPortClosed);
    // The whole failed search raises only one error, the no-answer text.
    EXPECT_EQ(bench.view.errors(), std::vector<std::string> {kNoAnswer});
    EXPECT_FALSE(bench.session.uart().isOpen());
    // The speed set before the search stays, both in memory and in the file.
    EXPECT_EQ(bench.session.settings().BAUD, 4800u);
    EXPECT_EQ(lqtool::ReadUartSettings(bench.dir.file("HRM2_Install.ini")).BAUD, 4800u);
    EXPECT_EQ(bench.view.whats().back(), "port");
    // One hourglass and one cursor change bracket the whole search.
    EXPECT_EQ(bench.view.texts("hourglass").size(), 1u);
    EXPECT_EQ(bench.view.texts("cursor").size(), 1u);
}

TEST(HubConnection, IdentificationLimits)
{
    struct Case {
        const char* what;
        std::function<void(sim::Hrm2Hub::Config&)> hub;
        const char* refusal;  // null: accepted
    };
    // Each limit is tried on both sides: firmware 0x1F passes and 0x20 is refused, table version
    // 256 passes and 257 is refused, and another identity is refused.
    const Case cases[] = {
        {"firmware 0x1F", [](auto& c) { c.firmware = 0x1F; }, nullptr},
        {"firmware 0x20", [](auto& c) { c.firmware = 0x20; },
         "Версия встроенного ПО не поддерживается программой\nПожалуйста, обновите программу"},
        {"table version 256", [](auto& c) { c.tableVersion = 256; }, nullptr},
        {"table version 257", [](auto& c) { c.tableVersion = 257; },
         "Версия структуры HUB_DATA не поддерживается программой\nПожалуйста, обновите программу"},
        {"another device", [](auto& c) { c.identity = "LQ20"; },
         "Устройство не поддерживается программой\nПожалуйста, обновите программу"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Hrm2Hub::Config config = HubBench::config();
        c.hub(config);
        SessionBench bench(config);
        bench.session.Open();
        EXPECT_EQ(bench.view.texts("port"), std::vector<std::string> {kPortOpened});
        if (c.refusal) {
            EXPECT_EQ(bench.view.errors(), std::vector<std::string> {c.refusal});
            EXPECT_TRUE(bench.view.texts("hub page").empty());
            EXPECT_TRUE(bench.session.uart().isOpen());  // the port stays open
        } else {
            EXPECT_TRUE(bench.view.errors().empty());
            EXPECT_EQ(bench.view.texts("hub page").size(), 1u);
        }
    }
    // Another device is refused before any further request.
    sim::Hrm2Hub::Config config = HubBench::config();
    config.identity = "LQ20";
    SessionBench bench(config);
    bench.session.Open();
    // With a foreign identity only two requests, 0x06 and 0x80, reach the hub.
    EXPECT_EQ(bench.requestCodes(), (std::vector<uint8_t> {0x06, 0x80}));
}

TEST(HubConnection, OpenErrorNamesThePort)
{
    SessionBench bench;
    // A path with no device behind it makes Open fail, with an error that names the path and a
    // port status of open error.
    bench.session.SetPort("/dev/no-such-port");
    bench.session.Open();
    EXPECT_EQ(bench.view.errors(), std::vector<std::string> {"Ошибка открытия порта /dev/no-such-port"});
    EXPECT_EQ(bench.view.texts("port"), std::vector<std::string> {"Статус порта: Ошибка открытия"});
}

TEST(HubConnection, HandlersReturnAtOnceWhileAnExchangeRuns)
{
    SessionBench bench;
    int nested = 0;
    // The view's message pump runs while the search is in the middle of an exchange. Every handler
    // called from there must return without touching the view, which the unchanged view size
    // shows.
    bench.view.onProcessMessages = [&] {
        const size_t before = bench.view.size();
        EXPECT_GT(bench.session.BusyCount(), 0);
        bench.session.Open();
        bench.session.Close();
        bench.session.Search();
        EXPECT_FALSE(bench.session.HubRead());
        EXPECT_EQ(bench.view.size(), before);
        ++nested;
    };
    bench.session.Search();
    EXPECT_GT(nested, 0);
    // The outer search still completes, leaving the port open and the busy count at zero.
    EXPECT_TRUE(bench.session.uart().isOpen());
    EXPECT_EQ(bench.session.BusyCount(), 0);
}

TEST(HubConnection, AddressIsClampedAndSaved)
{
    SessionBench bench;
    // 300 clamps to 255, -4 to 0, and 17 passes unchanged; each result is also what the settings
    // file then holds.
    const std::pair<long long, uint32_t> cases[] = {{300, 255}, {-4, 0}, {17, 17}};
    for (const auto& [typed, stored] : cases) {
        EXPECT_EQ(bench.session.SetAddress(typed), stored);
        EXPECT_EQ(lqtool::ReadUartSettings(bench.dir.file("HRM2_Install.ini")).ADDR, stored);
    }
    // No port chosen: nothing is saved.
    bench.session.SetPort("");
    EXPECT_EQ(lqtool::ReadUartSettings(bench.dir.file("HRM2_Install.ini")).NUM, bench.sim.path());
}
