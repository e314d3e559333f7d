#pragma once

#include "src/link/device_records.h"

#include <array>
#include <optional>
#include <string>

// The eight device-window classes, named after their forms.
enum class DeviceWindowKind { TForm2, TForm3, TForm4, TForm5, TForm6, TForm7, TForm10, TForm12 };

inline constexpr std::array<DeviceWindowKind, 8> kAllDeviceWindows {
    DeviceWindowKind::TForm2, DeviceWindowKind::TForm3, DeviceWindowKind::TForm4, DeviceWindowKind::TForm5,
    DeviceWindowKind::TForm6, DeviceWindowKind::TForm7, DeviceWindowKind::TForm10, DeviceWindowKind::TForm12};

enum class View { Engineering, Normal };

struct WindowChoice {
    DeviceWindowKind kind;
    const char* caption;  // the window caption, the same in every language
};

// The window of a sensor model in a view.
WindowChoice windowFor(sensor::SensorModel model, View view);

// The model an identity and type byte stand for: the family by the identity code, the model by
// the type byte within the family's ranges. The hub's identity belongs to no family here.
std::optional<sensor::SensorModel> modelForIdentity(const std::string& identityCode, uint8_t typeByte);

// Whether the identity code names a sensor family that Quarvel serves.
bool isServedIdentity(const std::string& identityCode);

const char* className(DeviceWindowKind kind);
