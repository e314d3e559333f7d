/*
 * Lists the eight device-window classes and looks them up by kind, by sensor model and view, or by
 * identity code. The rows follow DeviceWindowKind's order, which deviceWindowRow relies on to
 * index by the enum's value. windowFor searches the rows. modelForIdentity checks the family
 * before asking sensor::modelOf for the model.
 */
#include "window_table.h"

#include <stdexcept>

namespace quarvel {

namespace {

using P = PageKind;
using sensor::SensorModel;

}  // namespace

// Each model appears once per view, so windowFor finds a row for KT0800, KTXXL, KW and KM in
// either view. pageCount says how many of pageList's four slots are used.
const std::array<DeviceWindowRow, 8> kDeviceWindows {{
    {DeviceWindowKind::TForm2, SensorModel::KT0800, View::Normal, "TForm2", "KT 0800",
     {P::Settings, P::Preparation, P::TankCalibration}, 3, {ScanMode::PrepareProbe, ScanMode::None}},
    {DeviceWindowKind::TForm3, SensorModel::KT0800, View::Engineering, "TForm3", "KT 0800",
     {P::Settings, P::SensorCalibration, P::ScaleStretching, P::TankCalibration}, 4,
     {ScanMode::FindProbeType, ScanMode::FindZero}},
    {DeviceWindowKind::TForm4, SensorModel::KTXXL, View::Normal, "TForm4", "KT XXL",
     {P::Settings, P::Preparation, P::TankCalibration}, 3, {ScanMode::CheckProbe, ScanMode::None}},
    {DeviceWindowKind::TForm5, SensorModel::KTXXL, View::Engineering, "TForm5", "KT XXL",
     {P::Settings, P::ScaleStretching, P::TankCalibration}, 3, {ScanMode::None, ScanMode::None}},
    {DeviceWindowKind::TForm6, SensorModel::KW, View::Normal, "TForm6", "KW",
     {P::Settings, P::Preparation, P::TankCalibration}, 3, {ScanMode::AdjustFMSProbe, ScanMode::None}},
    {DeviceWindowKind::TForm7, SensorModel::KW, View::Engineering, "TForm7", "KW",
     {P::Settings, P::ScaleStretching, P::Inclinometer, P::TankCalibration}, 4, {ScanMode::None, ScanMode::None}},
    {DeviceWindowKind::TForm10, SensorModel::KM, View::Engineering, "TForm10", "KM 30",
     {P::Settings, P::SensorCalibration, P::ScaleStretching, P::TankCalibration}, 4,
     {ScanMode::FindProbeLength, ScanMode::None}},
    {DeviceWindowKind::TForm12, SensorModel::KM, View::Normal, "TForm12", "KM 30",
     {P::Settings, P::Preparation, P::TankCalibration}, 3, {ScanMode::FindProbeLengthNamed, ScanMode::None}},
}};

// Casting the kind to an index works only while the rows keep the enum's order.
const DeviceWindowRow& deviceWindowRow(DeviceWindowKind kind) { return kDeviceWindows[static_cast<size_t>(kind)]; }

const DeviceWindowRow& windowFor(sensor::SensorModel model, View view)
{
    for (const DeviceWindowRow& row : kDeviceWindows)
        if (row.model == model && row.view == view)
            return row;
    // Reached only for a model and view pair that the table lacks.
    throw std::logic_error("no device window for the model and view");
}

bool isServedIdentity(const std::string& identityCode)
{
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
    // Unserved identities stop here, so a hub's type byte is never turned into a model.
    if (!isServedIdentity(identityCode))
        return std::nullopt;
    return sensor::modelOf(sensor::familyOfIdentity(identityCode), typeByte);
}

}  // namespace quarvel
