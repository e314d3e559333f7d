#include "src/lqtool/core/one_shot_timer.h"

#include "tests/support/poll_until.h"
#include "tests/support/wait_until.h"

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
        ASSERT_TRUE(testsupport::pollUntil([&] { return fired > 0; }));
        testsupport::staysTrueFor([&] { return fired == 1; }, 50ms);
    }
    EXPECT_EQ(fired, 1);

    OneShotTimer killed(50, [&] { ++fired; });
    killed.kill();
    testsupport::staysTrueFor([&] { return fired == 1; }, 100ms);
    EXPECT_EQ(fired, 1);
}

TEST(OneShotTimer, KillWaitsForARunningCallback)
{
    std::atomic<bool> started = false;
    std::atomic<bool> finished = false;
    // The callback takes long enough that a kill which did not wait would return before it ends.
    OneShotTimer timer(0, [&] {
        started = true;
        std::this_thread::sleep_for(100ms);
        finished = true;
    });
    ASSERT_TRUE(testsupport::pollUntil([&] { return started.load(); }));
    timer.kill();
    EXPECT_TRUE(finished);
}
