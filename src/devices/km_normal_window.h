#pragma once

#include "device_window.h"

// The KM window, normal view.
class TForm12 : public DeviceWindow {
public:
    explicit TForm12(QWidget* parent = nullptr) : DeviceWindow("TForm12", parent) {}
};
