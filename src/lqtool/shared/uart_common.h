#pragma once

#include "src/lqtool/shared/uart_protocol.h"

#include "src/protocols/sensor/uart_speed.h"

#include "platform/event.h"
#include "platform/port_reader.h"
#include "platform/serial_port.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>
#include <string>

namespace lqtool {

// The order in which a search tries the device's speeds: fastest first.
inline constexpr auto kSearchBauds = [] {
    auto order = sensor::kUartSpeeds;
    std::ranges::reverse(order);
    return order;
}();

// The speeds the layer knows; any other (0 from a damaged settings file) opens at 19200.
uint32_t UartEffectiveBaud(uint32_t baud);
// 230400 / baud + 1500000 / baud (integer divisions): the base of every reply wait.
int UartFrameTimeMs(uint32_t baud);
// The silence that ends a frame and marks the line quiet, by speed.
int UartReadTimeoutMs(uint32_t baud);

// The open error a tool shows: its language-file text with the port's path in it (WithPortPath),
// followed by the fix when the rights to the port were missing.
std::string PortOpenErrorText(const std::string& text, const std::string& port, platform::OpenResult result);

struct UartLevel {
    uint32_t temperature = 0;
    uint32_t levelN = 0;
    uint32_t codeC = 0;
};

struct UartInfo {
    uint32_t date = 0;
    uint32_t serial = 0;
    uint32_t model = 0;
    uint32_t version = 0;
    uint32_t address = 0;
    uint32_t interval = 0;
    uint32_t flags = 0;
};

// One serial port with its I/O thread, which writes the pending request and collects the reply
// byte by byte; one blocking exchange at a time. The tables and waits come from the protocol.
// The exchanges here are those every tool on the layer has; a tool's own (the LQ20 device's
// blocks, the hub's chunks) are built on exchange().
class UartLayer {
public:
    explicit UartLayer(const UartProtocol& protocol);
    ~UartLayer();
    UartLayer(const UartLayer&) = delete;
    UartLayer& operator=(const UartLayer&) = delete;

    // 0 when the port is open and the I/O thread runs, 1 otherwise (lastOpenResult says why).
    int UartOpen(const std::string& port, uint32_t baud, UartTrafficCallback traffic = {});
    int UartClose();
    bool isOpen() const;
    platform::OpenResult lastOpenResult() const { return lastOpenResult_; }
    UartWaits waits() const;
    UartTrafficLog trafficLog() const;

    // One exchange of any request of the protocol's table. `taken` tells whether a reply was
    // taken into `reply` (also when the result is then 5).
    UartStatus exchange(const UartPending& request, UartReplyFields& reply, bool& taken);

    UartStatus UartReadValue(uint8_t command, uint8_t address, uint32_t& value);
    UartStatus UartWriteValue(uint8_t command, uint8_t address, uint32_t value);
    UartStatus UartReadLevel(uint8_t address, UartLevel& level);
    UartStatus UartReadInfo(uint8_t address, UartInfo& info);

private:
    void sendStep();
    // Reads one reply, or to a quiet line; false when the port failed.
    bool receiveStep();
    void complete(UartStatus status, size_t count, const UartReplyEntry* entry);
    // Logs an entry under the lock and hands a copy to the callback outside it.
    void record(uint32_t direction, UartStatus status, const uint8_t* bytes, size_t n);
    void notify(const UartTrafficLog& snapshot);

    const UartProtocol& protocol_;
    platform::SerialPort port_;
    platform::PortReader ioThread_ {port_};
    platform::Event requestSent_ {true};
    platform::Event answerComplete_ {true};
    UartTrafficCallback traffic_;
    platform::OpenResult lastOpenResult_ = platform::OpenResult::Ok;
    int readTimeoutMs_ = 17;
    std::array<uint8_t, kUartFrameMax> rx_ {};

    // Guarded by lock_.
    mutable std::mutex lock_;
    bool open_ = false;
    UartWaits waits_;
    UartPending pending_;
    UartStatus writeStatus_ = uart_status::Done;
    UartReplyFields reply_;
    UartStatus replyStatus_ = uart_status::Done;
    UartStatus lastReceive_ = uart_status::Done;
    UartTrafficLog log_;
};

}  // namespace lqtool
