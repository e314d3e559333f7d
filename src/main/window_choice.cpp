/*
 * Picks the device window class and caption for a sensor model and view, tells from an identity
 * code whether the sensor family is served, and names each window kind. Each switch leaves its
 * last case, and any value outside the enum, to the return after it.
 */
#include "window_choice.h"

WindowChoice windowFor(sensor::SensorModel model, View view)
{
    // The Normal view gets the first kind of each pair and the Engineering view the second.
    const bool normal = view == View::Normal;
    switch (model) {
    case sensor::SensorModel::KT0800:
        return {normal ? DeviceWindowKind::TForm2 : DeviceWindowKind::TForm3, "KT 0800"};
    case sensor::SensorModel::KTXXL:
        return {normal ? DeviceWindowKind::TForm4 : DeviceWindowKind::TForm5, "KT XXL"};
    case sensor::SensorModel::KW:
        return {normal ? DeviceWindowKind::TForm6 : DeviceWindowKind::TForm7, "KW"};
    case sensor::SensorModel::KM:
        break;
    }
    // KM, and any model value the switch does not list, ends here.
    return {normal ? DeviceWindowKind::TForm12 : DeviceWindowKind::TForm10, "KM 30"};
}

bool isServedIdentity(const std::string& identityCode)
{
    switch (sensor::familyOfIdentity(identityCode)) {
    case sensor::SensorFamily::KT:
    case sensor::SensorFamily::KW:
    case sensor::SensorFamily::KM:
        return true;
    // The Unknown and Hub families are not served.
    case sensor::SensorFamily::Unknown:
    case sensor::SensorFamily::Hub:
        break;
    }
    return false;
}

std::optional<sensor::SensorModel> modelForIdentity(const std::string& identityCode, uint8_t typeByte)
{
    // An unserved identity gives no model, before modelOf is ever asked.
    if (!isServedIdentity(identityCode))
        return std::nullopt;
    return sensor::modelOf(sensor::familyOfIdentity(identityCode), typeByte);
}

const char* className(DeviceWindowKind kind)
{
    switch (kind) {
    case DeviceWindowKind::TForm2: return "TForm2";
    case DeviceWindowKind::TForm3: return "TForm3";
    case DeviceWindowKind::TForm4: return "TForm4";
    case DeviceWindowKind::TForm5: return "TForm5";
    case DeviceWindowKind::TForm6: return "TForm6";
    case DeviceWindowKind::TForm7: return "TForm7";
    case DeviceWindowKind::TForm10: return "TForm10";
    // TForm12 shares the final return with any value outside the enum.
    case DeviceWindowKind::TForm12: break;
    }
    return "TForm12";
}
