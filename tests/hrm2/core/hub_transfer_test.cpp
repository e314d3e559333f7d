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
        std::string consequence;  // after the status, on a line of its own
        bool activeAfter;
    };
    const std::string noAnswer = "Статус устройства: Устройство не отвечает";
    const Hrm2Texts texts;
    const Case cases[] = {
        {"dead after the settings block", {sim::FaultKind::Silence, -1, -1, 0, 3}, 4, noAnswer,
         texts.msg_hub_write_interrupted, false},
        // Nothing acknowledged: the old blocks, the hub perhaps inactive.
        {"dead at the mode switch", {sim::FaultKind::Silence, -1, -1, 0, 1}, 2, noAnswer,
         texts.msg_hub_write_unanswered, false},
        // The settings block and four chunks acknowledged; the hub took the closing switch, its answer was
        // lost.
        {"dead at the switch back", {sim::FaultKind::Silence, -1, -1, 0, 7}, 8, noAnswer,
         texts.msg_hub_switch_unconfirmed, true},
        {"mode switch refused", {sim::FaultKind::Refuse, 0x6F, 1, 228, 0}, 2, "Статус устройства: Неверный параметр",
         "", true},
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
        const bool answered = c.consequence.empty();
        EXPECT_EQ(bench.view.errors(),
                  std::vector<std::string> {answered ? c.status : c.status + '\n' + c.consequence});
        EXPECT_EQ(bench.view.progress, 0);
        EXPECT_TRUE(bench.session.SettingsModified());
        bench.sim.faults().clear();
        bench.hub().withState([&](sim::Hrm2Hub::State& s) {
            EXPECT_EQ(s.stateFlags & sim::Hrm2Hub::kStateFlagsActive, c.activeAfter ? sim::Hrm2Hub::kStateFlagsActive : 0);
            EXPECT_EQ(s.settings == before.settings.bytes, c.requests == 2);
            if (c.requests == 4) {
                // The new settings block, the old data past the first chunk.
                EXPECT_EQ(s.settings, bench.session.blocks().settings.bytes);
                EXPECT_NE(s.settings, before.settings.bytes);
                EXPECT_TRUE(std::equal(s.data.begin() + 64, s.data.begin() + 256, before.data.bytes.begin() + 64));
            }
            if (c.activeAfter && !answered) {
                EXPECT_EQ(s.settings, bench.session.blocks().settings.bytes);
                EXPECT_TRUE(std::equal(s.data.begin(), s.data.begin() + bench.session.blocks().data.Length(),
                                       bench.session.blocks().data.bytes.begin()));
            }
        });
    }
}

// The hub write cut short, the line back, the tool connected again and the hub's blocks failing
// their check word: the tables stay the fitter's, and the write asked for stores them.
TEST(HubTransfer, ARepeatedWriteAfterACutLineStoresTheFittersTables)
{
    SessionBench bench(threeSensors());
    bench.hub().withState([](sim::Hrm2Hub::State& s) { s.stateFlags = sim::Hrm2Hub::kStateFlagsActive; });
    bench.connect();
    ASSERT_TRUE(bench.session.HubRead()) << bench.trace();
    bench.session.tables()[1][3] = {4000, 90.0f};
    bench.session.MarkSettingsModified();
    const HubTables fitters = bench.session.tables();
    const HubPage page = bench.view.page;

    // Dead after the wake-up, the mode switch, the settings block and the first chunk.
    bench.sim.faults().add({sim::FaultKind::Silence, -1, -1, 0, 4});
    EXPECT_FALSE(bench.session.HubWrite());
    bench.sim.faults().clear();
    bench.view.clear();
    bench.session.Open();
    ASSERT_EQ(bench.view.texts("hub page").size(), 1u) << bench.trace();
    EXPECT_FALSE(bench.session.HubRead());
    EXPECT_EQ(bench.view.errors(), std::vector<std::string> {"Неверная CRC структуры HUB_DATA"});
    EXPECT_TRUE(bench.view.texts("show page").empty());
    EXPECT_TRUE(bench.session.tables() == fitters);
    EXPECT_TRUE(bench.session.SettingsModified());

    ASSERT_TRUE(bench.session.HubWrite()) << bench.trace();
    ASSERT_TRUE(bench.session.HubRead()) << bench.trace();
    EXPECT_EQ(bench.view.page.slots[1].tableLength, "4");
    const HubTables& read = bench.session.tables();
    for (size_t slot = 0; slot < 3; ++slot)
        for (size_t r = 0; r < 5; ++r) {
            EXPECT_EQ(read[slot][r].code, fitters[slot][r].code) << slot << ' ' << r;
            EXPECT_NEAR(read[slot][r].litres, fitters[slot][r].litres, 0.01) << slot << ' ' << r;
        }
    EXPECT_EQ(bench.view.page.hubActive, page.hubActive);
}

