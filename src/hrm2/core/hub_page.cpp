/*
 * Converts between the hub's byte blocks and the page plus per-slot tables that the editors use.
 * DecodeHubData first checks the blocks, then fills the page and turns each slot's entries into
 * points, shifting codes down to the slot's resolution and turning fractions into litres.
 * EncodeHubData works on a copy: it writes the page fields and names into the copy, packs every
 * slot's table one after another from offset 160, sets the length and version, seals, and only
 * then replaces the caller's blocks. Names pass between UTF-8 and the CP1251 field bytes through
 * the platform codec.
 */
#include "src/hrm2/core/hub_page.h"

#include "platform/text_codec.h"
#include "src/lqtool/shared/tare_table.h"
#include "src/lqtool/shared/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hrm2 {

using lqtool::FormatText;

namespace {

constexpr char kLineBreak = '\n';

std::string readName(const uint8_t* field)
{
    const auto* text = reinterpret_cast<const char*>(field);
    // At most 16 bytes are read, stopping at the first NUL, so a name filling all 16 bytes still
    // reads.
    return platform::cp1251ToUtf8(std::string_view(text, strnlen(text, HubData::kNameSize)));
}

void writeName(uint8_t* field, const std::string& name)
{
    std::string ansi = platform::utf8ToCp1251(name);
    // The name is cut to 15 bytes so at least one NUL always ends it; the field is zeroed first so
    // no bytes of a longer old name remain.
    ansi.resize(std::min(ansi.size(), HubData::kNameSize - 1));
    std::fill_n(field, HubData::kNameSize, 0);
    std::copy(ansi.begin(), ansi.end(), field);
}

// Whether every slot's table lies within the first 960 entries and within the length.
bool entriesFit(const HubBlocks& b)
{
    for (size_t i = 0; i < kSlots; ++i) {
        const size_t length = b.settings.SlotTableLength(i);
        if (length > kTablePoints)
            return false;
        if (length == 0)
            continue;  // no entry is read, whatever the offset says
        const size_t offset = b.settings.SlotTableOffset(i);
        // An offset must be at or past 160 and a whole number of 4-byte entries past it.
        if (offset < HubData::kEntriesStart || (offset - HubData::kEntriesStart) % 4 != 0)
            return false;
        // end is counted in entries: an offset of 200 with a length of 10 gives (200 - 160) / 4 +
        // 10 = 20, which needs 20 <= 960 and 160 + 80 = 240 <= Length().
        const size_t end = (offset - HubData::kEntriesStart) / 4 + length;
        if (end > kTablePoints || HubData::kEntriesStart + 4 * end > b.data.Length())
            return false;
    }
    return true;
}

// The fraction of the volume the hub keeps a point's litres as: rounded half up, in floats.
uint16_t entryFraction(float litres, float volume)
{
    // With 50 litres in a 200-litre tank, 50 * 65535 / 200 = 16383.75, which rounds to 16384; the
    // clamp keeps the result within 16 bits.
    return static_cast<uint16_t>(std::min(RoundHalfUp(litres * 65535.0f / volume), 65535.0f));
}

std::string litresKeptAsZero(const Hrm2Texts& texts, float litres, float volume, int slot, int row)
{
    // The lowest litre value that is not kept as zero comes from lqtool's helper, given the volume
    // and this rounding, and is shown with one decimal.
    const double least = lqtool::leastLitresAtCodeZero(volume, entryFraction);
    return FormatText(texts.msg_liters_stored_as_zero,
                      {lqtool::FormatFloat("%.1f", litres), lqtool::FormatFloat("%.1f", volume),
                       lqtool::FormatFloat("%.1f", least), kLineBreak, slot, row});
}

}  // namespace

