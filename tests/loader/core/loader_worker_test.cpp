#include "tests/loader/core/recording_view.h"

#include "src/loader/core/action_hand_over.h"
#include "src/loader/core/boot_errors.h"
#include "src/loader/core/loader_worker.h"

#include "sim/boot_device.h"
#include "tests/support/due_mark.h"
#include "tests/support/poll_until.h"
#include "tests/support/simulated_device.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using loadertest::RecordingView;
using sim::BootDevice;
using namespace std::chrono_literals;

using testsupport::DueMark;
using testsupport::pollUntil;
using testsupport::waitUntil;

TEST(ActionHandOver, LaterPressReplacesOneNotYetTaken)
{
    loader::ActionHandOver handOver;
    EXPECT_FALSE(handOver.isSignalled());
    handOver.post(loader::kStopButton);
    handOver.post(loader::kExitCommand);
    EXPECT_TRUE(handOver.isSignalled());
    EXPECT_EQ(handOver.take(), loader::kExitCommand);
    EXPECT_FALSE(handOver.isSignalled());
}

// Every press posted while the worker takes is either taken or still signalled afterwards.
TEST(ActionHandOver, NoPressIsLostBetweenTakeAndClear)
{
    loader::ActionHandOver handOver;
    constexpr int kPresses = 20000;
    std::thread presser([&] {
        for (int i = 1; i <= kPresses; ++i)
            handOver.post(i);
    });
    int last = 0;
    while (last != kPresses) {
        const int taken = handOver.take();
        ASSERT_GT(taken, last);
        last = taken;
    }
    presser.join();
    EXPECT_FALSE(handOver.isSignalled());
}

class LoaderWorkerTest : public ::testing::Test {
protected:
    testsupport::SimulatedDevice<BootDevice> device {{}, BootDevice::Config {}};
    loader::ActionHandOver handOver;
    loader::BootLink link {[this] { return handOver.isSignalled(); }};
    RecordingView view;
    loader::LoaderActions actions {link, view, "/tmp"};
    loader::LoaderWorker worker {actions, view, handOver};

    void SetUp() override
    {
        view.inputs.port = device.path();
        view.inputs.address = std::to_string(1);
        ASSERT_TRUE(worker.start());
    }
    void TearDown() override
    {
        handOver.post(loader::kExitCommand);
        EXPECT_TRUE(worker.waitEnded(3000));
    }
    // The device does not answer; "Find / Get Info" runs until a press ends it.
    void startEndlessFind()
    {
        device.faults().add({sim::FaultKind::Silence, -1, -1});
        handOver.post(loader::kFindButton);
        ASSERT_TRUE(pollUntil([&] { return !view.statuses().empty(); }));
    }
};

TEST_F(LoaderWorkerTest, StopEndsTheActionWithinOneSerialWait)
{
    startEndlessFind();
    // Once the simulator has the request, the action waits for the reply.
    ASSERT_TRUE(pollUntil([&] { return !device.traffic().requests().empty(); }));
    handOver.post(loader::kStopButton);
    // The wait under way runs out (250 ms) and the next step sees the press: the box is up by a mark
    // as long again later, well before the exchange's three attempts left would have run.
    const DueMark late(500ms, [&] { return !view.errors().empty(); });
    ASSERT_TRUE(waitUntil([&] { return late.passed(); }, 5000));
    EXPECT_TRUE(late.metInTime());
    EXPECT_EQ(view.errors(), std::vector<std::string> {"Canceled."});
    // Disabled for the action, enabled after it; the Stop press is then taken and does nothing more.
    ASSERT_TRUE(pollUntil([&] { return view.enabledChanges().size() == 4; }));
    EXPECT_EQ(view.enabledChanges(), (std::vector<bool> {false, true, false, true}));
    EXPECT_EQ(view.exitsPosted(), 0);
}

TEST_F(LoaderWorkerTest, ExitDuringAnActionCancelsItThenHandsTheExitBack)
{
    startEndlessFind();
    handOver.post(loader::kStopButton);
    handOver.post(loader::kExitCommand);
    ASSERT_TRUE(worker.waitEnded(2000));
    EXPECT_EQ(view.errors(), std::vector<std::string> {"Canceled."}) << "cancelled once";
    EXPECT_EQ(view.exitsPosted(), 1);
    EXPECT_TRUE(loader::BootLink::BootPortExists(device.path())) << "the action closed its port";
}

TEST_F(LoaderWorkerTest, ExitWhileIdleIsHandedBack)
{
    handOver.post(loader::kExitCommand);
    ASSERT_TRUE(worker.waitEnded(2000));
    EXPECT_EQ(view.exitsPosted(), 1);
    EXPECT_TRUE(view.errors().empty());
    EXPECT_EQ(view.enabledChanges(), std::vector<bool> {false});
}

TEST_F(LoaderWorkerTest, ActionErrorIsShownOnce)
{
    view.inputs.port = "/dev/no-such-port";
    handOver.post(loader::kActivateButton);
    ASSERT_TRUE(pollUntil([&] { return view.enabledChanges().size() == 2; }));
    EXPECT_EQ(view.errors(), std::vector<std::string> {"COM-Port is busy or not exist."});
}

}  // namespace
