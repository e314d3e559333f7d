/*
 * Keeps the set flag under one mutex: set and reset change it, and wait blocks on the condition
 * variable until the flag is true or the time runs out.
 */
#include "platform/event.h"

#include <chrono>

namespace platform {

Event::Event(bool manualReset, bool initiallySet) : manualReset_(manualReset), set_(initiallySet) {}

void Event::set()
{
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    // A manual-reset event wakes all waiters, since the flag stays set; an auto-reset event wakes
    // one.
    if (manualReset_)
        cv_.notify_all();
    else
        cv_.notify_one();
}

void Event::reset()
{
    std::lock_guard lock(mutex_);
    set_ = false;
}

bool Event::isSet() const
{
    std::lock_guard lock(mutex_);
    return set_;
}

bool Event::wait(int timeoutMs)
{
    std::unique_lock lock(mutex_);
    // A timeout of 0 checks the flag once and returns at once.
    if (timeoutMs < 0)
        cv_.wait(lock, [this] { return set_; });
    else if (!cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return set_; }))
        return false;
    // The waiter that returns consumes an auto-reset event, so the next waiter blocks again.
    if (!manualReset_)
        set_ = false;
    return true;
}

}  // namespace platform
