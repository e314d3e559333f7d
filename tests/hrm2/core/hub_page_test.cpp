/*
 * Checks EncodeHubData and DecodeHubData, which turn a hub page and its calibration tables into a
 * settings block and a data block and back, along with the group, rounding and resolution helpers
 * they use. The Hub fixture holds one page, one set of tables and one pair of blocks, so a test
 * sets up slots and points, encodes, then inspects or decodes those same blocks. A refusal comes
 * back as its message text. The edge-case loop also requires that a refusal leaves both blocks
 * byte for byte as they were.
 */
#include "src/hrm2/core/hub_page.h"
#include "src/lqtool/shared/tare_table.h"
#include "src/lqtool/shared/text_format.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

using namespace hrm2;

namespace {

// Passed to EncodeHubData as the hub's own address: a slot of type other at this address is
// refused, while a slot of type none is accepted.
constexpr uint8_t kHubAddress = 1;

// A page of eight empty slots (volumes "0.0") and empty tables, and what encoding it gives.
struct Hub {
    // Volume "0.0" passes only while the slot's table holds no points; the "turned to none" case
    // shows that points over volume 0.0 are refused for the volume.
    Hub()
    {
        for (HubSlotPage& s : page.slots)
            s.volume = "0.0";
    }
    // Makes the slot type 1 with the given address and resolution item. The 100-litre default is
    // what the fraction examples divide by: 5 litres give 5/100 × 65535 = 3276.75, stored as 3277.
    // The slot is returned so a case can set more fields, such as group.
    HubSlotPage& fuelSensor(size_t slot, uint8_t address, int bitsItem, const char* volume = "100.0")
    {
        HubSlotPage& s = page.slots[slot];
        s.type = 1;
        s.address = address;
        s.bits = bitsItem;
        s.volume = volume;
        return s;
    }
    // Fills rows 0 to n-1 of one slot with the same code and litres; rows from n on keep what they
    // held, which is zero in a fresh Hub.
    void points(size_t slot, size_t n, uint16_t code = 100, float litres = 1.0f)
    {
        for (size_t r = 0; r < n; ++r)
            (*tables)[slot][r] = {code, litres};
    }
    // Encodes into blocks and returns the refusal text, or nullopt when the blocks were written.
    std::optional<std::string> encode() { return EncodeHubData(page, *tables, kHubAddress, texts, blocks); }
    // Reads the blocks into a separate page and tables, so a round trip can be compared with what
    // was encoded.
    std::optional<std::string> decode(HubPage& out, HubTables& outTables)
    {
        return DecodeHubData(blocks, texts, out, outTables);
    }

    Hrm2Texts texts;
    HubPage page;
    // The tables live on the heap, and tests reach them as (*h.tables)[slot][row].
    std::unique_ptr<HubTables> tables = std::make_unique<HubTables>();
    HubBlocks blocks;
};

// These are resolution list items, not the hub's resolution codes. The last test shows that items
// 0, 1, 2, 3 are codes 0, 1, 3, 2, so 14 bits is item 2 but code 3.
enum Item { Bits10 = 0, Bits12 = 1, Bits14 = 2, Bits16 = 3 };

}  // namespace

