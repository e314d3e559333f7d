/*
 * Checks three rules of the tare editors: which sensors a slot's editor covers, which point grid a
 * typed point goes to for a dialog kind and channel, and how a level reading is shown, barred and
 * bounded by the resolution code held in the two low flag bits.
 */
#include "src/hrm2/core/tare_editor_rules.h"

#include <gtest/gtest.h>

using namespace hrm2;

TEST(TareEditors, SlotOpensTheEditorOfItsGroup)
{
    HubSettings s;
    // Each flags byte puts the group above the two low bits and slot & 3 in those bits; group 0
    // means no group, so slot 0 edits alone while slots 4 to 6 share group 3.
    const std::pair<int, int> slots[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 3}, {6, 3}};  // slot, group
    for (const auto& [slot, group] : slots) {
        s.setSlotAddress(static_cast<size_t>(slot), static_cast<uint8_t>(10 + slot));
        s.setSlotFlags(static_cast<size_t>(slot), static_cast<uint8_t>(group << 2 | (slot & 3)));
    }
    const auto addresses = [&](int slot) {
        std::vector<int> a;
        for (const TareSensor& t : TareEditorSensors(s, slot))
            a.push_back(t.dev_addr);
        return a;
    };
    EXPECT_EQ(addresses(0), std::vector<int> {10});  // no group
    EXPECT_EQ(addresses(3), std::vector<int> {13});  // its group's only member
    EXPECT_EQ(addresses(2), (std::vector<int> {11, 12}));
    EXPECT_EQ(addresses(6), (std::vector<int> {14, 15, 16}));
    EXPECT_EQ(addresses(4), addresses(5));
    // The second sensor in slot 1's editor is slot 2, whose low flag bits are 2.
    const std::vector<TareSensor> pair = TareEditorSensors(s, 1);
    EXPECT_EQ(pair[1].table_slot, 2);
    EXPECT_EQ(pair[1].dev_bits, 2);

    // Slot 7 joins group 3 with resolution bits 0, so that group now has four members.
    s.setSlotFlags(7, 3 << 2);  // a fourth member: no editor
    EXPECT_TRUE(TareEditorSensors(s, 4).empty());
}

TEST(TareEditors, TypedPointGoesToTheGridItsDialogNames)
{
    // Kind 1 always uses grid 0; kind 2 sends channel 1 to grid 0 and other channels to grid 1;
    // kind 3 sends channels 1 and 2 to grids 0 and 1 and any other channel to grid 2; kinds 0 and
    // 4 have no grid.
    const std::tuple<int, int, std::optional<int>> routes[] = {
        {1, 1, 0}, {1, 3, 0}, {2, 1, 0}, {2, 2, 1}, {2, 7, 1},
        {3, 1, 0}, {3, 2, 1}, {3, 3, 2}, {3, 0, 2}, {0, 1, std::nullopt}, {4, 1, std::nullopt}};
    for (const auto& [kind, channel, grid] : routes)
        EXPECT_EQ(PointGrid(kind, channel), grid) << kind << "/" << channel;
}

TEST(TareEditors, LevelShownByResolution)
{
    struct Case {
        int bits;
        uint32_t level, code;
        uint32_t shown;
        int bar;
        uint32_t maximum;
    };
    // The bar heights here agree with the 16-bit value divided by 200 and rounded down: 1023 * 64
    // = 65472 gives 327, and 199 gives 0.
    const Case cases[] = {
        {0, 1023, 65472, 1023, 327, 1023},  // 10 bit: the level, times 64 on the bar
        {1, 4095, 0, 4095, 327, 4095},      // 12 bit: times 16
        {3, 16383, 0, 16383, 327, 16383},   // 14 bit: times 4
        {2, 1, 65535, 65535, 327, 65535},   // 16 bit: the code
        {2, 1, 199, 199, 0, 65535},
        {7, 1, 400, 400, 2, 65535},  // any other value counts as 16 bit
    };
    for (const Case& c : cases) {
        const LevelShown shown = ShowLevelOf(c.bits, {20, c.level, c.code});
        EXPECT_EQ(shown.value, c.shown) << c.bits;
        EXPECT_EQ(shown.barHeight, c.bar) << c.bits;
        EXPECT_EQ(LevelMaximum(c.bits), c.maximum) << c.bits;
    }
}
