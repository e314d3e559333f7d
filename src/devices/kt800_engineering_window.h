#pragma once

#include "device_window.h"

// The KT 0800 window, engineering view.
class TForm3 : public DeviceWindow {
public:
    explicit TForm3(QWidget* parent = nullptr) : DeviceWindow("TForm3", parent) {}
};