TEST(EncodeHubData, EdgeCases)
{
    // setUp changes a fresh Hub, refusal is the expected message or nullopt, and check runs on the
    // blocks only when encoding succeeds.
    struct Case {
        const char* what;
        std::function<void(Hub&)> setUp;
        std::optional<std::string> refusal;
        std::function<void(const HubBlocks&)> check = {};
    };
    const Case cases[] = {
        {"a point with code 0 and litres 0 before others is refused",
         [](Hub& h) {
             // Row 2 stays {0, 0}, so the table would end there and row 3 would be lost. The
             // message names slot 0 and row 3, which is the zero row counted from 1.
             h.fuelSensor(0, 2, Bits12);
             (*h.tables)[0][0] = {0, 5.0f};
             (*h.tables)[0][1] = {10, 6.0f};
             (*h.tables)[0][3] = {20, 7.0f};  // the hub would keep two points of three
         },
         lqtool::FormatText(Hrm2Texts {}.msg_zero_point_in_table, {'\n', 0, 3})},
        {"a point of code 0 whose litres the volume keeps as 0 is refused: the editor's row and litres, what is enough",
         [](Hub& h) {
             // 1 litre of 150000 is 1/150000 × 65535 ≈ 0.44, which rounds to fraction 0, so this
             // code 0 point would end the table. The message gives 1.2 as the least litres kept,
             // since 1.2 gives ≈ 0.52 and rounds to 1.
             h.fuelSensor(3, 2, Bits16, "150000.0");
             (*h.tables)[3][0] = {0, 1.0f};
             (*h.tables)[3][1] = {1000, 50000.0f};
             (*h.tables)[3][2] = {2000, 150000.0f};
         },
         lqtool::FormatText(Hrm2Texts {}.msg_liters_stored_as_zero,
                            {std::string("1.0"), std::string("150000.0"), std::string("1.2"), '\n', 3, 1})},
        {"a point with code 0 and litres 0 ends its table; code 0 with 5 litres is a point",
         [](Hub& h) {
             // Code 0 with 5 litres is a real point because its fraction is not 0; the table ends
             // at the default {0, 0} in row 2.
             h.fuelSensor(0, 2, Bits12);
             (*h.tables)[0][0] = {0, 5.0f};
             (*h.tables)[0][1] = {10, 6.0f};
         },
         std::nullopt,
         [](const HubBlocks& b) {
             EXPECT_EQ(b.settings.SlotTableLength(0), 2);
             EXPECT_EQ(b.data.EntryCode(0), 0);
             EXPECT_EQ(b.data.EntryFraction(0), 3277);  // 5 of 100 litres
             // Two four-byte entries after the 160-byte header give a data length of 160 + 2 × 4 =
             // 168.
             EXPECT_EQ(b.data.Length(), 168);
         }},
        {"two 12-bit sensors of 100 and 200 points",
         [](Hub& h) {
             h.fuelSensor(0, 2, Bits12);
             h.fuelSensor(1, 3, Bits12);
             h.points(0, 100);
             h.points(1, 200);
         },
         std::nullopt,
         [](const HubBlocks& b) {
             EXPECT_EQ(b.data.Length(), 1360);
             // Tables follow one another from byte 160: slot 0 takes 100 × 4 bytes up to 560, slot
             // 1 takes 200 × 4 bytes up to 1360, and empty slot 2 points at the end.
             EXPECT_EQ(b.settings.SlotTableOffset(0), 160);
             EXPECT_EQ(b.settings.SlotTableOffset(1), 560);
             EXPECT_EQ(b.settings.SlotTableOffset(2), 1360);
             // 1360 bytes at 64 bytes a chunk is 21.25, rounded up to 22.
             EXPECT_EQ(b.data.ChunkCount(), 22u);
             // The check word makes the 16-bit sum of all 680 words of the block come to 0.
             EXPECT_EQ(lqtool::WordSum(b.data.bytes, 1360 / 2), 0);
             EXPECT_EQ(b.data.Version(), 0x0100);
             EXPECT_EQ(b.settings.Version(), 0x0100);
         }},
        {"12-bit code 4095 is stored as 65520",
         [](Hub& h) {
             // A 12-bit code is moved to the top of 16 bits: 4095 × 16 = 65520.
             h.fuelSensor(0, 2, Bits12);
             (*h.tables)[0][0] = {4095, 1.0f};
         },
         std::nullopt, [](const HubBlocks& b) { EXPECT_EQ(b.data.EntryCode(0), 65520); }},
        {"12-bit code 4096 is refused with slot and row",
         [](Hub& h) {
             // Row 1 holds 4096, one past the 12-bit maximum. The refusal names slot 1 by its
             // index and the row as 2, counted from 1.
             h.fuelSensor(1, 2, Bits12);
             h.points(1, 1);
             (*h.tables)[1][1] = {4096, 1.0f};
         },
         "Значение кода превышает максимально допустимое\nУстройство 1 , строка 2"},
        {"10-bit 1024 and 14-bit 16384 are refused too",
         [](Hub& h) {
             // 16383 is the 14-bit maximum and passes, so the refusal comes from the 1024 in slot
             // 2, which is 10-bit.
             h.fuelSensor(0, 2, Bits14);
             (*h.tables)[0][0] = {16383, 1.0f};
             h.fuelSensor(2, 3, Bits10);
             (*h.tables)[2][0] = {1024, 1.0f};
         },
         "Значение кода превышает максимально допустимое\nУстройство 2 , строка 1"},
        {"16-bit 65535 with the whole volume",
         [](Hub& h) {
             // A 16-bit code is stored as it is, and litres equal to the volume give the full
             // fraction 65535.
             h.fuelSensor(0, 2, Bits16, "80.0");
             (*h.tables)[0][0] = {65535, 80.0f};
         },
         std::nullopt,
         [](const HubBlocks& b) {
             EXPECT_EQ(b.data.EntryCode(0), 65535);
             EXPECT_EQ(b.data.EntryFraction(0), 65535);
         }},
        {"50 of 100 litres is 32767.5, rounded up",
         [](Hub& h) {
             // 50/100 × 65535 = 32767.5, and halves round up.
             h.fuelSensor(0, 2, Bits12);
             (*h.tables)[0][0] = {1, 50.0f};
         },
         std::nullopt, [](const HubBlocks& b) { EXPECT_EQ(b.data.EntryFraction(0), 32768); }},
        {"961 points over several slots",
         [](Hub& h) {
             // 960 + 1 points go past the 960 entries that all slots share, though neither slot
             // does so alone.
             h.fuelSensor(0, 2, Bits12);
             h.fuelSensor(1, 3, Bits12);
             h.points(0, 960);
             h.points(1, 1);
         },
         "Размер тарировочной таблицы превышает 960 записей"},
        {"a slot of type other at the hub's address",
         [](Hub& h) {
             // The address refusal names this slot as 5, one above its index, where the volume and
             // code messages give the index itself.
             h.page.slots[4].type = 4;
             h.page.slots[4].address = kHubAddress;
         },
         "Адрес устройства 5 совпадает с адресом индикатора"},
        {"a slot of type none at the hub's address",
         [](Hub& h) { h.page.slots[4].address = kHubAddress; }, std::nullopt,
         [](const HubBlocks& b) { EXPECT_EQ(b.settings.SlotAddress(4), kHubAddress); }},
        {"a fourth slot in group 2",
         [](Hub& h) {
             // The distinct addresses 10, 12, 15 and 17 keep the address check out of the way, so
             // only the count in group 2 is over.
             for (size_t i : {0, 2, 5, 7})
                 h.fuelSensor(i, static_cast<uint8_t>(10 + i), Bits12).group = 2;
         },
         "Превышено максимальное кол-во устройств в группе"},
        {"a slot turned to none keeps its points in the table",
         [](Hub& h) { h.points(3, 4, 7, 2.0f); }, "Не введен объем бака\nУстройство 3"},
        {"they are written with its volume",
         [](Hub& h) {
             // Once the slot has a volume, the points of a type-none slot are written, giving
             // table length 4.
             h.page.slots[3].volume = "10.0";
             h.points(3, 4, 7, 2.0f);
         },
         std::nullopt, [](const HubBlocks& b) { EXPECT_EQ(b.settings.SlotTableLength(3), 4); }},
        {"a volume that is no number, even in a slot of type none",
         [](Hub& h) { h.page.slots[3].volume = "abc"; }, "Неверный объем бака\nУстройство 3"},
        {"a volume below 0", [](Hub& h) { h.fuelSensor(6, 2, Bits12, "-1.0"); }, "Неверный объем бака\nУстройство 6"},
        {"a volume that is not finite", [](Hub& h) { h.fuelSensor(6, 2, Bits12, "inf"); },
         "Неверный объем бака\nУстройство 6"},
        {"litres above the volume",
         [](Hub& h) {
             // Rows 0 and 1 are in range. Row 2, with 100.5 litres over the 100-litre volume, is
             // named as row 3.
             h.fuelSensor(2, 2, Bits12);
             h.points(2, 2);
             (*h.tables)[2][2] = {300, 100.5f};
         },
         "Значение в литрах превышает объем бака\nУстройство 2, строка 3"},
        {"litres below 0",
         [](Hub& h) {
             h.fuelSensor(2, 2, Bits12);
             (*h.tables)[2][0] = {300, -0.5f};
         },
         "Значение в литрах меньше нуля\nУстройство 2, строка 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hub h;
        h.blocks.settings.bytes[5] = 0xA5;  // reserved
        c.setUp(h);
        // This copy is compared byte for byte with the blocks when the case is refused.
        const HubBlocks before = h.blocks;
        EXPECT_EQ(h.encode(), c.refusal);
        if (c.refusal) {
            EXPECT_EQ(h.blocks.settings.bytes, before.settings.bytes) << "a refusal changes nothing";
            EXPECT_EQ(h.blocks.data.bytes, before.data.bytes);
        } else {
            // A successful encode keeps byte 5 of the settings block, which was set before setUp.
            EXPECT_EQ(h.blocks.settings.bytes[5], 0xA5);
            c.check(h.blocks);
        }
    }
}

// As the LQ tool's builder, with the hub's rounding: a point of code 0 is kept once its litres
// round to a fraction of 1, and a refusal names the least litres kept.
TEST(EncodeHubData, ACodeZeroPointEndsTheTableByTheFractionItIsKeptAs)
{
    // Fraction is litres / volume × 65535, rounded half up. 1/131070 is exactly 0.5 and rounds to
    // 1, while 1/131071 falls just under 0.5 and is refused. 7.6 of 1e6 is about 0.498 and is
    // refused, while 7.7 is about 0.505 and is kept.
    const struct {
        float volume;
        float litres;
        std::optional<uint16_t> fraction;  // none: refused
    } cases[] = {
        {131070.0f, 1.0f, 1},
        {131071.0f, 1.0f, std::nullopt},
        {150000.0f, 1.2f, 1},
        {150000.0f, 1.1f, std::nullopt},
        {131071.0f, 1.1f, 1},
        {1.0e6f, 7.6f, std::nullopt},
        {1.0e6f, 7.7f, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.volume) + " l, " + std::to_string(c.litres));
        Hub h;
        // The volume goes in as std::to_string text, such as "131070.000000". Row 1 holds the full
        // volume at code 10, so a kept point gives a table length of 2.
        h.fuelSensor(0, 2, Bits16, std::to_string(c.volume).c_str());
        (*h.tables)[0][0] = {0, c.litres};
        (*h.tables)[0][1] = {10, c.volume};
        const std::optional<std::string> refusal = h.encode();
        if (!c.fraction) {
            ASSERT_TRUE(refusal);
            // The refusal is searched only for the row's own litres to one decimal, and for slot
            // 0, row 1.
            EXPECT_NE(refusal->find(lqtool::FormatFloat("%.1f", c.litres) + " л в баке"), std::string::npos) << *refusal;
            EXPECT_NE(refusal->find("Устройство 0, строка 1"), std::string::npos) << *refusal;
            continue;
        }
        ASSERT_EQ(refusal, std::nullopt);
        EXPECT_EQ(h.blocks.settings.SlotTableLength(0), 2);
        EXPECT_EQ(h.blocks.data.EntryFraction(0), *c.fraction);
    }
}

