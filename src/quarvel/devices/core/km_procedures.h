#pragma once

#include "src/quarvel/devices/core/probe_run.h"

namespace quarvel {

// The length searches of the KM windows: the presets tried from the shortest, the one whose C
// comes nearest 21000 applied.
void FindProbeLength(ProbeRun& run);       // mode 7, KM engineering view
void FindProbeLengthNamed(ProbeRun& run);  // mode 8, KM normal view: each preset named in the memo

}  // namespace quarvel
