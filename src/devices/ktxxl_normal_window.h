#pragma once

#include "device_window.h"

// The KT XXL window, normal view.
class TForm4 : public DeviceWindow {
public:
    explicit TForm4(QWidget* parent = nullptr) : DeviceWindow("TForm4", parent) {}
};
