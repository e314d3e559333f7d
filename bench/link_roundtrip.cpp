// Request/reply rates: a bare pty echo against Quarvel's link (WriteFrame, reading thread, reply
// slot, ReplyEvent) talking to the simulated sensor, without wire time. Then the KM table write
// (16 chunks) against the sensor with wire time, measured against the time its bytes need on the line.
// Each figure is the best of several rounds, so that what other programs on the machine do weighs
// as little as it can.
#include "src/protocols/sensor/command_family.h"
#include "src/protocols/sensor/sensor_frame.h"
#include "src/quarvel/link/com_port.h"
#include "src/quarvel/link/handler_command.h"

#include "sim/pty_server.h"
#include "sim/sensor_device.h"

#include "platform/serial_port.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <pty.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kExchanges = 2000;
constexpr int kRounds = 15;
constexpr int kTableRounds = 3;

// The same bytes as the link's exchange (a 4-byte request, a 22-byte reply), answered by a thread
// that does nothing else.
double bareEchoRate()
{
    int master = -1, slave = -1;
    termios raw {};
    cfmakeraw(&raw);
    char name[256] = {};
    openpty(&master, &slave, name, &raw, nullptr);
    const auto reply = sensor::buildReply(1, sensor::READ_PARAM, std::vector<uint8_t>(18, 0x11));
    std::thread echo([&] {
        uint8_t buffer[64];
        size_t got = 0;
        for (int done = 0; done < kExchanges;) {
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (got += static_cast<size_t>(n); got >= 4; got -= 4, ++done)
                [[maybe_unused]] ssize_t w = write(master, reply.data(), reply.size());
        }
    });
    platform::SerialPort port;
    port.open(name, 19200);
    const auto request = sensor::buildRequest(1, sensor::READ_PARAM);
    uint8_t buffer[64];
    const auto start = Clock::now();
    for (int i = 0; i < kExchanges; ++i) {
        port.write(request.data(), request.size(), 200);
        for (size_t got = 0; got < reply.size();) {
            const int n = port.read(buffer, sizeof buffer, 1000);
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    echo.join();
    port.close();
    close(slave);
    close(master);
    return kExchanges / seconds;
}

double linkRate()
{
    sim::SensorDevice device(sim::SensorDevice::Config {});
    sim::PtyServer server(device);
    server.start();
    quarvel::TComPort port;
    port.SetComName(server.programPath());
    port.SetComEnabled(true);
    int answered = 0;
    const auto start = Clock::now();
    for (int i = 0; i < kExchanges; ++i) {
        port.assembler().clearForRequest();
        port.SendCommand(1, sensor::READ_PARAM);
        while (!port.replySlots().filled(sensor::READ_PARAM) && port.ReplyEvent.wait(1000)) {
        }
        answered += port.replySlots().filled(sensor::READ_PARAM);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    port.SetComEnabled(false);
    server.stop();
    if (answered != kExchanges)
        std::printf("warning: %d of %d exchanges answered\n", answered, kExchanges);
    return kExchanges / seconds;
}

struct TableWriteFigures {
    double seconds = 0;
    double wireSeconds = 0;
    bool written = false;
};

TableWriteFigures tableWrite()
{
    constexpr uint32_t kBaud = 19200;
    sim::SensorDevice::Config config;
    config.identity = "LQ20";
    config.typeByte = 0;
    config.baud = kBaud;
    sim::SensorDevice device(config);
    sim::PtyServer server(device, {.wireTime = true});
    server.start();
    quarvel::THandlerCommand1 link;
    link.SpeedPort = kBaud;
    link.SetComName(server.programPath());
    link.SetComEnabled(true);
    link.setScanNetAddres(config.address);
    sensor::HubDataV2 table;
    table.setLength(sensor::HubDataV2::kSize);
    table.setTankVolume(500.0f);
    table.setPointCount(sensor::HubDataV2::kMaxPoints);
    for (size_t i = 0; i < sensor::HubDataV2::kMaxPoints; ++i)
        table.setPoint(i, static_cast<uint16_t>(i * 500), static_cast<uint16_t>(i * 545));
    TableWriteFigures figures;
    const auto start = Clock::now();
    figures.written = link.WriteTarTabl(table);
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    link.SetComEnabled(false);
    server.stop();
    // Each chunk: a 37-byte request and a 5-byte acknowledgement, 10 bits a byte.
    const size_t bytes = sensor::HubDataV2::kChunkCount * (4 + 1 + sensor::HubDataV2::kChunkSize + sensor::kAckLength);
    figures.wireSeconds = static_cast<double>(bytes * 10) / kBaud;
    return figures;
}

}  // namespace

int main()
{
    double bare = 0;
    double link = 0;
    for (int round = 0; round < kRounds; ++round) {
        bare = std::max(bare, bareEchoRate());
        link = std::max(link, linkRate());
    }
    std::printf("best of %d rounds of %d exchanges:\n", kRounds, kExchanges);
    std::printf("bare pty echo:      %8.0f exchanges/s (%5.1f us each)\n", bare, 1e6 / bare);
    std::printf("Quarvel link + sim: %8.0f exchanges/s (%5.1f us each)\n", link, 1e6 / link);
    std::printf("ratio link/bare:    %8.2f (target >= 0.70)\n", link / bare);

    TableWriteFigures table = tableWrite();
    for (int round = 1; round < kTableRounds && table.written; ++round) {
        const TableWriteFigures next = tableWrite();
        table.written = next.written;  // a write that failed once is what the figure says
        table.seconds = std::min(table.seconds, next.seconds);
    }
    std::printf("KM table write, 16 chunks at 19200 baud, best of %d%s:\n", kTableRounds,
                table.written ? "" : " (NOT acknowledged)");
    std::printf("  measured:         %8.1f ms\n", table.seconds * 1000);
    std::printf("  wire time:        %8.1f ms\n", table.wireSeconds * 1000);
    std::printf("  ratio:            %8.3f (target <= 1.10)\n", table.seconds / table.wireSeconds);
    return 0;
}
