/*
 * Runs the delay on its own thread: the thread waits on the condition variable until the delay
 * passes or killed_ is set, then calls back outside the lock, so kill() can set the flag while the
 * callback runs and the join waits for it to end.
 */
#include "src/lqtool/core/one_shot_timer.h"

#include <chrono>

namespace lqtool {

OneShotTimer::OneShotTimer(int delayMs, std::function<void()> callback)
{
    thread_ = std::thread([this, delayMs, callback = std::move(callback)] {
        {
            std::unique_lock lock(mutex_);
            // The predicate also covers a kill made before the wait began and spurious wakeups;
            // true means killed, and the callback is skipped.
            if (cv_.wait_for(lock, std::chrono::milliseconds(delayMs), [this] { return killed_; }))
                return;
        }
        callback();
    });
}

OneShotTimer::~OneShotTimer() { kill(); }

void OneShotTimer::kill()
{
    {
        std::lock_guard lock(mutex_);
        killed_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

}  // namespace lqtool