std::optional<std::string> DecodeHubData(HubBlocks& b, const Hrm2Texts& texts, HubPage& page, HubTables& tables)
{
    // The checks run in this order and the first failure wins; the length is checked before the
    // sum so the sum never reads past 4,000 bytes.
    if (b.settings.Version() > kVersionMax)
        return texts.msg_hub_data_version_wrong;
    if (b.data.Length() > HubData::kMaxLength)
        return texts.msg_hub_data_len_wrong;
    // seal sets the check word so that this sum is 0 for a block written by EncodeHubData.
    if (lqtool::WordSum(b.data.bytes, b.data.Length() / 2) != 0)
        return texts.msg_hub_data_crc_wrong;
    if (b.data.Version() > kVersionMax)
        return texts.msg_hub_data_version_wrong;
    if (!entriesFit(b))
        return texts.msg_hub_data_len_wrong;

    page.version = lqtool::HubVersionText(b.settings.Version());
    page.hubActive = b.active != 0;
    page.tempAvg = (b.settings.Flags() & HubSettings::kFlagTempAverage) != 0;
    page.hubName = readName(b.data.name(0));
    for (size_t i = 0; i < kSlots; ++i) {
        // The blocks themselves are changed here, so a stored type of 7 reads as 4 and is written
        // back as 255 by EncodeHubData.
        if (b.settings.SlotType(i) > slot_type::Temperature)
            b.settings.setSlotType(i, 4);
        HubSlotPage& s = page.slots[i];
        s.type = b.settings.SlotType(i);
        s.address = b.settings.SlotAddress(i);
        s.bits = ResolutionItem(b.settings.SlotResolution(i));
        s.group = b.settings.SlotGroup(i);
        s.timeout = b.settings.SlotTimeout(i);
        s.volume = lqtool::FormatFloat("%.1f", b.settings.SlotVolume(i));
        s.tableLength = std::to_string(b.settings.SlotTableLength(i));
        s.name = readName(b.data.name(1 + i));
    }

    for (size_t i = 0; i < kSlots; ++i) {
        // The table is cleared first so that the points past the slot's length are empty.
        tables[i].fill({});
        // With an offset of 200, the slot's first entry is entry 10; for a length of 0 the loop
        // below does not run.
        const size_t first = (b.settings.SlotTableOffset(i) - HubData::kEntriesStart) / 4;
        const int shift = ResolutionShift(b.settings.SlotResolution(i));
        const long double volume = b.settings.SlotVolume(i);
        for (size_t k = 0; k < b.settings.SlotTableLength(i); ++k) {
            const size_t e = first + k;
            // The fraction is scaled in long double: fraction 16384 in a 200-litre tank gives
            // about 50.0003 litres.
            tables[i][k] = {static_cast<uint16_t>(b.data.EntryCode(e) >> shift),
                            static_cast<float>(b.data.EntryFraction(e) * volume / 65535)};
        }
    }
    return std::nullopt;
}

