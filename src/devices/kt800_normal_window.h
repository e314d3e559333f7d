#pragma once

#include "device_window.h"

// The KT 0800 window, normal view.
class TForm2 : public DeviceWindow {
public:
    explicit TForm2(QWidget* parent = nullptr) : DeviceWindow("TForm2", parent) {}
};
