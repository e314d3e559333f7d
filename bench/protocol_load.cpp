// Brindor's protocols of 1,000 and of 10,002 points, every one saved by the fitter, opened into the
// running program as the protocol selection opens them: the file read, the calibration taken up,
// the monitor's chart, marks and value list filled and the events that follow handled. A load
// that grows linearly with the points gives a ratio of 1.
#include "bench/protocol_text.h"
#include "bench/timing.h"

#include "src/brindor/settings/settings_store.h"
#include "src/brindor/main_form.h"
#include "src/brindor/monitor_form.h"

#include <QApplication>
#include <QTableWidget>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using bench::median;
using bench::seconds;

constexpr int kSmall = 1000;
constexpr int kLarge = 10002;
constexpr int kRuns = 7;

std::string writeProtocol(const std::filesystem::path& folder, int points)
{
    const std::string path = (folder / ("p" + std::to_string(points) + ".bdx")).string();
    std::ofstream(path, std::ios::binary) << bench::protocolText(points, 1, 3);
    return path;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notes on every window shown would drown the figures.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const auto folder = base / ("protocol_load." + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const QString empty = QString::fromStdString(writeProtocol(folder, 0));
    const QString small = QString::fromStdString(writeProtocol(folder, kSmall));
    const QString large = QString::fromStdString(writeProtocol(folder, kLarge));

    brindor::SettingsStore store(QString::fromStdString((folder / "Brindor.ini").string()));
    brindor::TForm1 form(store, QString::fromStdString((folder / "FMSParameter.ini").string()));
    form.show();
    QApplication::processEvents();

    bool ok = true;
    // Each load starts from an empty monitor, as the program's first load does.
    const auto load = [&](const QString& path, int points) {
        form.selection->openGivenPath(empty);
        QApplication::processEvents();
        const double s = seconds([&] {
            form.selection->openGivenPath(path);
            QApplication::processEvents();
        });
        ok = ok && form.Form5->ValueListEditor->rowCount() == points && form.session.NextPointIndex == points;
        return s;
    };
    std::vector<double> smallRuns, largeRuns;
    for (int run = 0; run < kRuns; ++run) {
        for (int i = 0; i < 10; ++i)
            smallRuns.push_back(load(small, kSmall));
        largeRuns.push_back(load(large, kLarge));
    }
    // The monitor of the large protocol shown and painted whole, as its view button shows it.
    const double shown = seconds([&] {
        form.monitor->bbOpenDiagram1Click();
        form.Form5->grab();
        QApplication::processEvents();
    });
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "a protocol did not load whole\n");
        return 1;
    }
    const double s = median(smallRuns), l = median(largeRuns);
    std::printf("user-saved points opened into the monitor, medians of %d and %d runs\n",
                static_cast<int>(smallRuns.size()), kRuns);
    std::printf("%d points: %.1f ms; %d points: %.1f ms; the monitor shown and painted: %.1f ms\n", kSmall, s * 1e3,
                kLarge, l * 1e3, shown * 1e3);
    std::printf("ratio %.3f (target <= 1.5)\n", l / (10 * s));
    return 0;
}
