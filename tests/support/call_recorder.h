#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

// The calls a fake view has seen, in order, each a name and a text; safe to record from a worker
// thread while the test reads, and a test may wait for a call that comes later.
class CallRecorder {
public:
    struct Call {
        std::string what;
        std::string text;
    };

    void add(std::string what, std::string text = {})
    {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back({std::move(what), std::move(text)});
        }
        changed_.notify_all();
    }

    // Waits until `what` has been recorded `count` times in all.
    bool waitFor(const std::string& what, int count = 1,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return countLocked(what) >= count; });
    }
    int count(const std::string& what) const
    {
        std::lock_guard lock(mutex_);
        return countLocked(what);
    }
    size_t size() const
    {
        std::lock_guard lock(mutex_);
        return calls_.size();
    }
    std::vector<std::string> whats() const
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const Call& c : calls_)
            out.push_back(c.what);
        return out;
    }
    std::vector<std::string> texts(const std::string& what) const
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const Call& c : calls_)
            if (c.what == what)
                out.push_back(c.text);
        return out;
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

private:
    int countLocked(const std::string& what) const
    {
        return static_cast<int>(
            std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.what == what; }));
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Call> calls_;
};

}  // namespace testsupport
