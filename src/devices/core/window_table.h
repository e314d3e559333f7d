#pragma once

#include "src/link/device_records.h"
#include "src/link/scan_mode.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quarvel {

// The eight device-window classes, named after their forms.
enum class DeviceWindowKind : uint8_t { TForm2, TForm3, TForm4, TForm5, TForm6, TForm7, TForm10, TForm12 };

// The main window's View menu: N5 is the engineering view, N6 the normal one.
enum class View { Engineering, Normal };

// The pages a device window is made of.
enum class PageKind : uint8_t { Settings, SensorCalibration, ScaleStretching, Preparation, Inclinometer, TankCalibration };

// One device-window class: which sensor and view it serves and what it is made of.
struct DeviceWindowRow {
    DeviceWindowKind kind;
    sensor::SensorModel model;
    View view;
    const char* className;
    const char* caption;  // the window caption, the same in every language
    std::array<PageKind, 4> pageList;
    uint8_t pageCount;
    // The probe procedures the window starts (ScanMode::None where it has fewer than two).
    std::array<ScanMode, 2> scanModes;

    std::span<const PageKind> pages() const { return {pageList.data(), pageCount}; }
};

// Every class, in the order of DeviceWindowKind (the order in which windows are relabelled).
extern const std::array<DeviceWindowRow, 8> kDeviceWindows;

const DeviceWindowRow& deviceWindowRow(DeviceWindowKind kind);

// The window of a sensor model in a view.
const DeviceWindowRow& windowFor(sensor::SensorModel model, View view);

// The model an identity and type byte stand for: the family by the identity code, the model by
// the type byte within the family's ranges. The hub's identity belongs to no family here.
std::optional<sensor::SensorModel> modelForIdentity(const std::string& identityCode, uint8_t typeByte);

// Whether the identity code names a sensor family that Quarvel serves.
bool isServedIdentity(const std::string& identityCode);

}  // namespace quarvel
