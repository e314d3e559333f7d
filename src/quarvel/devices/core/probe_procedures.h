#pragma once

#include "src/quarvel/devices/core/probe_run.h"

#include "src/quarvel/link/scan_mode.h"

#include <cstdint>
#include <functional>

namespace quarvel {

// The automatic probe procedures the scan thread runs for the device windows, one row per mode:
// the procedure and the statuses the mode shows as a line of the status memo.
struct ProbeProcedureRow {
    ScanMode mode;
    void (*run)(ProbeRun& run);
    uint64_t memoStatuses;  // bit s: status s is a memo line in this mode
};

// The row of a mode; null for a mode without a procedure here.
const ProbeProcedureRow* probeProcedureOf(ScanMode mode);

// The message-table entry of a status number (1 to 41).
int statusCaption(int status);
// Statuses 1 to 5 are shown as a message box in every mode.
bool statusIsMessageBox(int status);
bool statusIsMemoLine(ScanMode mode, int status);

// Runs the procedure of the mode, then tells the window it ended.
void runProbeProcedure(ScanMode mode, SensorSession& session, ProbeView& view, ProbeWaits& waits,
                       std::function<bool()> stopRequested = {});

// The procedures of the KT windows.
void PrepareProbe(ProbeRun& run);   // mode 2, KT 0800 normal view
void FindProbeType(ProbeRun& run);  // mode 3, KT 0800 engineering view
void FindZero(ProbeRun& run);       // mode 4, KT 0800 engineering view
void CheckProbe(ProbeRun& run);     // mode 5, KT XXL normal view
// The procedure of the KW normal view.
void AdjustFMSProbe(ProbeRun& run);  // mode 6: the stretched scale's start and the automatic upper limit

}  // namespace quarvel
