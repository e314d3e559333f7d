#include "src/lqtool/core/one_shot_timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace lqtool;
using namespace std::chrono_literals;

TEST(OneShotTimer, FiresOnceUnlessKilledFirst)
{
    std::atomic<int> fired = 0;
    {
        OneShotTimer timer(10, [&] { ++fired; });
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(fired, 1);

    OneShotTimer killed(50, [&] { ++fired; });
    killed.kill();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(fired, 1);
}

TEST(OneShotTimer, KillWaitsForARunningCallback)
{
    std::atomic<bool> started = false;
    std::atomic<bool> finished = false;
    OneShotTimer timer(0, [&] {
        started = true;
        std::this_thread::sleep_for(100ms);
        finished = true;
    });
    while (!started)
        std::this_thread::sleep_for(1ms);
    timer.kill();
    EXPECT_TRUE(finished);
}
