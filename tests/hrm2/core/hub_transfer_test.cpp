#include "tests/hrm2/core/session_bench.h"

#include "platform/byte_order.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace hrm2;

namespace {

sim::Hrm2Hub::Config threeSensors()
{
    return HubBench::config(115200, 1, {{2, 10, 0}, {3, 12, 1}, {4, 16, 1}});
}

size_t count(const std::vector<uint8_t>& codes, uint8_t code) { return static_cast<size_t>(std::count(codes.begin(), codes.end(), code)); }

}  // namespace

TEST(HubTransfer, ReadDecodesTheHubsBlocksIntoPageAndTables)
{
    SessionBench bench(threeSensors());
    bench.hub().withState([](sim::Hrm2Hub::State& s) { s.stateFlags = sim::Hrm2Hub::kStateFlagsActive; });
    bench.connect();
    bench.session.MarkSettingsModified();
    ASSERT_TRUE(bench.session.HubRead()) << bench.trace();

    EXPECT_TRUE(bench.view.errors().empty());
    const HubPage& page = bench.view.page;
    EXPECT_EQ(page.version, "1.00");
    EXPECT_TRUE(page.hubActive);
    EXPECT_EQ(page.hubName, "HRM2");
    EXPECT_EQ(page.slots[1].address, 3);
    EXPECT_EQ(page.slots[1].bits, 1);
    EXPECT_EQ(page.slots[1].group, 1);
    EXPECT_EQ(page.slots[2].bits, 3);
    EXPECT_EQ(page.slots[2].tableLength, "3");
    EXPECT_EQ(page.slots[0].name, "Sensor 2");
    EXPECT_EQ(page.slots[3].type, 0);
    const HubTables& t = bench.session.tables();
    EXPECT_EQ(t[0][2].code, 1023);
    EXPECT_FLOAT_EQ(t[0][2].litres, 100.0f);
    EXPECT_EQ(t[1][1].code, 2047);
    EXPECT_NEAR(t[1][1].litres, 50.0f, 0.001f);
    EXPECT_EQ(t[2][0].code, 6553);
    EXPECT_EQ(t[1][3].code, 0);
    EXPECT_FALSE(bench.session.SettingsModified());
    // Nine entries past 160: 196 bytes, four chunks; the bar ends at 0 of 6.
    EXPECT_EQ(count(bench.requestCodes(), 0x6D), 4u);
    EXPECT_EQ(bench.view.progress, 0);
    EXPECT_EQ(bench.view.progressMaximum, 6);
}

TEST(HubTransfer, WriteTurnsActiveModeOffAroundTheBlocks)
{
    SessionBench bench(threeSensors());
    bench.hub().withState([](sim::Hrm2Hub::State& s) { s.stateFlags = sim::Hrm2Hub::kStateFlagsActive; });
    bench.connect();
    ASSERT_TRUE(bench.session.HubRead()) << bench.trace();
    bench.view.page.slots[1].name = "Left";
    bench.session.tables()[1][3] = {4000, 90.0f};
    bench.session.MarkSettingsModified();
    bench.sim.traffic().clear();

    ASSERT_TRUE(bench.session.HubWrite()) << bench.trace();
    EXPECT_TRUE(bench.view.errors().empty());
    EXPECT_FALSE(bench.session.SettingsModified());
    const std::vector<std::vector<uint8_t>> frames = requestFrames(bench.sim.traffic());
    ASSERT_EQ(frames.size(), 8u);  // 0x80, 0x6F 0, 0x6C, four chunks (200 bytes), 0x6F 1
    EXPECT_EQ(frames[1][2], 0x6F);
    EXPECT_EQ(frames[1][3], 0);
    EXPECT_EQ(frames[2][2], 0x6C);
    EXPECT_EQ(frames.back()[2], 0x6F);
    EXPECT_EQ(frames.back()[3], 1);
    bench.hub().withState([&](sim::Hrm2Hub::State& s) {
        EXPECT_EQ(s.settings, bench.session.blocks().settings.bytes);
        EXPECT_TRUE(std::equal(s.data.begin(), s.data.begin() + 384, bench.session.blocks().data.bytes.begin()));
        EXPECT_EQ(platform::getU16(&s.settings[16 + 12 + 8]), 4);  // slot 1 has four points now
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&s.data[32 + 16])), "Left");
        EXPECT_EQ(s.stateFlags, sim::Hrm2Hub::kStateFlagsActive);
    });
}

