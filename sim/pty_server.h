#pragma once

#include "sim/device.h"
#include "sim/fault_plan.h"
#include "sim/traffic_log.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace sim {

// Serves a device on a pseudo-terminal pair: the program opens programPath(); the server reads
// what the program writes, asks the device, and writes the replies with the planned faults and,
// when asked, the time the bytes would take on a real line.
class PtyServer {
public:
    struct Options {
        bool wireTime = false;
        bool echoTraffic = false;  // each frame to standard error as well
        // Called on the serving thread when the fault plan keeps a reply from the line (silence,
        // held back): the moment a program could know that none is coming, which a test's link
        // takes in place of its deadline.
        std::function<void()> withheld {};
    };

    explicit PtyServer(Device& device);
    PtyServer(Device& device, Options options);
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    const std::string& programPath() const { return path_; }
    // The speed the program's side is set to.
    uint32_t programBaud() const;

    void start();
    void stop();

    TrafficLog& traffic() { return traffic_; }
    FaultPlan& faults() { return faults_; }

private:
    void serve();
    void send(const Reply& reply, size_t requestBytes, uint32_t baud,
              std::chrono::steady_clock::time_point requestEnd);
    void writeAll(const uint8_t* data, size_t n);
    void reportWithheld();
    void pause(std::chrono::steady_clock::time_point until);

    Device& device_;
    Options options_;
    int master_ = -1;
    int slave_ = -1;  // kept open so the line stays up while the program reopens it
    int stopFd_ = -1;
    std::string path_;
    std::thread thread_;
    std::atomic<bool> stopping_ {false};
    TrafficLog traffic_;
    FaultPlan faults_;
    std::vector<uint8_t> held_;  // a reply kept back until the next request; the serving thread's
};

}  // namespace sim
