#pragma once

#include "src/quarvel/devices/core/probe_run.h"

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

// The window as a procedure sees it: what it was told, in order.
class RecordingProbeView : public quarvel::ProbeView {
public:
    std::vector<int> statuses;
    std::vector<std::string> calls;  // every callback but the statuses and the progress steps
    int steps = 0;
    quarvel::HeldValues held;  // what the sensor may hold, as the last interruption said

    void ShowStatusInWindow(int status) override { statuses.push_back(status); }
    void StepScanProgress() override { ++steps; }
    void FillProgressBar() override { calls.push_back("FillProgressBar"); }
    void ShowFirstPageOnly() override { calls.push_back("ShowFirstPageOnly"); }
    void EnableNextPage() override { calls.push_back("EnableNextPage"); }
    void ShowProbeTypeInWindow() override { calls.push_back("ShowProbeTypeInWindow"); }
    void ShowProbeSetUp() override { calls.push_back("ShowProbeSetUp"); }
    void EndProbePresetSearch() override { calls.push_back("EndProbePresetSearch"); }
    void EndKmPreparation() override { calls.push_back("EndKmPreparation"); }
    void endProcedure() override { calls.push_back("EndProcedure"); }
    void showReadWriteError(const quarvel::HeldValues& values) override
    {
        calls.push_back("showReadWriteError");
        held = values;
    }
    void showProcedureInterrupted(const quarvel::HeldValues& values, bool sensorSilent) override
    {
        calls.push_back(sensorSilent ? "showProcedureInterrupted, silent" : "showProcedureInterrupted");
        held = values;
    }
};

// No time passes; the waits asked for are added up.
class CountedWaits : public quarvel::ProbeWaits {
public:
    void sleep(std::chrono::milliseconds wait) override { total += wait; }
    std::chrono::milliseconds total {0};
};

}  // namespace testsupport
