/*
 * Plays the program's side against a simulated sensor over a serial port. exchange builds a
 * request frame with the sensor library and writes it. It then has collect read until the reply
 * length known for that command has come, or until the wait runs out. A failed open in the
 * constructor is recorded with EXPECT_EQ, so the test goes on rather than stopping.
 */
#pragma once

#include "platform/serial_port.h"
#include "src/protocols/sensor/command_family.h"
#include "src/protocols/sensor/sensor_frame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

using Bytes = std::vector<uint8_t>;

// Plays the program: sends a request and collects what comes back within the wait.
class Client {
public:
    Client(const std::string& path, uint32_t baud = 19200) { EXPECT_EQ(port_.open(path, baud), platform::OpenResult::Ok); }
    Bytes exchange(uint8_t address, uint8_t code, const Bytes& payload = {}, int waitMs = 150)
    {
        const auto request = sensor::buildRequest(address, code, payload);
        port_.write(request.data(), request.size(), 200);
        // When replyLength knows no length for the code, the 0 makes collect spend the whole wait.
        return collect(waitMs, sensor::replyLength(code, sensor::PayloadForm::KM).value_or(0));
    }
    // Waits until `enough` bytes came (0: the whole wait).
    Bytes collect(int waitMs, size_t enough = 0)
    {
        Bytes got;
        uint8_t buffer[256];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || (enough > 0 && got.size() >= enough))
                return got;
            // Each read gets only the time left before the deadline as its timeout.
            const int n = port_.read(buffer, sizeof buffer, static_cast<int>(left.count()));
            if (n > 0)
                got.insert(got.end(), buffer, buffer + n);
        }
    }
    platform::SerialPort& port() { return port_; }

private:
    platform::SerialPort port_;
};

}  // namespace testsupport