TEST(HubData, EncodedBlocksDecodeToTheSamePageAndTables)
{
    Hub h;
    HubSlotPage& s = h.fuelSensor(1, 20, Bits14, "250.5");
    s.group = 3;
    s.timeout = 7;
    s.name = "Бак левый";
    // Slot 2 is type 4 on the page; encoding writes slot_type::Other for it.
    h.page.slots[2] = {4, 30, Bits16, 0, 2, "0.0", "", "tag"};
    h.page.hubName = "Хаб";
    h.page.hubActive = true;
    h.page.tempAvg = true;
    (*h.tables)[1][0] = {100, 10.0f};
    (*h.tables)[1][1] = {16383, 250.5f};
    h.blocks.settings.setSlotFlags(1, 0xF0);  // bits 4-7 are not the page's
    ASSERT_EQ(h.encode(), std::nullopt);
    EXPECT_EQ(h.blocks.settings.SlotType(2), slot_type::Other);
    // The flags keep 0xF0 from the block and take resolution code 3 (14 bits) in bits 0-1 and
    // group 3 in bits 2-3.
    EXPECT_EQ(h.blocks.settings.SlotFlags(1), 0xF0 | 3 | 3 << 2);
    // hubActive on the page becomes active 1 in the blocks.
    EXPECT_EQ(h.blocks.active, 1u);

    HubPage page;
    auto tables = std::make_unique<HubTables>();
    ASSERT_EQ(h.decode(page, *tables), std::nullopt);
    // Block version 0x0100 reads as "1.00".
    EXPECT_EQ(page.version, "1.00");
    EXPECT_TRUE(page.hubActive);
    EXPECT_TRUE(page.tempAvg);
    EXPECT_EQ(page.hubName, "Хаб");
    EXPECT_EQ(page.slots[1].type, 1);
    EXPECT_EQ(page.slots[1].address, 20);
    EXPECT_EQ(page.slots[1].bits, Bits14);
    EXPECT_EQ(page.slots[1].group, 3);
    EXPECT_EQ(page.slots[1].timeout, 7);
    EXPECT_EQ(page.slots[1].volume, "250.5");
    EXPECT_EQ(page.slots[1].tableLength, "2");
    EXPECT_EQ(page.slots[1].name, "Бак левый");
    // Type 255 shows as "other" and is stored as 4 until the next encode writes 255 again.
    EXPECT_EQ(page.slots[2].type, 4);
    EXPECT_EQ(h.blocks.settings.SlotType(2), 4);
    EXPECT_EQ((*tables)[1][0].code, 100);
    // 10 of 250.5 litres passes through a 16-bit fraction and back, so only near equality holds;
    // 250.5 is the full fraction and comes back exactly.
    EXPECT_NEAR((*tables)[1][0].litres, 10.0f, 0.01f);
    EXPECT_EQ((*tables)[1][1].code, 16383);
    EXPECT_FLOAT_EQ((*tables)[1][1].litres, 250.5f);
    // Row 2 reads as code 0, so the table holds two points.
    EXPECT_EQ((*tables)[1][2].code, 0);
    // Encoding the decoded type 4 again writes slot_type::Other for slot 2.
    ASSERT_EQ(h.encode(), std::nullopt);
    EXPECT_EQ(h.blocks.settings.SlotType(2), slot_type::Other);
}

