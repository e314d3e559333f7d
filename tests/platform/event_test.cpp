#include "platform/event.h"

#include "tests/support/poll_until.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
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

namespace {

// Whether the thread sleeps in the kernel, as a waiter blocked on the event does.
bool sleeping(pid_t thread)
{
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto name = line.rfind(')');
    return name != std::string::npos && line.compare(name, 3, ") S") == 0;
}

}  // namespace

TEST(Event, WakesAWaiterOnAnotherThread)
{
    Event e(false);
    const pid_t waiter = gettid();
    std::thread setter([&] {
        testsupport::pollUntil([&] { return sleeping(waiter); });
        e.set();
    });
    EXPECT_TRUE(e.wait(2000));
    setter.join();
}
