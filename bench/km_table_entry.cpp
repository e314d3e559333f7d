// Entering the KM tank-calibration page: the sensor's 120-point table read in 16 chunks and one
// temperature read per point, against the simulated sensor at 19200 baud with wire time, measured
// against the time those bytes need on the line (10 bits a byte).
#include "sim/sensor_device.h"
#include "src/protocols/sensor/command_family.h"
#include "src/quarvel/devices/core/km_table.h"
#include "tests/quarvel/record/recording_main_view.h"
#include "tests/quarvel/record/simulated_session.h"

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
constexpr uint32_t kBaud = 19200;
constexpr int kRuns = 5;

// The page as far as the table is drawn on it; drawing is not measured here.
class SilentPage : public quarvel::CalibrationView {
public:
    Family viewFamily() const override { return Family::KM; }
    void clearChartSeries() override {}
    void addChartPoint(double, double) override {}
    void setBottomAxisMaximum(double) override {}
    void setDrinkFuel(int litres) override { drinkFuel_ = litres; }
    int drinkFuel() const override { return drinkFuel_; }
    void setOllFuel(int) override {}
    void SetChartRange(int) override {}

private:
    int drinkFuel_ = 0;
};

double exchangeBits(uint8_t code)
{
    const size_t request = 4u + sensor::requestPayloadLength(code, sensor::PayloadForm::KM).value_or(0);
    const size_t reply = sensor::replyLength(code, sensor::PayloadForm::KM).value_or(0);
    return static_cast<double>((request + reply) * 10);
}

}  // namespace

int main()
{
    sensor::HubDataV2 table;
    table.setLength(sensor::HubDataV2::kSize);
    table.setTankVolume(600.0f);
    table.setPointCount(sensor::HubDataV2::kMaxPoints);
    for (size_t i = 0; i < sensor::HubDataV2::kMaxPoints; ++i)
        table.setPoint(i, static_cast<uint16_t>(500 * i), static_cast<uint16_t>(550 * (i + 1)));
    table.seal();

    const double wireSeconds = (sensor::HubDataV2::kChunkCount * exchangeBits(sensor::GET_HUB_DATA) +
                                sensor::HubDataV2::kMaxPoints * exchangeBits(sensor::DATA_READ)) /
                               kBaud;
    double best = 1e9;
    bool loaded = true;
    for (int run = 0; run < kRuns; ++run) {
        testsupport::SimulatedSession session;
        session.baud = kBaud;
        session.serverOptions.wireTime = true;
        session.connect("LQ20", 0, 0x19);
        session.link.DeleyTimeMs = 500;
        session.preset([&table](auto& s) { s.hubData = table; });
        SilentPage page;
        testsupport::RecordingMainView view;
        const auto start = Clock::now();
        loaded = quarvel::loadSensorTable(session, view, page) && session.record->RowCount == 120 && loaded;
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::printf("KM table page entry, 120 points, 16 chunks and 120 temperature reads at %u baud%s:\n", kBaud,
                loaded ? "" : " (NOT loaded)");
    std::printf("  measured (best of %d): %8.1f ms\n", kRuns, best * 1000);
    std::printf("  wire time:             %8.1f ms\n", wireSeconds * 1000);
    std::printf("  ratio:                 %8.3f (target <= 1.10)\n", best / wireSeconds);
    return 0;
}
