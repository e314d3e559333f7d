#pragma once

#include "src/quarvel/window/main_window.h"

#include "sim/sensor_device.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/simulated_device.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

using testsupport::waitUntil;

// A main window with a registry store and a start-up folder of its own, its dialogs answered by
// the test, and a simulated sensor on a pty when the test starts one.
class MainWindowTest : public ::testing::Test {
protected:
    using Sensor = testsupport::SimulatedDevice<sim::SensorDevice>;

    MainWindowTest();
    ~MainWindowTest() override;

    quarvel::TForm1& makeWindow();
    void destroyWindow();
    Sensor& startSensor(const sim::SensorDevice::Config& config);
    static sim::SensorDevice::Config sensorConfig(const std::string& identity, uint8_t typeByte,
                                                  uint8_t address = 1, bool broadcastIgnored = false);

    // Opens the sensor's port at a fixed speed from the port panel.
    void openSensorPort(int speedIndex = 3);
    // Runs the deletions the window has left for the event loop.
    static void runDeferredDeletes();
    static QString caption(int entry);

    quarvel::THandlerCommand1& link() { return objects->HandlerCommand1; }

    testsupport::TempDir temp;
    testsupport::ScriptedDialogs dialogs;
    std::filesystem::path previousFolder;
    std::unique_ptr<quarvel::QuarvelObjects> objects = std::make_unique<quarvel::QuarvelObjects>();
    std::unique_ptr<Sensor> sensor;
    std::unique_ptr<quarvel::TForm1> window;
};
