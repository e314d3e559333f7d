#pragma once

#include "src/quarvel/devices/device_window.h"

#include "src/quarvel/devices/core/window_table.h"

namespace quarvel {

// A device-window class: the frame composed by its row of the window table.
template <DeviceWindowKind K>
class DeviceWindowClass : public DeviceWindow {
public:
    explicit DeviceWindowClass(DeviceWindowHost& host, QWidget* parent = nullptr) : DeviceWindow(K, host, parent) {}
};

using TForm2 = DeviceWindowClass<DeviceWindowKind::TForm2>;    // KT 0800, normal view
using TForm3 = DeviceWindowClass<DeviceWindowKind::TForm3>;    // KT 0800, engineering view
using TForm4 = DeviceWindowClass<DeviceWindowKind::TForm4>;    // KT XXL, normal view
using TForm5 = DeviceWindowClass<DeviceWindowKind::TForm5>;    // KT XXL, engineering view
using TForm6 = DeviceWindowClass<DeviceWindowKind::TForm6>;    // KW, normal view
using TForm7 = DeviceWindowClass<DeviceWindowKind::TForm7>;    // KW, engineering view
using TForm10 = DeviceWindowClass<DeviceWindowKind::TForm10>;  // KM, engineering view
using TForm12 = DeviceWindowClass<DeviceWindowKind::TForm12>;  // KM, normal view

// Makes the window of a class, which runs its creation sequence; the main window gives it its
// frame and caption.
DeviceWindow* createDeviceWindow(DeviceWindowKind kind, DeviceWindowHost& host);

}  // namespace quarvel
