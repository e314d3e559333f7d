/*
 * Holds the eight device-window classes and the rules that turn a class plus a sensor's firmware
 * version or type byte into what its windows offer. kDeviceWindows is indexed directly by
 * DeviceWindowKind's value, so deviceWindowRow depends on the rows staying in enum order, while
 * windowFor searches by model and view instead. The identity helpers admit only the KT, KW and KM
 * families of sensor::familyOfIdentity before sensor::modelOf picks the model. The firmware
 * predicates switch on a row's rule enums, and offersFourDataClasses and movesByteC defer to
 * isThermoVariant wherever their rule is ThermoVariant.
 */
#include "src/quarvel/devices/core/window_table.h"

#include <algorithm>
#include <stdexcept>

namespace quarvel {

namespace {

using P = PageKind;
using sensor::SensorModel;

// The KW types with both serial interfaces, whose assignment the fitter chooses.
constexpr std::array<uint8_t, 2> kPortAssignmentTypes {178, 182};
// Compared with >=, so firmware 131 and every later version get the inclinometer settings.
constexpr uint8_t kInclinometerFirmware = 131;
// The highest address, which inclinometerAddressApart steps down from rather than up past.
constexpr int kLastAddress = 255;

// Shared by the two normal KT views, TForm2 and TForm4; the last two names are their thermo
// labels.
constexpr SettingsControlNames kKtNormalNames {"GroupBox1", "Button1", "Button3", "Button4", "Button5", "Button6",
                                               "Label1", "Label2"};

}  // namespace

// Rows are positional aggregates in DeviceWindowRow's field order and must follow
// DeviceWindowKind's order. Trailing fields left out take their defaults: the KM rows stop after
// the names, so kwSettings is false and finish is empty; TForm6 sets kwSettings, addressClashCheck
// and stretchedCalibration; TForm7 sets kwSettings and pageReadsItself. Only TForm4 has 256
// interval items.
const std::array<DeviceWindowRow, 8> kDeviceWindows {{
    {DeviceWindowKind::TForm2, SensorModel::KT0800, View::Normal, "TForm2", "KT 0800",
     {P::Settings, P::Preparation, P::TankCalibration}, 3, {ScanMode::PrepareProbe, ScanMode::None},
     true, false, false, ThermoRule::FirmwareExactly54, FourClassesRule::ThermoVariant, DataClassHighBit::ByteC,
     ByteCRule::ThermoVariant, FixedProfiles::KT, false, 255, kKtNormalNames, false, false,
     FinishOperation::FinishCalibrationStretch},
    {DeviceWindowKind::TForm3, SensorModel::KT0800, View::Engineering, "TForm3", "KT 0800",
     {P::Settings, P::SensorCalibration, P::ScaleStretching, P::TankCalibration}, 4,
     {ScanMode::FindProbeType, ScanMode::FindZero},
     false, true, false, ThermoRule::FirmwareExactly54, FourClassesRule::ThermoVariant, DataClassHighBit::ByteC,
     ByteCRule::ThermoVariant, FixedProfiles::KT, true, 255,
     {"GroupBox7", "Button7", "Button3", "Button4", "Button5", "Button6", "Label21", "Label20"}, false, false,
     FinishOperation::FinishCalibrationStretch},
    {DeviceWindowKind::TForm4, SensorModel::KTXXL, View::Normal, "TForm4", "KT XXL",
     {P::Settings, P::Preparation, P::TankCalibration}, 3, {ScanMode::CheckProbe, ScanMode::None},
     true, false, false, ThermoRule::Firmware54AndUp, FourClassesRule::ThermoVariant, DataClassHighBit::ByteC,
     ByteCRule::ThermoVariant, FixedProfiles::KT, false, 256, kKtNormalNames, false, false,
     FinishOperation::FinishCalibrationStretch},
    {DeviceWindowKind::TForm5, SensorModel::KTXXL, View::Engineering, "TForm5", "KT XXL",
     {P::Settings, P::ScaleStretching, P::TankCalibration}, 3, {ScanMode::None, ScanMode::None},
     false, true, true, ThermoRule::Firmware54AndUp, FourClassesRule::ThermoVariant, DataClassHighBit::ByteC,
     ByteCRule::ThermoVariant, FixedProfiles::KT, false, 255,
     {"GroupBox1", "Button1", "Button5", "Button4", "Button6", "Button7", "Label1", "Label2"}, false, false,
     FinishOperation::FinishCalibrationStretch},
    {DeviceWindowKind::TForm6, SensorModel::KW, View::Normal, "TForm6", "KW",
     {P::Settings, P::Preparation, P::TankCalibration}, 3, {ScanMode::AdjustFMSProbe, ScanMode::None},
     true, false, false, ThermoRule::Never, FourClassesRule::Firmware130AndUp, DataClassHighBit::ByteC,
     ByteCRule::Always, FixedProfiles::KW, false, 255,
     {"GroupBox1", "Button1", "Button3", "Button4", "Button6", "Button7", "", ""}, true, true,
     FinishOperation::FinishCalibration, true},
    {DeviceWindowKind::TForm7, SensorModel::KW, View::Engineering, "TForm7", "KW",
     {P::Settings, P::ScaleStretching, P::Inclinometer, P::TankCalibration}, 4, {ScanMode::None, ScanMode::None},
     false, true, true, ThermoRule::Never, FourClassesRule::Firmware130AndUp, DataClassHighBit::ByteC,
     ByteCRule::Always, FixedProfiles::KW, false, 255,
     {"GroupBox7", "Button1", "Button14", "Button12", "Button10", "Button11", "", ""}, true, false,
     FinishOperation::FinishCalibration, false, true},
    {DeviceWindowKind::TForm10, SensorModel::KM, View::Engineering, "TForm10", "KM 30",
     {P::Settings, P::SensorCalibration, P::ScaleStretching, P::TankCalibration}, 4,
     {ScanMode::FindProbeLength, ScanMode::None},
     false, true, true, ThermoRule::Never, FourClassesRule::Always, DataClassHighBit::ByteB, ByteCRule::Never,
     FixedProfiles::KM, false, 255, {"GroupBox7", "Button7", "Button3", "Button4", "Button5", "Button6", "", ""}},
    {DeviceWindowKind::TForm12, SensorModel::KM, View::Normal, "TForm12", "KM 30",
     {P::Settings, P::Preparation, P::TankCalibration}, 3, {ScanMode::FindProbeLengthNamed, ScanMode::None},
     true, true, true, ThermoRule::Never, FourClassesRule::Always, DataClassHighBit::ByteB, ByteCRule::Never,
     FixedProfiles::KM, false, 255, {"GroupBox7", "Button7", "Button3", "Button4", "Button5", "Button6", "", ""}},
}};

// No range check: kind must be one of the eight enumerators for the index to stay inside the
// array.
const DeviceWindowRow& deviceWindowRow(DeviceWindowKind kind) { return kDeviceWindows[static_cast<size_t>(kind)]; }

// Returns the first row that matches; each model and view pair appears once in the table. A pair
// with no row throws std::logic_error rather than returning an empty result.
const DeviceWindowRow& windowFor(sensor::SensorModel model, View view)
{
    for (const DeviceWindowRow& row : kDeviceWindows)
        if (row.model == model && row.view == view)
            return row;
    throw std::logic_error("no device window for the model and view");
}

bool isServedIdentity(const std::string& identityCode)
{
    // The switch names every family: KT, KW and KM are served, while Hub and Unknown fall through
    // to false.
    switch (sensor::familyOfIdentity(identityCode)) {
    case sensor::SensorFamily::KT:
    case sensor::SensorFamily::KW:
    case sensor::SensorFamily::KM:
        return true;
    case sensor::SensorFamily::Unknown:
    case sensor::SensorFamily::Hub:
        break;
    }
    return false;
}

std::optional<sensor::SensorModel> modelForIdentity(const std::string& identityCode, uint8_t typeByte)
{
    if (!isServedIdentity(identityCode))
        return std::nullopt;
    // Only a served family reaches sensor::modelOf, so a hub identity gives nothing here whatever
    // its type byte.
    return sensor::modelOf(sensor::familyOfIdentity(identityCode), typeByte);
}

std::optional<const char*> modelName(sensor::SensorModel model, uint8_t typeByte)
{
    struct Name {
        SensorModel model;
        uint8_t typeByte;
        const char* name;
    };
    // Looked up by the exact model and type byte pair, so the same byte can name different
    // sensors: type 1 is "KT4 - 0800" for KT0800 but "KM 4" for KM, and an unlisted pair gives
    // nothing.
    static constexpr Name kNames[] = {
        {SensorModel::KT0800, 1, "KT4 - 0800"},    {SensorModel::KT0800, 2, "KT2 - 0800"},
        {SensorModel::KTXXL, 17, "KT4X - 1208"},   {SensorModel::KTXXL, 18, "KT2X - 1208"},
        {SensorModel::KTXXL, 33, "KT4X - 1412"},   {SensorModel::KTXXL, 34, "KT2X - 1412"},
        {SensorModel::KTXXL, 49, "KT4X - 1514"},   {SensorModel::KTXXL, 50, "KT2X - 1514"},
        {SensorModel::KTXXL, 65, "KT4XL - 1914"},  {SensorModel::KTXXL, 66, "KT2XL - 1914"},
        {SensorModel::KTXXL, 81, "KT4XL - 2119"},  {SensorModel::KTXXL, 82, "KT2XL - 2119"},
        {SensorModel::KTXXL, 97, "KT4XL - 2221"},  {SensorModel::KTXXL, 98, "KT2XL - 2221"},
        {SensorModel::KTXXL, 113, "KT4XXL - 2722"}, {SensorModel::KTXXL, 114, "KT2XXL - 2722"},
        {SensorModel::KTXXL, 129, "KT4XXL - 2927"}, {SensorModel::KTXXL, 130, "KT2XXL - 2927"},
        {SensorModel::KTXXL, 145, "KT4XXL - 3029"}, {SensorModel::KTXXL, 146, "KT2XXL - 3029"},
        {SensorModel::KW, 176, "KW2"},  {SensorModel::KW, 177, "KW4"},  {SensorModel::KW, 178, "KW6"},
        {SensorModel::KW, 179, "KQ6"},  {SensorModel::KW, 180, "KW2R"}, {SensorModel::KW, 181, "KW4R"},
        {SensorModel::KW, 182, "KW6R"}, {SensorModel::KW, 183, "KQ6R"},
        {SensorModel::KM, 0, "KM 2"},   {SensorModel::KM, 1, "KM 4"},   {SensorModel::KM, 2, "KM A"},
    };
    for (const Name& n : kNames)
        if (n.model == model && n.typeByte == typeByte)
            return n.name;
    return std::nullopt;
}

bool isThermoVariant(const DeviceWindowRow& row, uint8_t firmwareVersion)
{
    switch (row.thermo) {
    case ThermoRule::FirmwareExactly54:
        // 0x54 is hexadecimal (84 decimal), while the 130 and 131 thresholds elsewhere in this
        // file are decimal.
        return firmwareVersion == 0x54;
    case ThermoRule::Firmware54AndUp:
        return firmwareVersion >= 0x54;
    case ThermoRule::Never:
        break;
    }
    return false;
}

bool offersFourDataClasses(const DeviceWindowRow& row, uint8_t firmwareVersion)
{
    switch (row.fourClasses) {
    case FourClassesRule::ThermoVariant:
        // For KT rows this follows the thermo rule, so TForm2 and TForm3 offer four classes only
        // at firmware exactly 0x54, and TForm4 and TForm5 from 0x54 upward.
        return isThermoVariant(row, firmwareVersion);
    case FourClassesRule::Firmware130AndUp:
        return firmwareVersion >= 130;
    // Always breaks out to the final return true, so KM rows offer four classes on every firmware.
    case FourClassesRule::Always:
        break;
    }
    return true;
}

bool movesByteC(const DeviceWindowRow& row, uint8_t firmwareVersion)
{
    switch (row.byteC) {
    case ByteCRule::ThermoVariant:
        return isThermoVariant(row, firmwareVersion);
    case ByteCRule::Always:
        return true;
    case ByteCRule::Never:
        break;
    }
    return false;
}

bool offersPortAssignment(const DeviceWindowRow& row, uint8_t typeByte)
{
    // Both conditions must hold: only rows with kwSettings (TForm6 and TForm7) and only type bytes
    // 178 or 182.
    return row.kwSettings && std::find(kPortAssignmentTypes.begin(), kPortAssignmentTypes.end(), typeByte) !=
                                 kPortAssignmentTypes.end();
}

bool offersInclinometer(const DeviceWindowRow& row, uint8_t firmwareVersion)
{
    return row.kwSettings && firmwareVersion >= kInclinometerFirmware;
}

std::optional<int> inclinometerAddressApart(int inclinometerAddress, int sensorAddress)
{
    // A negative inclinometer address counts as none and gives nothing; so do two different
    // addresses. Equal addresses move the inclinometer one away: 17 and 17 give 18, while 255 and
    // 255 give 254.
    if (inclinometerAddress < 0 || inclinometerAddress != sensorAddress)
        return std::nullopt;
    return inclinometerAddress == kLastAddress ? inclinometerAddress - 1 : inclinometerAddress + 1;
}

}  // namespace quarvel
