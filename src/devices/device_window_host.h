#pragma once

#include "src/main/core/profile_table.h"
#include "src/main/core/sensor_session.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace quarvel {

// What a device window needs of the main window besides the sensor session.
class DeviceWindowHost : public virtual SensorSession {
public:
    // The settings profiles every device window shares.
    virtual ProfileTable& Profiles() = 0;
    // The device panel cpTypeDevise shown and expanded with the sensor's serial number, its model
    // name (nothing: the field keeps what it showed) and its manufacture date (a day count since
    // 30 December 1899).
    virtual void ShowDevicePanel(uint32_t serialNumber, std::optional<QString> model, double manufactureDate) = 0;
    // The profile delete dialog with a window's profile list and its chosen item.
    virtual void ShowProfileDeleteDialog(const QStringList& names, int chosen) = 0;
};

}  // namespace quarvel
