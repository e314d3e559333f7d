#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Checks the condition every millisecond until it holds or the time is up, for tests with no
// event loop to pump (testsupport::waitUntil pumps one); true when it held.
inline bool pollUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds timeout = std::chrono::seconds(5))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
