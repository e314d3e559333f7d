#pragma once

#include "sim/pty_server.h"

#include <utility>

namespace testsupport {

// A simulated device served on its own pty for the length of a test.
template <typename DeviceT>
class SimulatedDevice {
public:
    template <typename... Args>
    explicit SimulatedDevice(sim::PtyServer::Options options, Args&&... args)
        : device_(std::forward<Args>(args)...), server_(device_, options)
    {
        server_.start();
    }

    DeviceT& device() { return device_; }
    sim::PtyServer& server() { return server_; }
    const std::string& path() const { return server_.programPath(); }
    sim::TrafficLog& traffic() { return server_.traffic(); }
    sim::FaultPlan& faults() { return server_.faults(); }

private:
    DeviceT device_;
    sim::PtyServer server_;
};

}  // namespace testsupport