std::optional<std::string> EncodeHubData(const HubPage& page, const HubTables& tables, uint8_t hubAddress,
                                         const Hrm2Texts& texts, HubBlocks& blocks)
{
    // Every change goes into this copy, so a refusal leaves the caller's blocks untouched.
    HubBlocks b = blocks;
    HubSettings& s = b.settings;
    b.active = page.hubActive ? 1 : 0;
    s.setVersion(kBlockVersion);
    // Only the temperature-average bit is set or cleared; the other flag bits keep their value.
    s.setFlags(static_cast<uint8_t>(page.tempAvg ? s.Flags() | HubSettings::kFlagTempAverage
                                                 : s.Flags() & ~HubSettings::kFlagTempAverage));

    for (size_t i = 0; i < kSlots; ++i) {
        const HubSlotPage& p = page.slots[i];
        s.setSlotType(i, p.type > slot_type::Temperature ? slot_type::Other : static_cast<uint8_t>(p.type));
        s.setSlotAddress(i, static_cast<uint8_t>(p.address));
    }
    // No slot in use may share the hub's own address; the message names the slot counted from 1.
    for (size_t i = 0; i < kSlots; ++i)
        if (s.SlotType(i) != slot_type::None && s.SlotAddress(i) == hubAddress)
            return FormatText(texts.msg_wrong_device_addr, {static_cast<int>(i + 1)});
    for (size_t i = 0; i < kSlots; ++i) {
        const HubSlotPage& p = page.slots[i];
        // The upper four bits keep their value; bits 0-1 take the resolution code and bits 2-3 the
        // group.
        s.setSlotFlags(i, static_cast<uint8_t>((s.SlotFlags(i) & 0xF0) | ItemResolution(p.bits) | ((p.group & 3) << 2)));
    }
    // The group settings are refused when CountGroupMembers reports more than three members for
    // any slot's group.
    for (size_t i = 0; i < kSlots; ++i)
        if (CountGroupMembers(s, s.SlotGroup(i)).count > 3)
            return texts.msg_max_devices_in_group;
    for (size_t i = 0; i < kSlots; ++i)
        s.setSlotTimeout(i, static_cast<uint8_t>(page.slots[i].timeout));
    for (size_t i = 0; i < kSlots; ++i) {
        const std::optional<float> volume = lqtool::ParseFloat(page.slots[i].volume);
        // A volume of 0 passes here; it is refused below only for a slot that has non-empty
        // points.
        if (!volume || *volume < 0)
            return FormatText(texts.msg_wrong_tank_volume_dev[i], {kLineBreak});
        s.setSlotVolume(i, *volume);
    }
    writeName(b.data.name(0), page.hubName);
    for (size_t i = 0; i < kSlots; ++i)
        writeName(b.data.name(1 + i), page.slots[i].name);

    // j counts the entries written for all slots together, so slot i's table starts at 160 + 4 *
    // j.
    size_t j = 0;
    for (size_t i = 0; i < kSlots; ++i) {
        s.setSlotTableOffset(i, static_cast<uint16_t>(HubData::kEntriesStart + 4 * j));
        const uint8_t resolution = s.SlotResolution(i);
        const float volume = s.SlotVolume(i);
        const int slot = static_cast<int>(i);
        const size_t shown = lqtool::shownPoints(tables[i]);
        size_t k = 0;
        for (; k < kTablePoints; ++k) {
            const TarePoint& p = tables[i][k];
            const int row = static_cast<int>(k + 1);
            uint16_t fraction = 0;  // an empty point's, in a tank of any volume (0 included)
            if (!p.isEmpty()) {
                // All 960 shared entries are already taken by this slot and the slots before it.
                if (j == kTablePoints)
                    return FormatText(texts.msg_tare_table_too_big, {static_cast<int>(kTablePoints)});
                if (p.code > ResolutionMaxCode(resolution))
                    return FormatText(texts.msg_code_too_big, {kLineBreak, slot, row});
                if (volume == 0)
                    return FormatText(texts.msg_tank_volume_undefinded, {kLineBreak, slot});
                if (p.litres < 0)
                    return FormatText(texts.msg_liters_negative, {kLineBreak, slot, row});
                // Written as a negation so that a NaN litre value is refused as well.
                if (!(p.litres <= volume))
                    return FormatText(texts.msg_liters_bigger_than_tank, {kLineBreak, slot, row});
                fraction = entryFraction(p.litres, volume);
            }
            if (lqtool::endsTable(p.code, fraction)) {
                // The hub would keep fewer points than the page shows.
                if (k < shown)
                    return p.isEmpty() ? FormatText(texts.msg_zero_point_in_table, {kLineBreak, slot, row})
                                       : litresKeptAsZero(texts, p.litres, volume, slot, row);
                break;
            }
            // The code is scaled back up to 16 bits, the form DecodeHubData shifts down.
            b.data.setEntry(j++, static_cast<uint16_t>(p.code << ResolutionShift(resolution)), fraction);
        }
        // The length is the number of points written for this slot before its table ended.
        s.setSlotTableLength(i, static_cast<uint16_t>(k));
    }
    // For example, 100 entries in all give a length of 160 + 400 = 560.
    b.data.setLength(static_cast<uint16_t>(HubData::kEntriesStart + 4 * j));
    b.data.setVersion(kBlockVersion);
    // The seal comes after setLength because the check word covers the first Length() / 2 words.
    b.data.seal();
    blocks = b;
    return std::nullopt;
}

}  // namespace hrm2
