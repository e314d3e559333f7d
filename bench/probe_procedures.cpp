// Probe procedures: each runs against the simulated sensor with the waits the procedure must make
// slept in full, and its run time is compared with the sum of those waits (a mean is ten readings
// 200 ms apart, a DAC write is followed by 100 ms, a bisection reading by 200 ms before it, the
// rewritten probe class by 500 ms, a KM length preset by 500 ms; the KW preparation waits 100 ms
// before its probe test and reads and writes the probe reference block). The simulator answers
// without wire time.
#include "sim/sensor_device.h"
#include "src/quarvel/devices/core/probe_procedures.h"
#include "tests/quarvel/record/simulated_session.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint32_t kBaud = 115200;

// Sleeps every wait in full and adds it up.
class SummedWaits : public quarvel::ProbeWaits {
public:
    void sleep(std::chrono::milliseconds wait) override
    {
        total += wait;
        std::this_thread::sleep_for(wait);
    }
    std::chrono::milliseconds total {0};
};

class StatusView : public quarvel::ProbeView {
public:
    std::string statuses;
    void ShowStatusInWindow(int status) override { statuses += std::to_string(status) + " "; }
    void StepScanProgress() override {}
    void FillProgressBar() override {}
    void ShowFirstPageOnly() override {}
    void EnableNextPage() override {}
    void ShowProbeTypeInWindow() override {}
    void ShowProbeSetUp() override {}
    void endProcedure() override {}
    void showReadWriteError(const quarvel::HeldValues&) override {}
    void showProcedureInterrupted(const quarvel::HeldValues&, bool) override {}
};

struct Run {
    const char* what;
    quarvel::ScanMode mode;
    std::string identity;
    uint8_t typeByte;
    uint8_t firmware;
    int probeMm;
};

}  // namespace

int main()
{
    const Run runs[] = {
        {"mode 2 (PrepareProbe), KT 0800, 900 mm probe", quarvel::ScanMode::PrepareProbe, "LQ11", 1, 0x54, 900},
        {"mode 6 (AdjustFMSProbe), KW, fitted 400 mm probe", quarvel::ScanMode::AdjustFMSProbe, "LQ16", 178, 0x83, 400},
        {"mode 8 (FindProbeLengthNamed), KM, 1100 mm probe", quarvel::ScanMode::FindProbeLengthNamed, "LQ20", 0, 0x19,
         1100},
    };
    std::printf("Probe procedures against the simulated sensor, %u baud, no wire time\n", kBaud);
    for (const Run& r : runs) {
        sim::ProbeConfig probe;
        probe.lengthMm = r.probeMm;
        testsupport::SimulatedSession session;
        session.baud = kBaud;
        session.connect(r.identity, r.typeByte, r.firmware, probe);
        session.link.DeleyTimeMs = 500;
        SummedWaits waits;
        StatusView view;
        const auto start = Clock::now();
        quarvel::runProbeProcedure(r.mode, session, view, waits);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const double mandated = std::chrono::duration<double>(waits.total).count();
        std::printf("  %s\n    statuses: %s\n", r.what, view.statuses.c_str());
        std::printf("    run time %8.3f s, mandated waits %8.3f s, ratio %.4f (target <= 1.05)\n", seconds, mandated,
                    seconds / mandated);
    }
    return 0;
}