// The hub write cut short and the port opened again over a hub whose blocks read well: the read
// after connecting asks before the hub's blocks replace the fitter's tables, and Enter keeps them.
TEST(HubTransfer, TheReadAfterConnectingAsksBeforeItDropsChangedTables)
{
    struct Case {
        const char* what;
        sim::Fault fault;  // lost on a dead line: the hub keeps what it took, inactive
    };
    const Case cases[] = {
        {"lost after the mode switch", {sim::FaultKind::Unheard, -1, -1, 0, 2}},
        {"closing switch lost", {sim::FaultKind::Unheard, -1, -1, 0, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionBench bench(threeSensors());
        bench.hub().withState([](sim::Hrm2Hub::State& s) { s.stateFlags = sim::Hrm2Hub::kStateFlagsActive; });
        bench.connect();
        ASSERT_TRUE(bench.session.ReadAfterConnecting()) << bench.trace();  // nothing changed: nothing asked
        EXPECT_TRUE(bench.view.texts("ask").empty());
        bench.session.tables()[1][3] = {4000, 90.0f};
        bench.session.MarkSettingsModified();
        const HubTables fitters = bench.session.tables();

        bench.sim.faults().add(c.fault);
        EXPECT_FALSE(bench.session.HubWrite());
        bench.sim.faults().clear();
        bench.session.Close();
        bench.session.Open();
        bench.view.clear();
        bench.view.pressEnter = true;
        EXPECT_FALSE(bench.session.ReadAfterConnecting());
        EXPECT_EQ(bench.view.texts("ask"), std::vector<std::string> {Hrm2Texts {}.msg_read_drops_changes});
        EXPECT_EQ(bench.view.defaults, std::vector<YesNoDefault> {YesNoDefault::No});
        EXPECT_TRUE(bench.session.tables() == fitters);
        EXPECT_TRUE(bench.session.SettingsModified());

        // The repeated write stores the fitter's tables and leaves the hub active, as the page asks.
        ASSERT_TRUE(bench.session.HubWrite()) << bench.trace();
        bench.hub().withState([&](sim::Hrm2Hub::State& s) {
            EXPECT_EQ(s.stateFlags & sim::Hrm2Hub::kStateFlagsActive, sim::Hrm2Hub::kStateFlagsActive);
        });
        ASSERT_TRUE(bench.session.HubRead()) << bench.trace();
        EXPECT_EQ(bench.session.tables()[1][3].code, 4000);

        // Yes reads the hub in place of the page.
        bench.session.tables()[1][3] = {5000, 95.0f};
        bench.session.MarkSettingsModified();
        bench.view.pressEnter = false;
        bench.view.yes = true;
        ASSERT_TRUE(bench.session.ReadAfterConnecting()) << bench.trace();
        EXPECT_EQ(bench.session.tables()[1][3].code, 4000);
        EXPECT_FALSE(bench.session.SettingsModified());
    }
}

// Active mode over tables that hold no point is refused before anything is sent; one point in any
// slot, or the mode off, is written.
TEST(HubTransfer, ActiveModeWithoutAPointIsRefused)
{
    struct Case {
        const char* what;
        bool active;
        bool point;
        bool refused;
    };
    const Case cases[] = {
        {"active, no point", true, false, true},
        {"active, a point in slot 2", true, true, false},
        {"inactive, no point", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SessionBench bench(threeSensors());
        bench.connect();
        ASSERT_TRUE(bench.session.HubRead()) << bench.trace();
        const HubBlocks before = bench.session.blocks();
        for (HubTable& table : bench.session.tables())
            table.fill({});
        if (c.point)
            bench.session.tables()[2][0] = {100, 1.0f};
        bench.view.page.hubActive = c.active;
        bench.view.clear();
        bench.sim.traffic().clear();
        EXPECT_EQ(bench.session.HubWrite(), !c.refused) << bench.trace();
        if (c.refused) {
            EXPECT_EQ(bench.view.errors(), std::vector<std::string> {Hrm2Texts {}.msg_tare_tables_empty_hub_active});
            EXPECT_TRUE(bench.requestCodes().empty());
            EXPECT_EQ(bench.session.blocks().settings.bytes, before.settings.bytes);
            EXPECT_EQ(bench.session.blocks().data.bytes, before.data.bytes);
        } else {
            EXPECT_TRUE(bench.view.errors().empty());
            bench.hub().withState([&](sim::Hrm2Hub::State& s) {
                EXPECT_EQ((s.stateFlags & sim::Hrm2Hub::kStateFlagsActive) != 0, c.active);
            });
        }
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
