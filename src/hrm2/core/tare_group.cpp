/*
 * Maps the group editors' texts to language-file keys and works out one pour into a group of
 * joined tanks. PourIntoGroup checks, in order, the sensors' codes, the sensitivity, the portion
 * and whether any sensor rose. The first failing check comes back as a refusal key. Otherwise each
 * rise is weighted on the 16-bit scale, SplitPortion divides the portion by those weights, and
 * each sensor that rose gets a point.
 */
#include "src/hrm2/core/tare_group.h"

#include "src/hrm2/core/hub_blocks.h"

#include "src/lqtool/shared/tare_grid.h"
#include "src/lqtool/shared/text_format.h"

#include <algorithm>

namespace hrm2 {

std::vector<lqtool::LngText> TareGroupTexts::fields(const std::string& captionKey)
{
    return {
        {"msg_wrong_code_value_channel1", &msg_wrong_code_value_channel[0]},
        {"msg_wrong_code_value_channel2", &msg_wrong_code_value_channel[1]},
        {"msg_wrong_code_value_channel2", &msg_wrong_code_value_channel[2]},
        {"msg_fill_tanks_proposition", &msg_fill_tanks_proposition},
        {"msg_zero_set_only_with_empty_tables", &msg_zero_set_only_with_empty_tables},
        {"msg_drain_unaccesible", &msg_drain_unaccesible},
        {"msg_wrong_code_value_device_row", &msg_wrong_code_value_device_row},
        {"msg_zero_point_device_row", &msg_zero_point_device_row},
        {"str_tare_device", &str_tare_device},
        {captionKey, &caption},
    };
}

size_t LargestRise(std::span<const float> weights)
{
    size_t largest = 0;
    // With >=, an equal weight moves the choice to the later sensor: the weights {3, 5, 5} give 2.
    for (size_t k = 1; k < weights.size(); ++k)
        if (weights[k] >= weights[largest])
            largest = k;
    return largest;
}

std::vector<float> SplitPortion(std::span<const float> weights, float portion)
{
    float sum = 0;
    for (const float w : weights)
        sum += w;
    std::vector<float> shares;
    for (const float w : weights) {
        // For the weights {1, 2} and a portion of 10, the parts are 3.333 and 6.667, the tenths 33
        // and 67, and the shares 3.3 and 6.7.
        const float part = w * portion / sum;
        const float tenths = RoundHalfUp(part * 10.0f);
        // tenths * 0.1 is computed as a double and narrowed back to float.
        shares.push_back(static_cast<float>(tenths * 0.1));
    }
    const size_t rest = LargestRise(weights);
    float remainder = portion;
    for (size_t k = 0; k < shares.size(); ++k)
        if (k != rest)
            remainder -= shares[k];
    // The remainder takes up the rounding. For the weights {1, 1, 1} and 10 L, sensors 0 and 1 get
    // 3.3, and sensor 2 wins the tie and gets 10 - 6.6 = 3.4.
    shares[rest] = remainder;
    return shares;
}

namespace {

// The factor that brings a rise of the resolution onto the 16-bit scale.
float scaleOf(int dev_bits)
{
    // Codes outside 0 to 3 get factor 1, the same as the 16-bit treatment in ShowLevelOf.
    return dev_bits >= 0 && dev_bits <= 3 ? static_cast<float>(1 << ResolutionShift(static_cast<uint8_t>(dev_bits))) : 1.0f;
}

}  // namespace

GroupPour PourIntoGroup(std::span<const GroupSensor> sensors, const std::string& sensitivity,
                        const std::string& portion)
{
    std::vector<long long> codes;
    for (size_t k = 0; k < sensors.size(); ++k) {
        const std::optional<long long> code = lqtool::ParseWhole(sensors[k].level);
        // The first sensor whose level is not a whole number stops the pour; its index from 0 goes
        // back in `sensor`.
        if (!code)
            return {group_msg::kWrongCodeValueChannel, k, {}};
        codes.push_back(*code);
    }
    const std::optional<long long> s = lqtool::ParseWhole(sensitivity);
    // The sensitivity has to be a whole number above 0, since it is the smallest rise that counts.
    if (!s || *s <= 0)
        return {lqtool::tare_msg::kAccuracyValueWrong, 0, {}};
    const std::optional<float> p = lqtool::ParseFloat(portion);
    if (!p)
        return {lqtool::tare_msg::kFuelPortionWrong, 0, {}};
    // A negative portion gets the drain refusal before the size check. A portion from 0 up to but
    // not including 1 is refused as too small.
    if (*p < 0)
        return {group_msg::kDrainUnaccesible, 0, {}};
    if (*p < 1)
        return {lqtool::tare_msg::kFuelPortionTooSmall, 0, {}};

    std::vector<bool> rose;
    std::vector<float> weights;
    for (size_t k = 0; k < sensors.size(); ++k) {
        // A last code that is empty or unreadable counts as 0, so the sensor's whole current code
        // is its rise.
        const long long last = lqtool::ParseWhole(sensors[k].lastCode).value_or(0);
        const long long rise = std::max(codes[k] - last, 0LL);
        rose.push_back(rise >= *s);
        // A rise below the sensitivity gets weight 0, so that sensor takes no share and gets no
        // point.
        weights.push_back(rose.back() ? static_cast<float>(rise) * scaleOf(sensors[k].dev_bits) : 0.0f);
    }
    // Refused when no sensor rose; this also means SplitPortion never gets weights that are all 0.
    if (std::find(rose.begin(), rose.end(), true) == rose.end())
        return {lqtool::tare_msg::kCodeChangeLessThanAccuracy, 0, {}};

    const std::vector<float> shares = SplitPortion(weights, *p);
    GroupPour pour;
    for (size_t k = 0; k < sensors.size(); ++k) {
        if (!rose[k])
            continue;
        // The new point continues from the grid's last litres, or from 0 when that row is empty or
        // unreadable.
        const float lastLitres = lqtool::ParseFloat(sensors[k].lastLitres).value_or(0);
        pour.points.push_back({k, lastLitres + shares[k], codes[k]});
    }
    return pour;
}

}  // namespace hrm2