TEST(HubTransfer, HubTableLengthsAtTheLimits)
{
    struct Case {
        uint16_t length;
        const char* refusal;  // null: read
        size_t chunkReads;
    };
    for (const Case& c : {Case {0, nullptr, 1}, Case {4001, "Неверная длина структуры HUB_DATA", 1}}) {
        SCOPED_TRACE(c.length);
        SessionBench bench;
        bench.hub().withState([&](sim::Hrm2Hub::State& s) {
            platform::putU16(&s.data[0], c.length);
            platform::putU16(&s.data[2], 0);
        });
        bench.connect();
        EXPECT_EQ(bench.session.HubRead(), c.refusal == nullptr);
        EXPECT_EQ(count(bench.requestCodes(), 0x6D), c.chunkReads);
        if (c.refusal) {
            EXPECT_EQ(bench.view.errors(), std::vector<std::string> {c.refusal});
            EXPECT_TRUE(bench.view.texts("show page").empty());
            EXPECT_EQ(bench.session.blocks().data.bytes, HubData {}.bytes);
        } else {
            EXPECT_TRUE(bench.view.errors().empty());
            EXPECT_EQ(bench.session.blocks().data.Length(), 0);
        }
    }
}

TEST(HubTransfer, FailureMidwayChangesNothingOnTheReadAndStopsTheWrite)
{
    SessionBench bench(threeSensors());
    bench.connect();
    ASSERT_TRUE(bench.session.HubRead()) << bench.trace();
    const HubBlocks before = bench.session.blocks();
    const HubTables tablesBefore = bench.session.tables();
    bench.session.MarkSettingsModified();
    bench.view.clear();

    // A chunk of the read that never comes: blocks, tables, page and the flag stay.
    bench.hub().withState([](sim::Hrm2Hub::State& s) { s.settings[20] = 99; });
    bench.sim.faults().add({sim::FaultKind::Silence, 0x6D, 1, 0, 2});
    EXPECT_FALSE(bench.session.HubRead());
    EXPECT_EQ(bench.view.errors(), std::vector<std::string> {"Статус устройства: Устройство не отвечает"});
    EXPECT_TRUE(bench.view.texts("show page").empty());
    EXPECT_EQ(bench.session.blocks().settings.bytes, before.settings.bytes);
    EXPECT_EQ(bench.session.blocks().data.bytes, before.data.bytes);
    EXPECT_EQ(bench.session.tables()[1][1].code, tablesBefore[1][1].code);
    EXPECT_TRUE(bench.session.SettingsModified());
    EXPECT_EQ(bench.view.progress, 5);  // stays where it stopped

    // The hub refuses the third chunk of the write: it is left inactive over part of the blocks.
    bench.view.clear();
    bench.sim.faults().add({sim::FaultKind::Refuse, 0x6E, 1, 227, 2});
    EXPECT_FALSE(bench.session.HubWrite());
    EXPECT_EQ(bench.view.errors(),
              std::vector<std::string> {"Статус устройства: Неверные данные\n" + Hrm2Texts {}.msg_hub_write_interrupted});
    EXPECT_EQ(bench.view.progress, 0);
    EXPECT_TRUE(bench.session.SettingsModified());
    EXPECT_EQ(count(bench.requestCodes(), 0x6E), 3u);
}

