// Device search: Quarvel's main window opens the port of a sensor at address 20 that ignores the
// broadcast (19200 baud, simulated wire time), scans and identifies it, and its window reads the
// settings. Compares the time from opening the port to the open window with the waits it must make.
#include "src/quarvel/window/main_window.h"

#include "sim/sensor_device.h"
#include "src/protocols/sensor/command_family.h"
#include "src/protocols/sensor/sensor_frame.h"
#include "tests/support/simulated_device.h"

#include "platform/gui/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint8_t kAddress = 20;
constexpr uint32_t kBaud = 19200;
constexpr int kRuns = 3;

// One exchange's bytes on the line at 8N1.
double exchangeSeconds(uint8_t code)
{
    const size_t request = sensor::buildRequest(kAddress, code).size();
    const size_t reply = *sensor::replyLength(code, sensor::PayloadForm::Short);
    return static_cast<double>(request + reply) * 10.0 / kBaud;
}

double peakResidentMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir folder;
    setenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit().constData(), 1);
    std::filesystem::current_path(folder.path().toStdString());
    QApplication app(argc, argv);
    platform::setDialogHandler([](const platform::DialogRequest& request) {
        std::printf("unexpected message: %s\n", request.text.toLocal8Bit().constData());
        return platform::DialogAnswer {};
    });

    sim::SensorDevice::Config config;
    config.address = kAddress;
    config.baud = kBaud;
    config.broadcastIgnored = true;
    testsupport::SimulatedDevice<sim::SensorDevice> sensor({.wireTime = true}, config);

    quarvel::QuarvelObjects objects;
    quarvel::TForm1 window(objects);
    window.show();
    window.cbComPort->setEditText(QString::fromStdString(sensor.path()));
    window.cbSpeedCOMPort->setCurrentIndex(3);

    // The broadcast and addresses 0 to 19 each wait their full 300 ms; the identity request to
    // address 20 and the device information then take their wire time, and the new window reads
    // its settings (a thermo-variant KT 0800: information, thermo parameters, mode frame, byte C).
    double expected = (1 + kAddress) * 0.300;
    for (uint8_t code : {sensor::GET_DEVICE_TYPE, sensor::READ_PARAM, sensor::READ_PARAM, sensor::GET_TERMO_PARAM,
                         sensor::GET_EXT_PARAM, sensor::GET_REP_MODE_3})
        expected += exchangeSeconds(code);
    std::printf("Finding a sensor at address %d, %u baud, broadcast ignored, wire time simulated\n", kAddress, kBaud);
    std::printf("  waits the search must make: %8.1f ms\n", expected * 1000);
    double worst = 0;
    for (int run = 1; run <= kRuns; ++run) {
        const auto start = Clock::now();
        window.lbOpenComClick();
        while (window.deviceWindowOf(quarvel::DeviceWindowKind::TForm2) == nullptr) {
            if (Clock::now() - start > std::chrono::seconds(30)) {
                std::printf("  run %d: no window after 30 s\n", run);
                return 1;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        worst = std::max(worst, seconds / expected);
        std::printf("  run %d: open to identified window %8.1f ms, ratio %.3f\n", run, seconds * 1000,
                    seconds / expected);
        if (run < kRuns)
            window.lbCloseComClick();
    }
    std::printf("  worst ratio:                %8.3f (target <= 1.05)\n", worst);
    std::printf("  peak resident memory with the window open: %.1f MB (target < 80 MB)\n", peakResidentMegabytes());
    return 0;
}
