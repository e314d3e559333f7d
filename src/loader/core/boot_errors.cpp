/*
 * Turns the boot loader's outcomes into texts: device error bytes become negative result codes,
 * isDeviceError tells the device's own refusals apart from link and file errors, and LoaderString
 * looks up a text by positive number in a fixed table. A result code is shown by negating it, as
 * -2011 becomes 2011.
 */
#include "src/loader/core/boot_errors.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace loader {

namespace {

constexpr std::pair<int, std::string_view> kStringTable[] = {
    {2001, "Unknown Error."},
    {2005, "Device not found."},
    {2011, "Device data exchange Error."},
    {2016, "COM-Port is busy or not exist."},
    {2019, "File Open Error."},
    {2020, "File Read Error."},
    {2021, "The file is not a module of this device."},
    {2025, "File Create Error."},
    {2026, "File Write Error."},
    {2030, "The module was not loaded completely: the device may now hold only part of it. Load the module "
           "into the device again."},
    {2031, "The device did not confirm the module after its last record: the module may not be completely "
           "loaded. Load the module into the device again."},
    {2101, "Device Error. Incorrect data block."},
    {2102, "Device Error. Incorrect command."},
    {2103, "Device Error. Failed to write data into device."},
    {2104, "Device Error. Loaded module is damaged."},
    {2105, "Device Error. The file is not a valid module for this device."},
    {2106, "Device Error. Unknown Error."},
    {2107, "Device Error. Temperature is too low for programming."},
    {2108, "Device Error. Uploadable file is intended for a device with a different serial number."},
    {2111, "Canceled."},
};

}  // namespace

// Error bytes 255 down to 249 map to -2101 down to -2108, skipping -2106, which every other byte
// gets.
int bootErrorFromDevice(uint8_t deviceError)
{
    switch (deviceError) {
    case 255:
        return kDeviceBadBlock;
    case 254:
        return kDeviceBadCommand;
    case 253:
        return kDeviceWriteFailed;
    case 252:
        return kDeviceModuleDamaged;
    case 251:
        return kDeviceNotValidModule;
    case 250:
        return kDeviceTooCold;
    case 249:
        return kDeviceOtherSerial;
    default:
        return kDeviceUnknownError;
    }
}

// Codes fall as their numbers grow, so the upper bound is -2101 and the lower -2108, both
// included.
bool isDeviceError(int code) { return code <= kDeviceBadBlock && code >= kDeviceOtherSerial; }

std::string_view LoaderString(int id)
{
    const auto it = std::find_if(std::begin(kStringTable), std::end(kStringTable),
                                 [id](const auto& entry) { return entry.first == id; });
    // A linear search; an id the table lacks, such as 2002, gives an empty view.
    return it == std::end(kStringTable) ? std::string_view {} : it->second;
}

}  // namespace loader
