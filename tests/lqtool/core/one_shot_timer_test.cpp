#include "src/lqtool/core/one_shot_timer.h"

#include "tests/support/poll_until.h"
#include "tests/support/thread_state.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

using namespace lqtool;
using namespace std::chrono_literals;

TEST(OneShotTimer, FiresOnceUnlessKilledFirst)
{
    std::atomic<int> fired = 0;
    {
        OneShotTimer timer(10, [&] { ++fired; });
        ASSERT_TRUE(testsupport::pollUntil([&] { return fired > 0; }));
        EXPECT_TRUE(testsupport::staysTrueFor([&] { return fired == 1; }, 50ms));
    }
    EXPECT_EQ(fired, 1);

    OneShotTimer killed(50, [&] { ++fired; });
    killed.kill();
    EXPECT_TRUE(testsupport::staysTrueFor([&] { return fired == 1; }, 100ms));
    EXPECT_EQ(fired, 1);
}

TEST(OneShotTimer, KillWaitsForARunningCallback)
{
    std::atomic<bool> started = false;
    std::atomic<bool> finished = false;
    // The callback ends only once the test's thread blocks in kill(), so a kill that did not wait
    // for it would return before it ends.
    const pid_t killer = gettid();
    OneShotTimer timer(0, [&] {
        started = true;
        testsupport::pollUntil([&] { return testsupport::blockedInFutex(killer); });
        finished = true;
    });
    ASSERT_TRUE(testsupport::pollUntil([&] { return started.load(); }));
    timer.kill();
    EXPECT_TRUE(finished);
}
