/*
 * Checks the table that turns a sensor identity and type byte into a model, and a model and view
 * into one device window row. It covers the kind and caption each served identity gets, the exact
 * set of type bytes the LQ11 identity accepts, and the refused identities. It also checks that
 * kDeviceWindows is indexed by kind, that each row opens on Settings and ends on TankCalibration,
 * and the caption count of each kind. The last tests cover the KW feature gates by firmware and
 * type byte, and how the inclinometer address is moved off the sensor's.
 */
#include "src/quarvel/devices/core/window_table.h"

#include <gtest/gtest.h>

#include <set>

using namespace quarvel;

namespace {

// One case: an identity and type byte go in with the view asked for, and the expected kind and
// caption come out.
struct ChoiceCase {
    const char* identity;
    uint8_t typeByte;
    View view;
    DeviceWindowKind kind;
    const char* caption;
};

TEST(WindowChoice, EachServedIdentityAndTypeByteSelectsItsFamilysWindowForTheView)
{
    // One identity can reach both views, and LQ20, LQ25 and LQ21 all land on KM 30, whose normal
    // view is TForm12.
    const ChoiceCase cases[] = {
        {"LQ11", 1, View::Normal, DeviceWindowKind::TForm2, "KT 0800"},
        {"LQ33", 2, View::Engineering, DeviceWindowKind::TForm3, "KT 0800"},
        {"LQ13", 17, View::Normal, DeviceWindowKind::TForm4, "KT XXL"},
        {"LQ31", 146, View::Engineering, DeviceWindowKind::TForm5, "KT XXL"},
        {"LQ16", 176, View::Normal, DeviceWindowKind::TForm6, "KW"},
        {"LQ16", 183, View::Engineering, DeviceWindowKind::TForm7, "KW"},
        {"LQ20", 0, View::Engineering, DeviceWindowKind::TForm10, "KM 30"},
        {"LQ25", 7, View::Normal, DeviceWindowKind::TForm12, "KM 30"},
        {"LQ21", 3, View::Normal, DeviceWindowKind::TForm12, "KM 30"},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(std::string(c.identity) + " type " + std::to_string(c.typeByte));
        const auto model = modelForIdentity(c.identity, c.typeByte);
        // ASSERT stops a case whose identity found no model before it is dereferenced.
        ASSERT_TRUE(model);
        const DeviceWindowRow& choice = windowFor(*model, c.view);
        EXPECT_EQ(choice.kind, c.kind);
        EXPECT_STREQ(choice.caption, c.caption);
    }
}

TEST(WindowChoice, TypeBytesOutsideTheFamilysRangesAndUnknownIdentitiesSelectNothing)
{
    // All 256 type bytes are tried. The served set must be 1 and 2 plus 16k + 1 and 16k + 2 for k
    // = 1 to 9, that is 17, 18, 33, 34 up to 145, 146: twenty values.
    std::set<int> ktServed;
    for (int type = 0; type <= 255; ++type)
        if (modelForIdentity("LQ11", static_cast<uint8_t>(type)))
            ktServed.insert(type);
    std::set<int> expected {1, 2};
    for (int k = 1; k <= 9; ++k)
        expected.insert({16 * k + 1, 16 * k + 2});
    EXPECT_EQ(ktServed, expected);

    // 175 and 184 lie just outside the LQ16 bytes served above (176 to 183). The last three
    // identities are unknown, empty, or one character short.
    const std::pair<const char*, uint8_t> refused[] = {
        {"LQ16", 175}, {"LQ16", 184}, {"LQ20", 8}, {"HRM2", 0}, {"LQ99", 1}, {"", 1}, {"LQ1", 1},
    };
    for (const auto& [identity, type] : refused)
        EXPECT_FALSE(modelForIdentity(identity, type)) << identity << " type " << int(type);
}

TEST(WindowTable, RowsFollowTheKindsAndEachModelHasOneWindowPerView)
{
    // Row i must hold kind i, so a kind's numeric value indexes kDeviceWindows directly.
    for (size_t i = 0; i < kDeviceWindows.size(); ++i)
        EXPECT_EQ(static_cast<size_t>(kDeviceWindows[i].kind), i) << kDeviceWindows[i].className;
    for (const DeviceWindowRow& row : kDeviceWindows) {
        // Comparing addresses proves that windowFor finds this very row, so no two rows share a
        // model and view.
        EXPECT_EQ(&windowFor(row.model, row.view), &row) << row.className;
        ASSERT_FALSE(row.pages().empty());
        EXPECT_EQ(row.pages().front(), PageKind::Settings) << row.className;
        EXPECT_EQ(row.pages().back(), PageKind::TankCalibration) << row.className;
    }
}

TEST(WindowTable, EachClassCaptionsEveryControlOfItsPagesOnce)
{
    // Besides the count, inserting each control name into a set catches any control captioned
    // twice.
    const std::pair<DeviceWindowKind, size_t> counts[] = {
        {DeviceWindowKind::TForm2, 28}, {DeviceWindowKind::TForm3, 55}, {DeviceWindowKind::TForm4, 28},
        {DeviceWindowKind::TForm5, 42}, {DeviceWindowKind::TForm6, 27}, {DeviceWindowKind::TForm7, 53},
        {DeviceWindowKind::TForm10, 53}, {DeviceWindowKind::TForm12, 28},
    };
    for (const auto& [kind, count] : counts) {
        const auto captions = deviceWindowCaptions(kind);
        EXPECT_EQ(captions.size(), count) << deviceWindowRow(kind).className;
        std::set<std::string> names;
        for (const auto& c : captions)
            EXPECT_TRUE(names.insert(c.control).second) << deviceWindowRow(kind).className << " " << c.control;
    }
    // Spot checks of order: TForm3's first caption is entry 26, and TForm5's ninth caption belongs
    // to Button5.
    EXPECT_EQ(deviceWindowCaptions(DeviceWindowKind::TForm3).front().entry, 26);
    EXPECT_STREQ(deviceWindowCaptions(DeviceWindowKind::TForm5)[8].control, "Button5");
}

TEST(WindowTable, KwSettingsFollowTheFirmwareAndTheTypeByte)
{
    const DeviceWindowRow& kw = deviceWindowRow(DeviceWindowKind::TForm7);
    const DeviceWindowRow& kt = deviceWindowRow(DeviceWindowKind::TForm5);
    // Firmware 129 offers neither feature, 130 offers four data classes only, and 131 or higher
    // offers both; the KT row never offers the inclinometer.
    const struct {
        uint8_t firmware;
        bool fourClasses;
        bool inclinometer;
    } firmwares[] = {{129, false, false}, {130, true, false}, {131, true, true}, {0xFF, true, true}};
    for (const auto& f : firmwares) {
        EXPECT_EQ(offersFourDataClasses(kw, f.firmware), f.fourClasses) << int(f.firmware);
        EXPECT_EQ(offersInclinometer(kw, f.firmware), f.inclinometer) << int(f.firmware);
        EXPECT_FALSE(offersInclinometer(kt, f.firmware));
    }
    // Of the KW type bytes 176 to 183, only 178 and 182 offer port assignment, and TForm12 refuses
    // even 178.
    for (int type = 176; type <= 183; ++type)
        EXPECT_EQ(offersPortAssignment(kw, static_cast<uint8_t>(type)), type == 178 || type == 182) << type;
    EXPECT_FALSE(offersPortAssignment(deviceWindowRow(DeviceWindowKind::TForm12), 178));
    EXPECT_TRUE(deviceWindowRow(DeviceWindowKind::TForm6).addressClashCheck);
    EXPECT_FALSE(kw.addressClashCheck);
}

TEST(WindowTable, TheInclinometerMovesOffTheSensorsAddress)
{
    // On a clash the inclinometer moves up by one (7 gives 8, 0 gives 1), except at 255, where it
    // moves down to 254. Different addresses need no move and give nullopt.
    EXPECT_EQ(inclinometerAddressApart(255, 255), 254);
    EXPECT_EQ(inclinometerAddressApart(7, 7), 8);
    EXPECT_EQ(inclinometerAddressApart(0, 0), 1);
    EXPECT_EQ(inclinometerAddressApart(7, 8), std::nullopt);
}

}  // namespace
