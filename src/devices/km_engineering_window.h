#pragma once

#include "device_window.h"

// The KM window, engineering view.
class TForm10 : public DeviceWindow {
public:
    explicit TForm10(QWidget* parent = nullptr) : DeviceWindow("TForm10", parent) {}
};
