#pragma once

#include <condition_variable>
#include <mutex>

namespace platform {

// A Win32-style event: auto-reset events release one waiter and clear themselves,
// manual-reset events stay set until reset.
class Event {
public:
    explicit Event(bool manualReset, bool initiallySet = false);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void set();
    void reset();
    bool isSet() const;

    // Waits until set; timeoutMs < 0 waits without limit. Returns true when the event was set.
    bool wait(int timeoutMs = -1);

private:
    const bool manualReset_;
    bool set_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
};

}  // namespace platform
