#pragma once

#include "device_window.h"

// The KW window, normal view.
class TForm6 : public DeviceWindow {
public:
    explicit TForm6(QWidget* parent = nullptr) : DeviceWindow("TForm6", parent) {}
};
