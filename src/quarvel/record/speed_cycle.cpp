/*
 * Hands out kAutoSpeedCycle one speed per call with its 1-based position, and wraps to the first
 * speed after the last.
 */
#include "src/quarvel/record/speed_cycle.h"

namespace quarvel {

AutoSpeedState::Pick AutoSpeedState::next()
{
    if (AutoSpeedRestart) {
        AutoSpeedStep = 0;
        AutoSpeedRestart = false;
    }
    // Step 0 gives 19200 with progress 1.
    const Pick pick {kAutoSpeedCycle[AutoSpeedStep], static_cast<uint8_t>(AutoSpeedStep + 1)};
    ++AutoSpeedStep;
    if (AutoSpeedStep == kAutoSpeedCycle.size()) {
        AutoSpeedStep = 0;
        AutoSpeedRestart = true;
    }
    return pick;
}

}  // namespace quarvel