TEST(DecodeHubData, RefusesBlocksItCannotRead)
{
    // Each case spoils blocks encoded from three 12-bit points in slot 0. Resealing after the
    // change lets only the spoiled field fail.
    struct Case {
        const char* what;
        std::function<void(HubBlocks&)> spoil;
        const char* refusal;
        bool reseal = true;  // the check word made right again after the change
    };
    const char* const version = "Версия структуры HUB_DATA не поддерживается программой";
    const char* const length = "Неверная длина структуры HUB_DATA";
    const Case cases[] = {
        {"settings version 0x0200", [](HubBlocks& b) { b.settings.setVersion(0x0200); }, version},
        {"check word", [](HubBlocks& b) { b.data.bytes[20] ^= 1; }, "Неверная CRC структуры HUB_DATA", false},
        {"table version 0x0200", [](HubBlocks& b) { b.data.setVersion(0x0200); }, version},
        {"length 4001", [](HubBlocks& b) { b.data.setLength(4001); }, length},
        {"offset below 160", [](HubBlocks& b) { b.settings.setSlotTableOffset(0, 156); }, length},
        {"offset off the entries", [](HubBlocks& b) { b.settings.setSlotTableOffset(0, 162); }, length},
        {"table length 961", [](HubBlocks& b) { b.settings.setSlotTableLength(0, 961); }, length},
        {"entries past the length", [](HubBlocks& b) { b.settings.setSlotTableLength(0, 4); }, length},
        {"entries past the 960th",
         [](HubBlocks& b) {
             // Three entries from index 958 reach index 960, one past the 960 allowed. Length 4000
             // is set because 4001 is refused on its own.
             b.settings.setSlotTableOffset(0, 160 + 4 * 958);
             b.data.setLength(4000);
         },
         length},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hub h;
        h.fuelSensor(0, 2, Bits12);
        h.points(0, 3);
        // Three points make data length 160 + 3 × 4 = 172, so the four entries of the "entries
        // past the length" case would need 176.
        ASSERT_EQ(h.encode(), std::nullopt);
        c.spoil(h.blocks);
        if (c.reseal)
            h.blocks.data.seal();
        HubPage page;
        auto tables = std::make_unique<HubTables>();
        EXPECT_EQ(h.decode(page, *tables), std::optional<std::string>(c.refusal));
    }

    // A table length of 0 reads nothing, whatever its offset says.
    Hub h;
    // This Hub is never encoded. Only the versions, a header-only length of 160 and the check word
    // are set, and every slot offset stays 0, below 160.
    h.blocks.settings.setVersion(0x0100);
    h.blocks.data.setLength(160);
    h.blocks.data.setVersion(0x0100);
    h.blocks.data.seal();
    HubPage page;
    auto tables = std::make_unique<HubTables>();
    EXPECT_EQ(h.decode(page, *tables), std::nullopt);
}

