// The HRM2 tool's hub write and hub read of a full table (4,000 bytes in 63 chunks, and the
// settings block) against the simulated hub with wire time at 19200 baud, each measured against
// the time its bytes need on the line (both ways, 10 bits a byte) plus the 50 ms wait the
// sequence makes after its first request.
#include "src/hrm2/core/hub_session.h"

#include "sim/hrm2_device.h"
#include "sim/pty_server.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

constexpr uint32_t kBaud = 19200;

// The window as the benchmark needs it: a page with one fuel sensor, nothing shown.
class QuietView : public hrm2::HubView {
public:
    void ShowPortState(const std::string&) override {}
    void ShowLinkStatus(const std::string&) override {}
    void ShowErrorBox(const std::string& text) override { std::fprintf(stderr, "error: %s\n", text.c_str()); }
    bool AskYesNo(const std::string&, hrm2::YesNoDefault) override { return false; }
    void ProcessMessages() override {}
    void SetCursorHourglass() override {}
    void SetCursorDefault() override {}
    void ShowLinkSettings(const lqtool::UartSettings&) override {}
    void SetProgress(int, int) override {}
    void TurnToHubPage() override {}
    void ShowHubPage(const hrm2::HubPage&) override {}
    hrm2::HubPage CollectHubPage() override { return page; }
    std::string AskHubFileToSave() override { return {}; }
    std::string AskHubFileToOpen() override { return {}; }
    void ShowDeviceParams(const hrm2::DeviceParamsPage&) override {}
    hrm2::DeviceParamsPage CollectDeviceParams() override { return {}; }
    void EnableParamsWrite(bool) override {}

    hrm2::HubPage page;
};

// Seconds the sequence takes, and its bytes on the line both ways.
struct Run {
    double seconds = 0;
    size_t bytes = 0;
    bool done = false;
};

Run measure(sim::PtyServer& server, const std::function<bool()>& sequence)
{
    server.traffic().clear();
    Run run;
    const auto start = std::chrono::steady_clock::now();
    run.done = sequence();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const auto& entry : server.traffic().entries())
        run.bytes += entry.bytes.size();
    return run;
}

void report(const char* name, const Run& run)
{
    const double floor = static_cast<double>(run.bytes) * 10 / kBaud + 0.050;
    std::printf("  %s: %zu bytes both ways\n", name, run.bytes);
    std::printf("    measured            %.3f s\n", run.seconds);
    std::printf("    wire time + 50 ms   %.3f s\n", floor);
    std::printf("    ratio               %.3f (target at most 1.10)\n", run.seconds / floor);
}

}  // namespace

int main()
{
    sim::Hrm2Hub::Config config;
    config.baud = kBaud;
    sim::Hrm2Line line(config);
    sim::PtyServer server(line, {.wireTime = true});
    server.start();

    const auto folder = std::filesystem::temp_directory_path() / ("hub_transfer." + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    QuietView view;
    hrm2::HubSession session(view, (folder / "HRM2_Install.ini").string());
    session.SetPort(server.programPath());
    session.SetBaud(kBaud);
    session.SetAddress(config.address);
    session.Open();

    // One 16-bit sensor with 960 points: 160 + 4 x 960 = 4,000 bytes.
    for (hrm2::HubSlotPage& s : view.page.slots)
        s.volume = "0.0";
    view.page.slots[0] = {1, 2, 3, 0, 2, "1000.0", "", "bench"};
    for (size_t r = 0; r < hrm2::kTablePoints; ++r)
        session.tables()[0][r] = {static_cast<uint16_t>(68 * r + 1), static_cast<float>(r)};

    const Run write = measure(server, [&] { return session.HubWrite(); });
    const Run read = measure(server, [&] { return session.HubRead(); });
    server.stop();
    std::filesystem::remove_all(folder);
    if (!write.done || !read.done || session.blocks().data.Length() != 4000) {
        std::printf("hub_transfer: the transfer failed\n");
        return 1;
    }
    std::printf("hub_transfer: 4,000-byte table (63 chunks) and the settings block at %u baud\n", kBaud);
    report("hub write", write);
    report("hub read", read);
    return 0;
}
