/*
 * Passes one int between threads: post overwrites any untaken value and wakes one waiter, take
 * blocks until a value is present and clears it.
 */
#include "src/loader/core/action_hand_over.h"

namespace loader {

void ActionHandOver::post(int command)
{
    {
        std::lock_guard lock(mutex_);
        pending_ = command;
    }
    posted_.notify_one();
}

bool ActionHandOver::isSignalled() const
{
    std::lock_guard lock(mutex_);
    return pending_.has_value();
}

int ActionHandOver::take()
{
    std::unique_lock lock(mutex_);
    posted_.wait(lock, [this] { return pending_.has_value(); });
    const int command = *pending_;
    pending_.reset();
    return command;
}

}  // namespace loader