TEST(HubBlocks, GroupsRoundingAndResolutions)
{
    // Group sits in bits 2-3 of a slot's flags and resolution in bits 0-1, so slot 4 is group 2
    // with resolution code 1.
    HubSettings s;
    s.setSlotFlags(1, 2 << 2);
    s.setSlotFlags(4, 2 << 2 | 1);
    s.setSlotFlags(6, 1 << 2);
    const GroupMembers two = CountGroupMembers(s, 2);
    EXPECT_EQ(two.count, 2);
    // Members come in slot order, 1 then 4; slot 6 is in group 1.
    EXPECT_EQ(two.slots[0], 1);
    EXPECT_EQ(two.slots[1], 4);
    // Group 0 counts no members, though slots 0, 2, 3, 5 and 7 all have flags 0.
    EXPECT_EQ(CountGroupMembers(s, 0).count, 0);

    const std::pair<float, float> rounding[] = {{32767.5f, 32768}, {2.49f, 2}, {0.0f, 0}, {65534.5f, 65535}};
    // Below a half rounds down and a half rounds up: 2.49 becomes 2 and 65534.5 becomes 65535.
    for (const auto& [x, rounded] : rounding)
        EXPECT_EQ(RoundHalfUp(x), rounded) << x;

    // Resolution codes 0, 1, 2, 3 are 10, 12, 16, 14 bits: items 0, 1, 3, 2.
    const int items[] = {0, 1, 3, 2};
    const uint32_t maxCodes[] = {1023, 4095, 65535, 16383};
    for (uint8_t code = 0; code < 4; ++code) {
        // ItemResolution inverts ResolutionItem, and the maximum code follows the bit count: code
        // 3 is 14 bits, so 16383.
        EXPECT_EQ(ResolutionItem(code), items[code]);
        EXPECT_EQ(ItemResolution(items[code]), code);
        EXPECT_EQ(ResolutionMaxCode(code), maxCodes[code]);
    }
}
