#pragma once

#include <cstdint>
#include <string_view>

namespace loader {

// The loader's result codes: 0 is success, a negative code names the string-table text whose
// number is its absolute value.
enum BootErrors : int {
    kUnknownError = -2001,
    kDeviceNotFound = -2005,
    kExchangeError = -2011,
    kPortBusy = -2016,
    kFileOpenError = -2019,
    kFileReadError = -2020,
    kNotAModule = -2021,
    kFileCreateError = -2025,
    kFileWriteError = -2026,
    kDeviceBadBlock = -2101,
    kDeviceBadCommand = -2102,
    kDeviceWriteFailed = -2103,
    kDeviceModuleDamaged = -2104,
    kDeviceNotValidModule = -2105,
    kDeviceUnknownError = -2106,
    kDeviceTooCold = -2107,
    kDeviceOtherSerial = -2108,
    kCanceled = -2111,
};

// The string-table texts the error box adds after a module load that failed once records went out:
// cut short among the records, or every record acknowledged but the load not confirmed.
inline constexpr int kPartialModuleNote = 2030;
inline constexpr int kUnconfirmedModuleNote = 2031;

// The device's error byte of a refused request, as a result code.
int bootErrorFromDevice(uint8_t deviceError);
// The device itself refused the request (-2101 to -2108).
bool isDeviceError(int code);

// The string-table text under `id`; empty when the table has none.
std::string_view LoaderString(int id);

}  // namespace loader
