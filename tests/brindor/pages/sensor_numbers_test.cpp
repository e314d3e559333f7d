#include "src/brindor/pages/coordination_page.h"
#include "src/brindor/pages/fsm_scale_page.h"

#include <gtest/gtest.h>

#include <QSpinBox>

#include <limits>

using namespace brindor;

// A number the sensor sends sets a page's box to the nearest position it holds, however far it lies
// beyond the box's range (or any int's); one that is no number sets it to its lowest.
TEST(SensorNumbers, SetABoxWithinItsRange)
{
    FsmScalePage fsm({QStringLiteral("KT")});
    CoordinationPage coordination;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float sent;
        int permittivity;  // as the box shows it, in hundredths
        int azimuth;       // in tenths of a degree
    } cases[] = {
        {2.5f, 250, 25},
        {3.8e21f, 9999, 3600},
        {-3.8e21f, 0, 0},
        {nan, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        TFsmCalcParams params;
        params.Permittivity = c.sent;
        params.ZeroLen.fill(c.sent);
        fsm.showFsmCalc(params);
        EXPECT_EQ(fsm.udOrsana->value(), c.permittivity);
        EXPECT_EQ(fsm.udZeroLen->value(), c.permittivity);
        coordination.showAzimuth(c.sent);
        EXPECT_EQ(coordination.udAzz->value(), c.azimuth);
    }
}
