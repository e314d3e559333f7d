#pragma once

#include "sim/sensor_device.h"
#include "src/quarvel/link/handler_command.h"
#include "src/quarvel/record/sensor_session.h"
#include "tests/quarvel/link/simulated_line.h"
#include "tests/support/simulated_device.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The main window as the device windows see it, on a simulated sensor: the command layer, the
// mirror of the sensor with its identity, the calibration record and the report-mode writes. The
// link waits for replies as simulated_line.h says: a test means a lost reply by the Silence fault.
class SimulatedSession : public virtual quarvel::SensorSession {
public:
    using Sensor = SimulatedDevice<sim::SensorDevice>;
    using SensorState = sim::SensorDevice::State;

    // A sensor of the identity, type and firmware at address 3 (in place of any earlier one), with
    // a probe and tank when given; DeviceState holds what identification took from it.
    void connect(const std::string& identity, uint8_t typeByte, uint8_t firmware,
                 std::optional<sim::ProbeConfig> probe = std::nullopt)
    {
        sim::SensorDevice::Config config;
        config.identity = identity;
        config.typeByte = typeByte;
        config.firmware = firmware;
        config.address = 3;
        config.probe = std::move(probe);
        serve(config);
        deviceState.TypeByte = typeByte;
        deviceState.FirmwareVersion = firmware;
        deviceState.SerialNumber = 123456;
        deviceState.ManufactureDate = 42370;
    }

    // A sensor of the configuration at `baud` (in place of any earlier one), the link open on it
    // and addressing it; DeviceState as it was.
    void serve(sim::SensorDevice::Config config)
    {
        config.baud = baud;
        link.SetComEnabled(false);
        sensor = std::make_unique<Sensor>(tellingWithheldReplies(link, serverOptions), config);
        link.SpeedPort = baud;
        link.SetComName(sensor->path());
        link.SetComEnabled(true);
        link.DeleyTimeMs = kReplyDeadlineMs;
        link.setScanNetAddres(config.address);
    }

    SensorState sensorState() { return sensor->device().withState([](SensorState& s) { return s; }); }
    template <typename F>
    void preset(F&& change)
    {
        sensor->device().withState([&](SensorState& s) { change(s); });
    }
    void fault(sim::FaultKind kind, int code, int times = -1, int param = 0)
    {
        sensor->faults().add({kind, code, times, param, 0});
    }
    // The command codes the sensor received, in order, since the last call.
    std::vector<uint8_t> takeRequestCodes()
    {
        std::vector<uint8_t> codes;
        for (const auto& r : sensor->traffic().requests())
            codes.push_back(r.at(2));
        sensor->traffic().clear();
        return codes;
    }
    // The requests of one code, since the last takeRequestCodes.
    std::vector<std::vector<uint8_t>> requestsOf(uint8_t code)
    {
        std::vector<std::vector<uint8_t>> found;
        for (const auto& r : sensor->traffic().requests())
            if (r.at(2) == code)
                found.push_back(r);
        return found;
    }

    quarvel::THandlerCommand1& handlerCommand1() override { return link; }
    quarvel::DeviceState& state() override { return deviceState; }
    quarvel::CalibrationProtocol& Protocol() override { return *record; }
    sensor::HubDataV2& hubData() override { return hub; }
    std::string StartupFolder() const override { return folder; }
    bool ApplyPReportMode() override
    {
        link.SetPReportMode(deviceState.ModeA);
        return link.ErrorWrite;
    }
    bool ApplyReportMode2() override
    {
        link.SetReportMode2(deviceState.ModeB);
        return link.ErrorWrite;
    }
    bool ApplyReportMode3() override
    {
        link.SetReportMode3(deviceState.ModeC);
        return link.ErrorWrite;
    }

    quarvel::THandlerCommand1 link;
    quarvel::DeviceState deviceState;
    std::unique_ptr<quarvel::CalibrationProtocol> record = std::make_unique<quarvel::CalibrationProtocol>();
    sensor::HubDataV2 hub;
    std::unique_ptr<Sensor> sensor;
    std::string folder;    // the start-up folder, of "Temp.qvrn"
    uint32_t baud = 19200;  // of the next sensor connected
    sim::PtyServer::Options serverOptions;  // of the next sensor connected
};

}  // namespace testsupport
