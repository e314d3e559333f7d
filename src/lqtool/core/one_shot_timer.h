#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace lqtool {

// A one-shot timer on a thread of its own: calls back once after the delay unless killed first.
// Killing it (or destroying it) waits for a callback that is running, so once kill() returns
// the callback will not run; it must not be called from the callback itself.
class OneShotTimer {
public:
    OneShotTimer(int delayMs, std::function<void()> callback);
    ~OneShotTimer();
    OneShotTimer(const OneShotTimer&) = delete;
    OneShotTimer& operator=(const OneShotTimer&) = delete;

    void kill();

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool killed_ = false;
    std::thread thread_;
};

}  // namespace lqtool
