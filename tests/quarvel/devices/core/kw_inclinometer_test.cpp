/*
 * Checks how raw inclinometer angles become text, and how the azimuth and angle reads and the
 * azimuth write behave on a simulated sensor, first while it answers and then once it is silent.
 */
#include "src/quarvel/devices/core/kw_inclinometer.h"

#include "src/protocols/sensor/command_family.h"
#include "src/quarvel/lang/caption_numbers.h"
#include "tests/quarvel/record/simulated_session.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace quarvel;

namespace {

TEST(KwInclinometer, AnglesShowInDegreesWithTheUsersDecimalSeparator)
{
    // The expected texts fit the raw value divided by 256, shown at one decimal: -384 gives -1.5,
    // 32767 gives 127.996 and shows as 128.0, and 13 gives about 0.05, which rounds up to 0.1.
    EXPECT_EQ(angleText(-384), "-1.5");
    EXPECT_EQ(angleText(32767), "128.0");
    EXPECT_EQ(angleText(13), "0.1");
    EXPECT_EQ(angleText(-384, QLocale(QLocale::German, QLocale::Germany)), "-1,5");
    // The interface language has no say in the numbers.
    QLocale::setDefault(QLocale(QLocale::Russian));
    EXPECT_EQ(angleText(-384), "-1.5");
    // Restores the C locale as the default so that later tests in the same run format numbers as
    // before.
    QLocale::setDefault(QLocale::c());
}

TEST(KwInclinometer, ASilentSensorLeavesTheAnglesAndTheAzimuthAsTheyWere)
{
    testsupport::SimulatedSession session;
    session.connect("LQ16", 178, 0x83);
    session.preset([](auto& s) {
        s.azimuth = 123.5f;
        s.angleX = -384;
    });
    EXPECT_EQ(readAzimuth(session), std::optional<float>(123.5f));
    EXPECT_TRUE(readInclinometerAngles(session));
    EXPECT_EQ(session.deviceState.AngleX, -384);
    EXPECT_EQ(writeAzimuth(session, 359.5f), caption::kParametersSaved);
    EXPECT_EQ(session.sensorState().azimuth, 359.5f);

    // After this fault, all three calls below fail, so it reaches the azimuth read, the angle read
    // and the azimuth write alike.
    session.fault(sim::FaultKind::Silence, -1);
    EXPECT_EQ(readAzimuth(session), std::nullopt);
    EXPECT_FALSE(readInclinometerAngles(session));
    // A failed read keeps the last held angle rather than clearing it.
    EXPECT_EQ(session.deviceState.AngleX, -384);
    EXPECT_EQ(writeAzimuth(session, 1.0f), caption::kReadWriteError);
}

}  // namespace
