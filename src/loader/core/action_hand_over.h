#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>

namespace loader {

// The hand-over of button presses from the dialog to the worker: one pending press, which a later
// press replaces. The worker takes and clears it under the same lock the dialog posts under, so
// no press is lost between the take and the clear.
class ActionHandOver {
public:
    void post(int command);
    // A press is waiting: the running action ends at its next serial step.
    bool isSignalled() const;
    // Waits for a press and takes it.
    int take();

private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::optional<int> pending_;
};

}  // namespace loader
