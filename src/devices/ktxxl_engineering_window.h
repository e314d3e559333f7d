#pragma once

#include "device_window.h"

// The KT XXL window, engineering view.
class TForm5 : public DeviceWindow {
public:
    explicit TForm5(QWidget* parent = nullptr) : DeviceWindow("TForm5", parent) {}
};
