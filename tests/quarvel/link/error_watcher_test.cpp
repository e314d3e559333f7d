#include "src/quarvel/link/error_watcher.h"

#include "sim/sensor_device.h"
#include "src/protocols/sensor/command_family.h"
#include "src/quarvel/link/handler_command.h"
#include "tests/quarvel/link/simulated_line.h"
#include "tests/support/poll_until.h"
#include "tests/support/simulated_device.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <chrono>

using namespace quarvel;

namespace {

using Sensor = testsupport::SimulatedDevice<sim::SensorDevice>;

// Counts the messages the watcher has shown, and records on which thread.
class RecordingDisplay : public LinkErrorDisplay {
public:
    void showLinkError() override
    {
        ++shown;
        onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
    }
    size_t shown = 0;
    bool onGuiThread = true;
};

class ErrorWatcherTest : public ::testing::Test {
protected:
    ErrorWatcherTest() : sensor(testsupport::tellingWithheldReplies(link), sim::SensorDevice::Config {})
    {
        link.SetComName(sensor.path());
        link.SetComEnabled(true);
        link.DeleyTimeMs = testsupport::kReplyDeadlineMs;
        link.setScanNetAddres(1);
    }

    void failPolls(int count)
    {
        sensor.faults().add({sim::FaultKind::Silence, sensor::DATA_READ, count, 0, 0});
        for (int i = 0; i < count; ++i) {
            link.ReadLevelData(level);
            ASSERT_FALSE(link.ErrorRead);
        }
    }

    THandlerCommand1 link;
    Sensor sensor;  // ends before the link it tells of withheld replies
    THandlerCommand1::LevelFrame level {};
    RecordingDisplay display;
};

TEST_F(ErrorWatcherTest, ShowsTheMessageOncePerSeriesOfFailedPolls)
{
    TErrorConnectDev watcher(link, qApp, display);
    const auto shown = [this](size_t count) { return [this, count] { return display.shown >= count; }; };
    failPolls(10);
    ASSERT_TRUE(testsupport::waitUntil(shown(1), 10000));
    failPolls(2);
    // The GUI thread's events are served meanwhile, as the main window's event loop would.
    EXPECT_TRUE(testsupport::staysTrueFor([&] { return display.shown == 1; }, std::chrono::milliseconds(300)));
    ASSERT_EQ(display.shown, 1u);
    EXPECT_TRUE(display.onGuiThread);

    link.ReadLevelData(level);
    ASSERT_TRUE(link.ErrorRead);
    failPolls(1);
    ASSERT_TRUE(testsupport::waitUntil(shown(2), 10000));
    EXPECT_TRUE(testsupport::staysTrueFor([&] { return display.shown == 2; }, std::chrono::milliseconds(300)));
    EXPECT_EQ(display.shown, 2u);
}

TEST_F(ErrorWatcherTest, StopsCleanlyWhileItsCallWaitsForTheGuiThread)
{
    TErrorConnectDev watcher(link, qApp, display);
    failPolls(1);
    // Once the watcher has taken the link's error event it waits for the GUI thread, which serves
    // no events here; stopping there must neither hang nor show the box.
    ASSERT_TRUE(testsupport::pollUntil([&] { return !link.LinkErrorEvent.isSet(); }));
    watcher.stop();
    EXPECT_EQ(display.shown, 0u);
    watcher.stop();
}

}  // namespace
