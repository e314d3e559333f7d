#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace lqtool {

class LngFile;

// The result of every exchange: 0 done, the device's acknowledgement byte passed on unchanged
// (1, 2, 224..229 have texts), or one of the link's own outcomes below.
using UartStatus = uint32_t;

namespace uart_status {
constexpr UartStatus Done = 0;
constexpr UartStatus NotExecuted = 1;
constexpr UartStatus InvalidParameter = 2;
constexpr UartStatus CrcError = 3;     // traffic log only
constexpr UartStatus LengthError = 4;  // traffic log only
constexpr UartStatus InvalidReply = 5;
constexpr UartStatus NoAnswer = 6;
constexpr UartStatus NotWritten = 7;
constexpr UartStatus PortNotOpen = 8;
constexpr UartStatus FlashWriteError = 224;
constexpr UartStatus TooColdForFlash = 225;
constexpr UartStatus SerialExists = 226;
constexpr UartStatus WrongData = 227;
constexpr UartStatus WrongParameter = 228;
constexpr UartStatus HubActive = 229;

// The device answered with its own refusal: the request changed nothing there. After any other
// failure the device may have taken the request without its answer arriving.
constexpr bool RefusedByDevice(UartStatus status)
{
    return status != Done && (status < CrcError || status > PortNotOpen);
}

// What a failed step adds to its message about the state the device may be left in: nothing
// when the device refused the step itself.
inline std::string unlessRefused(UartStatus status, const std::string& consequence)
{
    return RefusedByDevice(status) ? std::string {} : consequence;
}
}  // namespace uart_status

// The texts of the statuses (entries 0..255, indexed by the status; the unnamed ones are empty)
// and of the port states (256 opened, 257 closed, 258 error). Built with the Russian defaults;
// the language file replaces them by key.
class StatusTexts {
public:
    static constexpr size_t kCount = 259;
    static constexpr size_t kPortOpened = 256;
    static constexpr size_t kPortClosed = 257;
    static constexpr size_t kPortError = 258;

    struct Key {
        size_t index;
        const char* key;
        const char* defaultText;
    };
    // Every entry that has a text, with its language-file key.
    static std::span<const Key> keys();

    StatusTexts();

    // Empty for an index without a text or past the table.
    const std::string& operator[](size_t index) const;
    void set(size_t index, std::string text);

private:
    std::array<std::string, kCount> texts_;
};

// Every entry that has a key from the language file, keeping what it holds when the key is missing.
void ReadStatusTexts(const LngFile& lng, StatusTexts& texts);

}  // namespace lqtool