// The line goes dead during the hub write: the box says the hub is left inactive with part of its
// new blocks and that the write must be repeated; a hub that refused to go inactive changed nothing.
TEST(HubTransfer, AWriteCutShortSaysTheHubIsLeftInactiveWithPartOfItsBlocks)
{
    struct Case {
        const char* what;
        sim::Fault fault;
        size_t requests;  // the wake-up first; the last one unanswered or refused
        std::string status;
        bool cut;
    };
    const std::string noAnswer = "Статус устройства: Устройство не отвечает";
    const Case cases[] = {
        {"dead after the settings block", {sim::FaultKind::Silence, -1, -1, 0, 3}, 4, noAnswer, true},
        {"dead at the mode switch", {sim::FaultKind::Silence, -1, -1, 0, 1}, 2, noAnswer, true},
        {"mode switch refused", {sim::FaultKind::Refuse, 0x6F, 1, 228, 0}, 2, "Статус устройства: Неверный параметр",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionBench bench(threeSensors());
        bench.hub().withState([](sim::Hrm2Hub::State& s) { s.stateFlags = sim::Hrm2Hub::kStateFlagsActive; });
        bench.connect();
        ASSERT_TRUE(bench.session.HubRead()) << bench.trace();
        const HubBlocks before = bench.session.blocks();
        bench.view.page.slots[1].name = "Left";
        bench.session.tables()[1][3] = {4000, 90.0f};
        bench.session.MarkSettingsModified();
        bench.view.clear();
        bench.sim.traffic().clear();
        bench.sim.faults().add(c.fault);

        EXPECT_FALSE(bench.session.HubWrite());
        EXPECT_EQ(bench.requestCodes().size(), c.requests) << bench.trace();
        EXPECT_EQ(bench.view.errors(),
                  std::vector<std::string> {c.cut ? c.status + '\n' + Hrm2Texts {}.msg_hub_write_interrupted : c.status});
        EXPECT_EQ(bench.view.progress, 0);
        EXPECT_TRUE(bench.session.SettingsModified());
        bench.sim.faults().clear();
        bench.hub().withState([&](sim::Hrm2Hub::State& s) {
            EXPECT_EQ(s.stateFlags & sim::Hrm2Hub::kStateFlagsActive, c.cut ? 0 : sim::Hrm2Hub::kStateFlagsActive);
            if (c.requests == 4) {
                // The new settings block, the old data past the first chunk.
                EXPECT_EQ(s.settings, bench.session.blocks().settings.bytes);
                EXPECT_NE(s.settings, before.settings.bytes);
                EXPECT_TRUE(std::equal(s.data.begin() + 64, s.data.begin() + 256, before.data.bytes.begin() + 64));
            }
        });
    }
}

TEST(HubTransfer, LeavingTheChangedHubPageOffersTheWrite)
{
    SessionBench bench(threeSensors());
    bench.connect();
    ASSERT_TRUE(bench.session.HubRead()) << bench.trace();
    EXPECT_TRUE(bench.session.LeaveHubPage());
    EXPECT_TRUE(bench.view.texts("ask").empty());

    bench.session.MarkSettingsModified();
    bench.view.yes = false;
    EXPECT_TRUE(bench.session.LeaveHubPage());
    EXPECT_EQ(bench.view.texts("ask"), std::vector<std::string> {"Настройки изменены, сохранить?"});
    EXPECT_TRUE(bench.session.SettingsModified());

    bench.view.yes = true;
    EXPECT_TRUE(bench.session.LeaveHubPage());
    EXPECT_FALSE(bench.session.SettingsModified());

    // While an exchange runs the page stays, and nothing is asked.
    bench.session.MarkSettingsModified();
    bench.view.onProcessMessages = [&] {
        bench.view.onProcessMessages = {};
        EXPECT_FALSE(bench.session.LeaveHubPage());
    };
    bench.session.HubRead();
    EXPECT_EQ(bench.view.texts("ask").size(), 2u);
}
