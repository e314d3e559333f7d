/*
 * Runs one background job per object on its own std::thread: the bus address scan or a procedure
 * handed to start. The stop flag is checked before each request to the sensor, and progress and
 * results are published through atomics and a mutex-guarded identity text, so other threads can
 * read them during or after the run. The destructor asks for a stop and joins.
 */
#include "src/quarvel/link/scan_dev_thread.h"

#include "src/protocols/sensor/sensor_frame.h"
#include "src/quarvel/link/handler_command.h"

namespace quarvel {

namespace {

// After the broadcast attempt the scan tries addresses 0 to 254.
constexpr uint8_t kLastAddress = 254;

}  // namespace

TScanDevThread::TScanDevThread(THandlerCommand1& link) : link_(link) {}

TScanDevThread::~TScanDevThread()
{
    terminate();
    waitFor();
}

void TScanDevThread::start(ScanProcedure procedure)
{
    procedure_ = std::move(procedure);
    thread_ = std::thread([this] {
        Execute();
        // Set after Execute returns, whatever the mode.
        finished_ = true;
    });
}

void TScanDevThread::waitFor()
{
    if (thread_.joinable())
        thread_.join();
}

std::string TScanDevThread::IdentityText() const
{
    std::lock_guard lock(identityMutex_);
    return identityText_;
}

void TScanDevThread::storeIdentity(std::string text)
{
    std::lock_guard lock(identityMutex_);
    identityText_ = std::move(text);
}

void TScanDevThread::Execute()
{
    if (Mode == ScanMode::ScanBus)
        ScanBus();
    else if (procedure_)
        procedure_(*this);
}

void TScanDevThread::ScanBus()
{
    // 350 ms below 19200 baud, otherwise 300 ms; set back to 500 ms when the scan ends.
    link_.DeleyTimeMs = link_.SpeedPort < 19200 ? 350 : 300;
    addressesTried_ = 0;
    found_ = false;
    link_.setScanNetAddres(sensor::kBroadcastAddress);
    // If the broadcast attempt sets ErrorRead, found_ is set while foundAddress_ keeps its earlier
    // value, and the loop below does not run.
    if (!terminated_) {
        storeIdentity(link_.GetIdentDevise());
        addressesTried_ = 1;
        if (link_.ErrorRead)
            found_ = true;
    }
    // Ends at the first address whose attempt sets ErrorRead, on a stop request, or after 254, so
    // addressesTried_ reaches at most 256.
    for (int address = 0; !found_ && !terminated_ && address <= kLastAddress; ++address) {
        link_.setScanNetAddres(static_cast<uint8_t>(address));
        storeIdentity(link_.GetIdentDevise());
        ++addressesTried_;
        if (link_.ErrorRead) {
            foundAddress_ = static_cast<uint8_t>(address);
            found_ = true;
        }
    }
    // The target stays at the address that answered, so identification talks to the found sensor.
    link_.DeleyTimeMs = 500;
}

}  // namespace quarvel
