#pragma once

#include "src/lqtool/core/cmd_view.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace lqtool {

// Records what the command thread shows, in order, for any view derived from CmdView; a test
// may wait for a call that the thread makes later.
template <typename View>
class RecordingView : public View {
public:
    struct Call {
        std::string what;
        std::string text;
    };

    void ShowPortState(const std::string& text) override { add("port", text); }
    void ShowLinkStatus(const std::string& text) override { add("status", text); }
    void SetCursorHourglass() override { add("hourglass"); }
    void SetCursorDefault() override { add("cursor"); }
    void ShowDevicePages() override { add("show pages"); }
    void HideDevicePages() override { add("hide pages"); }
    void ShowLinkSettings(const UartSettings& s) override
    {
        add("settings", std::to_string(s.BAUD) + " " + std::to_string(s.ADDR));
    }
    void ShowErrorBox(const std::string& text) override { add("error", text); }

    // Waits until `what` has been recorded `count` times in all.
    bool waitFor(const std::string& what, int count = 1,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5))
    {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, timeout, [&] { return countLocked(what) >= count; });
    }
    int count(const std::string& what)
    {
        std::lock_guard lock(mutex_);
        return countLocked(what);
    }
    std::vector<std::string> whats()
    {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const Call& c : calls_)
            out.push_back(c.what);
        return out;
    }
    std::vector<std::string> texts(const std::string& what)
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

protected:
    void add(const std::string& what, const std::string& text = {})
    {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back({what, text});
        }
        cv_.notify_all();
    }

private:
    int countLocked(const std::string& what) const
    {
        return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.what == what; }));
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::vector<Call> calls_;
};

}  // namespace lqtool
