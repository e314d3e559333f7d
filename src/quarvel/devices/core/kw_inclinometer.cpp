/*
 * Turns KW inclinometer angles into text and moves angles and azimuth between the sensor link and
 * the session. A read counts as answered only when the link is connected and its read flag is set.
 */
#include "src/quarvel/devices/core/kw_inclinometer.h"

#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/link/handler_command.h"

#include <QLocale>

namespace quarvel {

namespace {

constexpr double kStepsPerDegree = 256;

bool replied(THandlerCommand1& link) { return link.Conected() && link.ErrorRead; }

}  // namespace

QString angleText(int16_t angle, const QLocale& locale) { return locale.toString(angle / kStepsPerDegree, 'f', 1); }

bool readInclinometerAngles(SensorSession& session)
{
    THandlerCommand1& link = session.handlerCommand1();
    const THandlerCommand1::InclinometerAngles angles = link.GetInclinometrAngles();
    if (!replied(link))
        return false;
    // Both axes are stored together, and only after a reply.
    session.state().AngleX = angles.x;
    session.state().AngleY = angles.y;
    return true;
}

std::optional<float> readAzimuth(SensorSession& session)
{
    THandlerCommand1& link = session.handlerCommand1();
    const float azimuth = link.GetAzimuth();
    if (!replied(link))
        return std::nullopt;
    return azimuth;
}

int writeAzimuth(SensorSession& session, float degrees)
{
    THandlerCommand1& link = session.handlerCommand1();
    link.SetAzimuth(degrees);
    // A set ErrorWrite means the write was acknowledged, so it picks the saved message.
    return link.ErrorWrite ? caption::kParametersSaved : caption::kReadWriteError;
}

}  // namespace quarvel
