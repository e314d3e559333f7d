// The whole "Load module into device" action with a 48-record module against the simulated boot
// loader with wire time at 57600 baud, measured against the time its bytes need on the line (both
// ways, escapes included, 10 bits a byte).
#include "src/loader/core/boot_errors.h"
#include "src/loader/core/boot_link.h"
#include "src/loader/core/loader_actions.h"

#include "sim/boot_device.h"
#include "sim/pty_server.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// The dialog as the benchmark needs it: fixed inputs, nothing shown.
class QuietView : public loader::LoaderView {
public:
    // Keeps the fixed inputs, which readInputs hands back unchanged on every call.
    explicit QuietView(loader::LoaderInputs inputs) : inputs_(std::move(inputs)) {}
    loader::LoaderInputs readInputs() override { return inputs_; }
    void showInfo(const loader::BootInfoTexts&) override {}
    void showStatus(const std::string&, const std::string&) override {}
    void setModuleFileName(const std::string&) override {}
    // Every file prompt is answered with nothing, so the action works only from the paths in the
    // inputs.
    std::optional<std::string> askModuleFile(const std::string&) override { return std::nullopt; }
    std::optional<std::string> askBackupFile(const std::string&) override { return std::nullopt; }
    // Any replace question is declined.
    bool confirmReplace(const std::string&) override { return false; }
    // Errors go to stderr, so a failed load shows why next to the failing result.
    void showError(const std::string& text) override { std::fprintf(stderr, "error: %s\n", text.c_str()); }
    void setActionsEnabled(bool) override {}
    void postExit() override {}

private:
    loader::LoaderInputs inputs_;
};

}  // namespace

int main()
{
    constexpr size_t kRecords = 48;
    const auto folder = std::filesystem::temp_directory_path() / ("module_load." + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string modulePath = (folder / "module.q25").string();
    // The module is written to the temporary folder so that the action reads it from disk as it
    // would a user's file.
    const auto module = sim::makeBootModule({.records = kRecords});
    std::ofstream(modulePath, std::ios::binary)
        .write(reinterpret_cast<const char*>(module.data()), static_cast<std::streamsize>(module.size()));

    sim::BootDevice device(sim::BootDevice::Config {});
    sim::PtyServer server(device, {.wireTime = true});
    server.start();

    loader::BootLink link([] { return false; });
    // The port is the simulated loader's end of the pty, and the module path is the file just
    // written.
    QuietView view({server.programPath(), "1", modulePath});
    loader::LoaderActions actions(link, view, folder.string());

    // Only the action itself is timed; setup and the module file are outside it.
    const auto start = std::chrono::steady_clock::now();
    const int result = actions.LoaderLoadModule();
    const double measured = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The server is stopped before its traffic log is summed, so no late bytes arrive while it is
    // read.
    server.stop();
    std::filesystem::remove_all(folder);
    if (result != 0) {
        std::printf("module_load: the load failed with %d\n", result);
        return 1;
    }

    size_t bytes = 0;
    size_t exchanges = 0;
    // Bytes are summed in both directions, and each entry not from the program counts as one
    // reply.
    for (const auto& entry : server.traffic().entries()) {
        bytes += entry.bytes.size();
        exchanges += entry.fromProgram ? 0 : 1;
    }
    // Ten bits a byte: 5,760 bytes at 57600 baud give 1.000 s.
    const double wire = static_cast<double>(bytes) * 10 / loader::BootLink::kBaud;
    const double pause = 0.5;  // the loader's fixed pause before the first record
    std::printf("module_load: %zu records, %zu replies, %zu bytes on the line both ways at %u baud\n", kRecords,
                exchanges, bytes, loader::BootLink::kBaud);
    std::printf("  measured  %.3f s\n", measured);
    std::printf("  wire time %.3f s\n", wire);
    std::printf("  ratio     %.3f (target at most 1.10)\n", measured / wire);
    // Only the measured side drops the pause: measured 2.0 s against 1.4 s of wire time gives
    // 1.429, or 1.071 without it.
    std::printf("  ratio without the fixed 0.5 s pause before the first record: %.3f\n", (measured - pause) / wire);
    return 0;
}
