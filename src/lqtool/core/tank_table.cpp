/*
 * Checks, decodes and builds the device's tank-table structure. CheckHubData accepts a read
 * structure only with major version 2, a length that covers its points and a word sum of zero.
 * DecodeTarePoints turns each stored fraction of the tank volume into litres for the page.
 * BuildHubData goes the other way, starting from the record's current structure, and replaces it
 * only when every check passes.
 */
#include "src/lqtool/core/tank_table.h"

#include "src/lqtool/shared/text_format.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace lqtool {

namespace {

constexpr uint16_t kMlPerBitItems[] = {1, 10, 100, 1000, 10000};

}  // namespace

HubDataCheck CheckHubData(const sensor::HubDataV2& hub)
{
    // The major version is the high byte: 0x0201 is major 2.
    if ((hub.Version() >> 8) != 2)
        return HubDataCheck::VersionWrong;
    if (!hub.lengthCoversPoints())
        return HubDataCheck::LengthWrong;
    if (WordSum(hub.bytes, hub.Length() / 2) != 0)
        return HubDataCheck::CrcWrong;
    return HubDataCheck::Ok;
}

int MlPerBitIndex(uint16_t mlPerBit)
{
    // 0 has no index; otherwise the index is floor(log10): 100 gives 2, and 50 gives 1.
    if (mlPerBit == 0)
        return -1;
    return static_cast<int>(std::floor(std::log10(static_cast<double>(mlPerBit))));
}

void DecodeTarePoints(const sensor::HubDataV2& hub, TarePoints& points)
{
    points.fill({});
    const double volume = hub.TankVolume();
    // Points past the page's size are dropped, and those past the count stay empty from the fill.
    const size_t count = std::min<size_t>(hub.PointCount(), points.size());
    for (size_t i = 0; i < count; ++i)
        points[i] = {hub.LevelCode(i), static_cast<float>(hub.VolumeFraction(i) * volume / 65535.0)};
}

uint16_t HubVolumeFraction(float litres, float volume)
{
    // Rounds to the nearest step: 50 l of 200 l is 16383.75 + 0.5, stored as 16384.
    return static_cast<uint16_t>(static_cast<double>(litres) * 65535.0 / volume + 0.5);
}

TankBuildResult BuildHubData(const TankPageInput& page, const TarePoints& points, DeviceRecord& record)
{
    // Cleared first, so any early return leaves the record marked as holding no structure to
    // write.
    record.hubDataValid = 0;
    record.hubActive = page.hubActive ? 1 : 0;
    const std::optional<float> volume = ParseFloat(page.volumeText);
    if (!volume || *volume < 0)
        return {TankBuildResult::VolumeWrong};

    // Edits a copy, so a failed build leaves record.hubData as it was.
    sensor::HubDataV2 hub = record.hubData;
    hub.setTankVolume(*volume);
    const uint8_t flags = hub.Flags();
    hub.setFlags(static_cast<uint8_t>(page.absoluteOutput ? flags | sensor::HubDataV2::kFlagLitresOutput
                                                          : flags & ~sensor::HubDataV2::kFlagLitresOutput));
    const bool item = page.mlPerBitIndex >= 0 && page.mlPerBitIndex < static_cast<int>(std::size(kMlPerBitItems));
    // An index outside the five items stores 0 ml per bit.
    hub.setMlPerBit(item ? kMlPerBitItems[page.mlPerBitIndex] : 0);

    const size_t shown = shownPoints(points);
    size_t count = kTarePoints;
    for (size_t i = 0; i < kTarePoints; ++i) {
        const TarePoint& p = points[i];
        const int row = static_cast<int>(i + 1);
        uint16_t fraction = 0;  // an empty point's, in a tank of any volume (0 included)
        if (!p.isEmpty()) {
            if (*volume == 0)
                return {TankBuildResult::VolumeUndefined};
            if (p.litres < 0)
                return {TankBuildResult::LitresNegative, row};
            // NaN and infinite litres are rejected along with values over the volume.
            if (!std::isfinite(p.litres) || p.litres > *volume)
                return {TankBuildResult::LitresWrong, row};
            fraction = HubVolumeFraction(p.litres, *volume);
        }
        // An end marker among the shown points is an error: an empty point is reported as a zero
        // point inside the table, and a non-empty one as litres that rounded to fraction 0 (0.001
        // l in a 1000 l tank gives 0.0655 + 0.5, stored as 0), with the volume passed for the
        // message.
        if (endsTable(p.code, fraction)) {
            // The device would hold fewer points than the page shows.
            if (i < shown)
                return {p.isEmpty() ? TankBuildResult::ZeroPointInside : TankBuildResult::LitresKeptAsZero, row,
                        *volume};
            // Past the shown points, the first end marker sets the count, and no point after it is
            // written.
            count = i;
            break;
        }
        hub.setPoint(i, p.code, fraction);
    }
    // The device would turn its output over to a table without points.
    if (count == 0 && page.hubActive)
        return {TankBuildResult::EmptyWhileActive};
    hub.setPointCount(static_cast<uint16_t>(count));
    // Length and seal are set last, after every point, and only then does the record take the
    // structure and become valid.
    hub.setLength(sensor::HubDataV2::kSize);
    hub.seal();
    record.hubData = hub;
    record.hubDataValid = 1;
    return {};
}

}  // namespace lqtool
