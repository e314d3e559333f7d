/*
 * Helpers for driving a request machine against a simulated sensor on a pseudo-terminal without
 * the real forms. waitUntil and pump run the Qt event loop in short slices so that timers and port
 * reads can fire while a test waits. FakeView stands in for all five view interfaces the machine
 * takes: it records trace lines, their times, messages and labels, and answers the machine's
 * queries from plain fields a test can set. MachineOnSensor builds the sensor, port, view and
 * machine in that member order and opens the port on the sensor's path, after which a test calls
 * startSearch, pumps, and inspects the view.
 */
#pragma once

#include "src/brindor/core/com_port.h"
#include "src/brindor/core/request_machine.h"

#include "sim/sensor_device.h"
#include "tests/support/simulated_device.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace brindortest {

// Pumps events until the condition holds or the time is up.
inline bool waitUntil(const std::function<bool()>& done, int ms)
{
    // The condition is tested before the clock, so one that already holds returns true without
    // pumping; false comes only once more than ms have passed.
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The short sleep keeps the wait from using a whole core between event slices.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline void pump(int ms)
{
    // The condition never holds, so this always runs the full ms and its false result is dropped.
    waitUntil([] { return false; }, ms);
}

// The main form and its pages as the machine sees them, recording what the machine asks of them.
struct FakeView : brindor::MachineView,
                  brindor::PagesView,
                  brindor::GeneralView,
                  brindor::CalibrationView,
                  brindor::PageHooks {
    QElapsedTimer clock;
    QStringList trace;
    // Only lines starting "<= " get a time, so entry i belongs to the i-th request in the trace.
    std::vector<qint64> requestTimes;  // ms since the fixture started, one per request traced
    // One entry per showSearching call, in ms from the same clock.
    std::vector<qint64> searchingTimes;
    QStringList messages;
    QString countdown;
    int indicatorToggles = 0;
    int aliveCount = 0;
    // Both addresses start at 255 and are what currentAddress and newAddress answer until a test
    // or setCurrentAddress changes them.
    int current = 255;
    int fresh = 255;
    int position = 0;
    brindor::Page page = brindor::Page::TabSheet3;
    // The bytes writeData hands back per command; a command with no entry gives nullopt.
    std::map<uint8_t, std::vector<uint8_t>> values;
    std::vector<uint8_t> decoded;

    FakeView() { clock.start(); }

    // The one object is passed as each of the five views, so every call lands in the same fields.
    brindor::MachineViews views() { return {*this, *this, *this, *this, *this}; }

    void traceLine(const QString& line) override
    {
        trace << line;
        if (line.startsWith(QStringLiteral("<= ")))
            requestTimes.push_back(clock.elapsed());
    }
    void showReplyAccepted() override { ++indicatorToggles; }
    void showLinkAlive() override { ++aliveCount; }
    void showSearching() override { searchingTimes.push_back(clock.elapsed()); }
    void showMessage(const QString& text) override { messages << text; }
    void setCountdownLabel(const QString& text) override { countdown = text; }
    int currentAddress() const override { return current; }
    int newAddress() const override { return fresh; }
    void setCurrentAddress(int address) override { current = address; }
    int pagePosition() const override { return position; }
    brindor::Page shownPage() const override { return page; }
    void selectPosition(int p) override { position = p; }
    // Fixed answers: no protocol is ever open, asking for one does nothing, and the probe variant
    // is index 0.
    bool protocolOpen() const override { return false; }
    void askForProtocol() override {}
    int probeVariantIndex() const override { return 0; }
    std::optional<std::vector<uint8_t>> writeData(uint8_t command) override
    {
        const auto it = values.find(command);
        if (it == values.end())
            return std::nullopt;
        return it->second;
    }
    void decodeReply(uint8_t command) override { decoded.push_back(command); }

    // The command bytes of the requests traced so far, from the first one at index `from`.
    std::vector<uint8_t> requestCodes(int from = 0) const
    {
        std::vector<uint8_t> codes;
        for (const QString& line : trace)
            if (line.startsWith(QStringLiteral("<= ")))
                codes.push_back(static_cast<uint8_t>(line.split(QStringLiteral("  ")).value(2).toInt(nullptr, 16)));
        // A from past the end is clamped to the count, giving an empty result instead of an
        // out-of-range erase.
        codes.erase(codes.begin(), codes.begin() + std::min<size_t>(static_cast<size_t>(from), codes.size()));
        return codes;
    }
    // The address byte of the last request with this command.
    int lastAddressOf(uint8_t command) const
    {
        // Walks the trace backwards so the latest matching request wins; -1 means none was traced.
        for (auto it = trace.rbegin(); it != trace.rend(); ++it) {
            // Dropping "<= " first makes field 1 the address and field 2 the command, e.g. "31  01
            // 06" gives address 1 for command 0x06.
            const QStringList bytes = it->mid(3).split(QStringLiteral("  "));
            if (it->startsWith(QStringLiteral("<= ")) && bytes.value(2).toInt(nullptr, 16) == command)
                return bytes.value(1).toInt(nullptr, 16);
        }
        return -1;
    }
};

using Sensor = testsupport::SimulatedDevice<sim::SensorDevice>;

// A sensor of type byte 1 with identity "LQ11"; only the firmware and the address (1 by default)
// vary between tests.
inline sim::SensorDevice::Config sensorConfig(uint8_t firmware, uint8_t address = 1)
{
    sim::SensorDevice::Config c;
    c.identity = "LQ11";
    c.typeByte = 1;
    c.firmware = firmware;
    c.address = address;
    return c;
}

// A machine on a port opened to a simulated sensor, the way the open action leaves it.
struct MachineOnSensor {
    Sensor sensor;
    brindor::TComPort port;
    FakeView view;
    // Members are built in declaration order, so port and view exist before the machine is given
    // them.
    brindor::RequestMachine machine {port, view.views()};

    // The sensor is built first so its path exists when the body opens the port on it.
    explicit MachineOnSensor(const sim::SensorDevice::Config& config) : sensor(sim::PtyServer::Options {}, config)
    {
        port.ComProp.BaudRate = brindor::br19200;
        port.ComProp.ByteSize = brindor::bs8;
        port.setInBufSize(500);
        port.setComNumber(sensor.path());
        port.Open();
        // Reading is switched on after Open, matching the state the open action leaves the port
        // in.
        port.setReadActive(true);
    }

    void startSearch()
    {
        // The start timer fires every 200 ms once started; the search runs from its ticks while a
        // test pumps.
        machine.TimerStart.setInterval(200);
        machine.TimerStart.start();
    }
};

}  // namespace brindortest
