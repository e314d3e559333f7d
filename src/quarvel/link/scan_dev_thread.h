#pragma once

#include "src/quarvel/link/scan_mode.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace quarvel {

class THandlerCommand1;
class TScanDevThread;

// A probe procedure, run on the scan thread. It ends soon after the thread's stop request: closing
// or opening the port waits for it.
using ScanProcedure = std::function<void(TScanDevThread&)>;

// TScanDevThread: one background run against the connected sensor: its own address scan
// (ScanMode::ScanBus) or a probe procedure handed in by the device windows, which own them. The
// object stays readable after the run ended, so the main window reads the scan's result from it.
class TScanDevThread {
public:
    explicit TScanDevThread(THandlerCommand1& link);
    // Asks the run to stop and joins it.
    ~TScanDevThread();
    TScanDevThread(const TScanDevThread&) = delete;
    TScanDevThread& operator=(const TScanDevThread&) = delete;

    // Set before start().
    ScanMode Mode = ScanMode::None;

    // Runs the address scan for ScanMode::ScanBus; for any other mode the procedure, if one is given.
    void start(ScanProcedure procedure = {});
    // The stop request: the run ends before its next request to the sensor, so a thread of a closed
    // port never talks on a port opened after it.
    void terminate() { terminated_ = true; }
    bool terminated() const { return terminated_; }
    bool finished() const { return finished_; }
    // Waits for the run to end (a run of mode 1 makes no synchronised calls, so this cannot block
    // on the GUI thread).
    void waitFor();

    // The address scan's progress and result.
    uint16_t AddressesTried() const { return addressesTried_; }
    uint8_t FoundAddress() const { return foundAddress_; }
    bool Found() const { return found_; }
    std::string IdentityText() const;

private:
    void Execute();
    void ScanBus();
    void storeIdentity(std::string text);

    THandlerCommand1& link_;
    ScanProcedure procedure_;
    std::atomic<bool> terminated_ {false};
    std::atomic<bool> finished_ {false};
    std::atomic<uint16_t> addressesTried_ {0};
    std::atomic<uint8_t> foundAddress_ {0};
    // Set only after IdentityText holds the answering sensor's identity.
    std::atomic<bool> found_ {false};
    mutable std::mutex identityMutex_;
    std::string identityText_;
    std::thread thread_;
};

}  // namespace quarvel
