/*
 * Implements the fixture. Each test runs in its own temp folder, with XDG_CONFIG_HOME pointed into
 * it so settings the window writes stay within that test. The helpers build the window, start a
 * pty sensor and open its port from the port panel.
 */
#include "tests/quarvel/window/main_window_fixture.h"

#include "src/quarvel/lang/caption_table.h"

#include <QComboBox>
#include <QCoreApplication>

#include <cstdlib>

using namespace quarvel;

MainWindowTest::MainWindowTest()
{
    // The final argument 1 overwrites any value already set.
    setenv("XDG_CONFIG_HOME", temp.file("config").c_str(), 1);
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(temp.path());
}

MainWindowTest::~MainWindowTest()
{
    // The window goes first, with its deferred deletions run, then the sensor, and the start
    // folder is restored last.
    destroyWindow();
    sensor.reset();
    std::filesystem::current_path(previousFolder);
}

TForm1& MainWindowTest::makeWindow()
{
    window = std::make_unique<TForm1>(*objects);
    return *window;
}

void MainWindowTest::destroyWindow()
{
    window.reset();
    runDeferredDeletes();
}

MainWindowTest::Sensor& MainWindowTest::startSensor(const sim::SensorDevice::Config& config)
{
    sensor = std::make_unique<Sensor>(sim::PtyServer::Options {}, config);
    return *sensor;
}

sim::SensorDevice::Config MainWindowTest::sensorConfig(const std::string& identity, uint8_t typeByte,
                                                       uint8_t address, bool broadcastIgnored)
{
    sim::SensorDevice::Config c;
    c.identity = identity;
    c.typeByte = typeByte;
    c.address = address;
    c.broadcastIgnored = broadcastIgnored;
    return c;
}

void MainWindowTest::openSensorPort(int speedIndex)
{
    // The port is set as editable combo text, so the simulator's pty path need not be in the list.
    window->cbComPort->setEditText(QString::fromStdString(sensor->path()));
    window->cbSpeedCOMPort->setCurrentIndex(speedIndex);
    window->lbOpenComClick();
}

// Only DeferredDelete events are sent, for every receiver, so other posted events stay queued.
void MainWindowTest::runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

QString MainWindowTest::caption(int entry) { return lang::captionTable().Caption(entry); }
