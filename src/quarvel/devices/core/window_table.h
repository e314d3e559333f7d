#pragma once

#include "src/quarvel/devices/core/finish.h"

#include "src/protocols/sensor/sensor_reply_layouts.h"
#include "src/quarvel/lang/caption_assignment.h"
#include "src/quarvel/link/scan_mode.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quarvel {

// The eight device-window classes, named after their forms.
enum class DeviceWindowKind : uint8_t {
    TForm2,   // KT 0800, normal view
    TForm3,   // KT 0800, engineering view
    TForm4,   // KT XXL, normal view
    TForm5,   // KT XXL, engineering view
    TForm6,   // KW, normal view
    TForm7,   // KW, engineering view
    TForm10,  // KM, engineering view
    TForm12,  // KM, normal view
};

// The main window's View menu: N5 is the engineering view, N6 the normal one.
enum class View { Engineering, Normal };

// The pages a device window is made of.
enum class PageKind : uint8_t { Settings, SensorCalibration, ScaleStretching, Preparation, Inclinometer, TankCalibration };

// Which sensors count as the thermo variant: four data classes, the thermo-compensation
// parameters and byte C read and written with them.
enum class ThermoRule : uint8_t { Never, FirmwareExactly54, Firmware54AndUp };

// When the settings page offers the four data classes rather than two.
enum class FourClassesRule : uint8_t { ThermoVariant, Firmware130AndUp, Always };

// Where a family keeps the high bit of DataClass: byte C bit 0, or byte B bit 5 (KM sensors).
enum class DataClassHighBit : uint8_t { ByteC, ByteB };

// When read all and apply move byte C (ReportMode3).
enum class ByteCRule : uint8_t { ThermoVariant, Always, Never };

// Which fields the fixed profiles 1 to 4 rewrite.
enum class FixedProfiles : uint8_t {
    KT,  // bytes A, B, C bits 4-5, base temperature, coefficient, averaging, interval, address
    KW,  // bytes A and B, averaging, interval, address
    KM,  // as KT without the base temperature and the coefficient
};

// The object names a class gives the settings page's controls that differ between classes.
struct SettingsControlNames {
    const char* mainGroup;      // the group of main settings
    const char* apply;
    const char* showMore;       // shows gbSecondRef
    const char* hideMore;       // hides gbSecondRef (image only)
    const char* saveProfile;    // image only
    const char* deleteProfile;  // image only
    const char* baseTemperatureLabel;
    const char* coefficientLabel;
};

// One device-window class: which sensor and view it serves, what it is made of and how its
// settings page behaves.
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
    // A normal view leads through its pages one visible tab at a time and starts no poll at
    // creation; an engineering view shows its setup pages as tabs.
    bool guided;
    // The poll timer runs from creation; TimerScanLevel, else TimerSetPointTar (normal KT and KW views).
    bool pollsFromCreation;
    // The poll starts at the very end of creation rather than before the pages are shown (TForm5).
    bool pollStartsLast;
    ThermoRule thermo;
    FourClassesRule fourClasses;
    DataClassHighBit highBit;
    ByteCRule byteC;
    FixedProfiles fixedProfiles;
    bool readsProbeLength;    // read all reads the probe class for the sensor-calibration page
    uint16_t intervalItems;   // 255 (1 to 255 s) or 256 (1 to 256 s, the last sends 255)
    SettingsControlNames names;
    // The KW settings: the port assignment of the two serial interfaces (offered for the types with
    // both interfaces) and the inclinometer's output and address (from firmware 131).
    bool kwSettings = false;
    // Picking the sensor's or the inclinometer's address keeps the two apart (TForm6).
    bool addressClashCheck = false;
    // How the calibration page ends; nothing while the class has no such page.
    std::optional<FinishOperation> finish {};
    // A normal view's calibration runs with scale stretching on (byte B bit 1 set on entering it).
    bool stretchedCalibration = false;
    // Entering a setup page reads that page's own values (TForm7's scale-stretching page and
    // azimuth), not the whole settings.
    bool pageReadsItself = false;

    std::span<const PageKind> pages() const { return {pageList.data(), pageCount}; }
    const char* pollTimerName() const { return guided && !pollsFromCreation ? "TimerSetPointTar" : "TimerScanLevel"; }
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

// The model name the main window's device panel shows for a type byte; nothing for a type byte
// the model has no name for (the panel then keeps what it showed).
std::optional<const char*> modelName(sensor::SensorModel model, uint8_t typeByte);

// Whether a sensor of the class with this firmware version is the thermo variant.
bool isThermoVariant(const DeviceWindowRow& row, uint8_t firmwareVersion);
// Whether the settings page offers all four data classes.
bool offersFourDataClasses(const DeviceWindowRow& row, uint8_t firmwareVersion);
// Whether read all and apply move byte C.
bool movesByteC(const DeviceWindowRow& row, uint8_t firmwareVersion);
// Whether the port assignment can be changed on a sensor of this type (KW types 178 and 182).
bool offersPortAssignment(const DeviceWindowRow& row, uint8_t typeByte);
// Whether the inclinometer output can be changed and its address is read (KW firmware 131 and up).
bool offersInclinometer(const DeviceWindowRow& row, uint8_t firmwareVersion);
// The inclinometer's address after a pick that made it the sensor's own: one up, or one down from
// 255; nothing when the two differ.
std::optional<int> inclinometerAddressApart(int inclinometerAddress, int sensorAddress);

// The captions ApplyLanguage sets in a window of the class, page by page.
std::vector<lang::CaptionAssignment> deviceWindowCaptions(DeviceWindowKind kind);
// The captions of the profile delete dialog TForm8.
std::span<const lang::CaptionAssignment> profileDialogCaptions();

}  // namespace quarvel
