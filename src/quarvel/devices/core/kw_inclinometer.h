#pragma once

#include "src/quarvel/record/sensor_session.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

namespace quarvel {

// The inclinometer page of the KW engineering view without its widgets.

// lbAngleX and lbAngleY: an angle in 1/256 degree as degrees with one decimal, in the user's number
// format (the desktop's, whatever the interface language): -384 shows as -1.5.
QString angleText(int16_t angle, const QLocale& locale = QLocale::system());

// The poll's inclinometer read: both angles into DeviceState; false without a reply, when the
// labels keep what they showed.
bool readInclinometerAngles(SensorSession& session);

// The azimuth the sensor holds; nothing without a reply, so the edit keeps what it showed.
std::optional<float> readAzimuth(SensorSession& session);
// Button9Click: SetAzimuth; Caption138 when acknowledged, else Caption139.
int writeAzimuth(SensorSession& session, float degrees);

}  // namespace quarvel
