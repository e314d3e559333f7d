/*
 * Checks platform::Event: auto-reset releases one wait, manual-reset stays set until reset, and a
 * set from another thread wakes a blocked waiter.
 */
#include "platform/event.h"

#include "tests/support/poll_until.h"
#include "tests/support/thread_state.h"

#include <gtest/gtest.h>

#include <thread>

using platform::Event;

TEST(Event, AutoResetReleasesOneWaitThenClears)
{
    Event e(false);
    EXPECT_FALSE(e.wait(0));
    e.set();
    EXPECT_TRUE(e.wait(0));
    EXPECT_FALSE(e.wait(0));
}

TEST(Event, ManualResetStaysSetUntilReset)
{
    Event e(true, true);
    EXPECT_TRUE(e.wait(0));
    EXPECT_TRUE(e.wait(0));
    e.reset();
    EXPECT_FALSE(e.wait(10));
}

TEST(Event, WakesAWaiterOnAnotherThread)
{
    Event e(false);
    const pid_t waiter = gettid();
    std::thread setter([&] {
        // Waits until the waiter blocks, so set() wakes a wait instead of preceding it.
        testsupport::pollUntil([&] { return testsupport::blockedInFutex(waiter); });
        e.set();
    });
    EXPECT_TRUE(e.wait(2000));
    setter.join();
}
