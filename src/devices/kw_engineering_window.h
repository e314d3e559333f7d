#pragma once

#include "device_window.h"

// The KW window, engineering view.
class TForm7 : public DeviceWindow {
public:
    explicit TForm7(QWidget* parent = nullptr) : DeviceWindow("TForm7", parent) {}
};
