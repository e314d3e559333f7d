#include "src/quarvel/devices/core/kw_inclinometer.h"

#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/link/handler_command.h"

#include <QLocale>

namespace quarvel {

namespace {

constexpr double kStepsPerDegree = 256;

bool Replied(THandlerCommand1& link) { return link.Conected() && link.ErrorRead; }

}  // namespace

QString AngleText(int16_t angle, const QLocale& locale) { return locale.toString(angle / kStepsPerDegree, 'f', 1); }

bool ReadInclinometerAngles(SensorSession& session)
{
    THandlerCommand1& link = session.HandlerCommand1();
    const THandlerCommand1::InclinometerAngles angles = link.GetInclinometrAngles();
    if (!Replied(link))
        return false;
    session.State().AngleX = angles.x;
    session.State().AngleY = angles.y;
    return true;
}

std::optional<float> ReadAzimuth(SensorSession& session)
{
    THandlerCommand1& link = session.HandlerCommand1();
    const float azimuth = link.GetAzimuth();
    if (!Replied(link))
        return std::nullopt;
    return azimuth;
}

int WriteAzimuth(SensorSession& session, float degrees)
{
    THandlerCommand1& link = session.HandlerCommand1();
    link.SetAzimuth(degrees);
    return link.ErrorWrite ? caption::kParametersSaved : caption::kReadWriteError;
}

}  // namespace quarvel
