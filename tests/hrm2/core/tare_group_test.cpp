/*
 * Checks how a poured fuel portion is shared across the sensors of a tare group and turned into
 * grid points. It also covers which inputs make a pour refuse, and which sensor the refusal names.
 * Finally, it checks where the group dialog's texts come from in a language file. Shares follow
 * each sensor's code rise scaled to 16 bits and are rounded to one decimal, with the largest riser
 * taking whatever rounding leaves.
 */
#include "src/hrm2/core/tare_group.h"

#include "src/lqtool/shared/tare_grid.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace hrm2;

TEST(TareGroup, SplitsAPortionByWeightAndLosesNoLitres)
{
    struct Case {
        std::vector<float> weights;
        float portion;
        std::vector<float> shares;
    };
    // Worked case: 640 of 1640 of 10 litres is 3.90, which rounds to 3.9, and the larger riser
    // gets 10 - 3.9 = 6.1, so the shares still add up to the portion.
    const Case cases[] = {
        // 10 bit risen by 10 (640) beside 16 bit risen by 1000: sensor 1 rounded, sensor 2 the rest.
        {{640, 1000}, 10, {3.9f, 6.1f}},
        {{0, 1000}, 10, {0, 10}},
        {{1000, 0}, 10, {10, 0}},
        // Equal weights: the later sensor takes the remainder.
        {{5, 5, 5}, 10, {3.3f, 3.3f, 3.4f}},
        // Sensor 3 below the sensitivity: sensors 1 and 2 tie for the largest, sensor 2 takes the rest.
        {{100, 100, 0}, 1.05f, {0.5f, 0.55f, 0}},
        {{100, 0, 100}, 1.05f, {0.5f, 0, 0.55f}},
        {{300, 100, 0}, 2, {1.5f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        const std::vector<float> shares = SplitPortion(c.weights, c.portion);
        ASSERT_EQ(shares.size(), c.shares.size());
        for (size_t k = 0; k < shares.size(); ++k)
            EXPECT_FLOAT_EQ(shares[k], c.shares[k]) << "case " << &c - cases << ", sensor " << k + 1;
        EXPECT_FLOAT_EQ(std::accumulate(shares.begin(), shares.end(), 0.0f), c.portion) << "case " << &c - cases;
    }
    // A tie for the largest rise goes to the later index.
    const float tie[] = {7, 7, 3};
    EXPECT_EQ(LargestRise(tie), 1u);
}

TEST(TareGroup, PourAddsAPointForEachRisenSensor)
{
    // Sensor 1 (10 bit) rose by 10, sensor 2 (16 bit) by 1000, sensor 3 (12 bit) fell.
    const std::vector<GroupSensor> sensors = {
        {"110", "20.0", "100", 0}, {"3000", "20.0", "2000", 2}, {"50", "", "", 1}};
    // Each sensor gives the code read now, the grid's last litres and last code, then its
    // resolution bits; only the first two sensors take part in this pour.
    const GroupPour pour = PourIntoGroup(std::span(sensors).first(2), "5", "10");
    ASSERT_TRUE(pour.refusal.empty());
    ASSERT_EQ(pour.points.size(), 2u);
    EXPECT_EQ(pour.points[0].sensor, 0u);
    // 20.0 litres already in the grid plus a 3.9 share; the point keeps the code read now.
    EXPECT_FLOAT_EQ(pour.points[0].litres, 23.9f);
    EXPECT_EQ(pour.points[0].code, 110);
    EXPECT_FLOAT_EQ(pour.points[1].litres, 26.1f);
    EXPECT_EQ(pour.points[1].code, 3000);

    // An empty grid starts from 0 litres and code 0; a fall counts as no rise.
    const std::vector<GroupSensor> fallen = {{"90", "20.0", "100", 0}, {"50", "", "", 1}};
    // Sensor 1 fell from 100 to 90, so sensor 2 takes the whole 10 litres, starting from 0 because
    // its grid is empty.
    const GroupPour second = PourIntoGroup(fallen, "5", "10");
    ASSERT_EQ(second.points.size(), 1u);
    EXPECT_EQ(second.points[0].sensor, 1u);
    EXPECT_FLOAT_EQ(second.points[0].litres, 10.0f);
}

TEST(TareGroup, PourRefusals)
{
    struct Case {
        std::vector<GroupSensor> sensors;
        std::string sensitivity, portion;
        std::string_view refusal;
        size_t sensor;
    };
    const GroupSensor risen {"500", "", "", 2};
    // A missing or unreadable code names its own sensor, and every other refusal reports sensor 0;
    // a rise of 4 under a sensitivity of 5 is refused.
    const Case cases[] = {
        {{risen, {"x", "", "", 2}, risen}, "1", "10", group_msg::kWrongCodeValueChannel, 1},
        {{{"", "", "", 2}, risen}, "1", "10", group_msg::kWrongCodeValueChannel, 0},
        {{risen, risen}, "0", "10", lqtool::tare_msg::kAccuracyValueWrong, 0},
        {{risen, risen}, "1.5", "10", lqtool::tare_msg::kAccuracyValueWrong, 0},
        {{risen, risen}, "1", "ten", lqtool::tare_msg::kFuelPortionWrong, 0},
        {{risen, risen}, "1", "-1", group_msg::kDrainUnaccesible, 0},
        {{risen, risen}, "1", "-0.5", group_msg::kDrainUnaccesible, 0},
        {{risen, risen}, "1", "0.5", lqtool::tare_msg::kFuelPortionTooSmall, 0},
        {{{"504", "", "500", 2}, {"0", "", "", 2}}, "5", "10", lqtool::tare_msg::kCodeChangeLessThanAccuracy, 0},
    };
    for (const Case& c : cases) {
        const GroupPour pour = PourIntoGroup(c.sensors, c.sensitivity, c.portion);
        EXPECT_EQ(pour.refusal, c.refusal) << "case " << &c - cases;
        EXPECT_EQ(pour.sensor, c.sensor) << "case " << &c - cases;
        EXPECT_TRUE(pour.points.empty());
    }
}

TEST(TareGroup, SensorThreesTextIsReadUnderSensorTwosKey)
{
    testsupport::TempDir dir;
    const std::string path = dir.file("HRM2_Install.lng");
    // Only sensor two's key is present, yet it fills both the second and the third text; the first
    // keeps its built-in text, and a fresh object shows the third has a built-in text of its own.
    testsupport::writeFile(path, "[LANG]\nSELECTED=English\n[English]\nmsg_wrong_code_value_channel2=Bad code 2\n"
                                 "Form_Tare3=Three tanks\n");
    TareGroupTexts texts;
    lqtool::ReadLngTexts(lqtool::LngFile(path), texts.fields("Form_Tare3"));
    EXPECT_EQ(texts.msg_wrong_code_value_channel[0], "Неверное значение кода канала 1");
    EXPECT_EQ(texts.msg_wrong_code_value_channel[1], "Bad code 2");
    EXPECT_EQ(texts.msg_wrong_code_value_channel[2], "Bad code 2");
    EXPECT_EQ(texts.caption, "Three tanks");
    EXPECT_EQ(TareGroupTexts().msg_wrong_code_value_channel[2], "Неверное значение кода канала 3");
}
