#pragma once

#include "src/quarvel/devices/core/report_mode.h"

#include "src/quarvel/link/handler_command.h"
#include "src/quarvel/record/sensor_session.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>

namespace quarvel {

// What a probe procedure reports to the window that started it. The window's side makes each call
// a synchronised call on the GUI thread that does nothing once the window is gone.
class ProbeView {
public:
    virtual ~ProbeView() = default;
    // Statuses 1 to 5 as a message box (the procedure waits until it is closed), then the status
    // memo line where the running mode shows one.
    virtual void ShowStatusInWindow(int status) = 0;
    virtual void StepScanProgress() = 0;
    virtual void FillProgressBar() = 0;
    virtual void ShowFirstPageOnly() = 0;
    virtual void EnableNextPage() = 0;
    // Reads the probe class (on the GUI thread, while the procedure waits) and shows it, then gives
    // the page its controls back.
    virtual void ShowProbeTypeInWindow() = 0;
    virtual void ShowProbeSetUp() = 0;
    // The ends of the KM length searches, which only the KM windows start: mode 7 shows the preset
    // the sensor holds now (read on the GUI thread) and gives the probe controls back; mode 8 gives
    // the preparation page its next button.
    virtual void EndProbePresetSearch() {}
    virtual void EndKmPreparation() {}
    // After the procedure's last exchange: the window and the main window's panels are usable again.
    virtual void endProcedure() = 0;
    // The sensor stopped answering (or its port hung up) and the procedure stopped where it was:
    // Caption139, and the window as after the procedure's other failures, without asking the
    // sensor anything more.
    virtual void showLinkLost() = 0;
    // A procedure stopped under way could not give the sensor back its settings bytes: the sensor
    // may still hold what the procedure set.
    virtual void showSettingsLeft() = 0;
};

// How a procedure waits: the Part's times in full in the program and the benchmark, shortened
// in tests.
class ProbeWaits {
public:
    virtual ~ProbeWaits() = default;
    virtual void sleep(std::chrono::milliseconds wait) = 0;
};

class SleepingWaits : public ProbeWaits {
public:
    void sleep(std::chrono::milliseconds wait) override;
};

// What a mean and a bisection do, so that they run over any code function: read C, write the DAC
// value being searched (a bisection), wait, and advance the progress bar.
struct ProbeSteps {
    std::function<uint16_t()> readCodeC;
    std::function<void(uint16_t)> write;
    std::function<void(int ms)> sleep;
    std::function<void()> step;
};

// AverageCodeC: ten readings of C 200 ms apart, summed in a 32-bit float, times 0.1; a reading
// without a reply counts 0.
float AverageCodeC(const ProbeSteps& steps);
// Threshold tests on a mean, strictly as written: a mean equal to a bound fails a strict test.
bool probePresent(float mean, float bound);  // at least the bound
enum class ProbeFault : uint8_t { None, Shorted, TooLong };
ProbeFault probeFaultOf(float mean, float bound);  // above the bound: shorted above 50000, else too long
bool probeClassRight(float mean);                  // 5000 < mean < 15000
// The probe class found at the rewrite: a standard class's window, or class H's 1000 < mean < 2000.
bool probeClassRightAfterRewrite(float mean, const std::function<uint8_t()>& readSondLen);
// The bisections towards a target code; true when it was reached. CapDacA starts from 62 (written
// before), CapOff from 0x8000 with at least `minIterations` iterations.
bool bisectCapDacA(uint16_t target, const ProbeSteps& steps);
bool bisectCapOff(uint16_t target, int minIterations, const ProbeSteps& steps);

// The status numbers the procedures show (ShowStatusInWindow).
namespace probe_status {
inline constexpr int kNoProbe = 2;
inline constexpr int kShorted = 3;
inline constexpr int kTooLong = 4;
inline constexpr int kConfigurationError = 5;
inline constexpr int kCheckingPresence = 6;
inline constexpr int kCheckingProbe = 7;
inline constexpr int kSelectingType = 8;
inline constexpr int kFirstRangeTest = 7;  // + class 2 to 7: statuses 9 to 14
inline constexpr int kAdjusting = 15;
inline constexpr int kAdjustingL = 16;
inline constexpr int kAdjustingH = 17;
inline constexpr int kDone = 18;
inline constexpr int kFirstPresetStatus = 19;  // + KM preset 0 to 20
inline constexpr int kSettingLowerValue = 40;
inline constexpr int kSettingFullScale = 41;
inline constexpr int kLastStatus = 41;
}  // namespace probe_status

// One run of a probe procedure on the scan thread: the sensor, the starting window and the waits,
// with the steps the procedures share. Once the run is asked to stop (the port is closing) or has
// lost the sensor, it sends nothing, waits for nothing and calls no window, so it runs to its end
// at once; endRun() then says what the fitter must know.
class ProbeRun {
public:
    static constexpr uint16_t kTargetH = 1600;      // a probe above 725 mm
    static constexpr uint16_t kTargetL = 10000;     // a probe below 185 mm
    static constexpr uint8_t kLargestDac = 62;
    // Requests in a row without a reply that count as a dead line.
    static constexpr uint32_t kUnansweredLimit = 3;

    ProbeRun(SensorSession& session, ProbeView& view, ProbeWaits& waits, std::function<bool()> stopRequested = {});

    bool stopped() const { return stopRequested() || lineLost(); }
    // The sensor left three requests in a row unanswered, or its port hung up.
    bool lineLost() const;
    DeviceState& state() { return session_.state(); }
    // After the procedure: a lost sensor is reported; a run stopped before its own ends put the
    // settings back gives back the bytes it saved, once, and tells the fitter when that failed.
    void endRun();

    // The window.
    void ShowScanStatus(int status);
    void StepScanProgress();
    void window(void (ProbeView::*callback)());
    void sleep(int ms);

    // One exchange with the sensor, unless the run was asked to stop (then a value-initialised
    // result).
    template <typename F>
    auto exchange(F&& f) -> std::invoke_result_t<F, THandlerCommand1&>
    {
        using Result = std::invoke_result_t<F, THandlerCommand1&>;
        if (stopped())
            return Result();
        return f(session_.handlerCommand1());
    }
    uint16_t readCodeC();
    void writeCapDacA(uint8_t value);
    void writeCapOff(uint16_t value);
    // The probe class; nothing without a reply.
    std::optional<uint8_t> readSondLen();
    void writeSondLen(uint8_t value);
    void writeSondParam(uint8_t value);
    // The writes of what a stop gives back.
    void ApplyPReportMode();
    void ApplyReportMode2();
    void writeFMSOffSet(uint16_t value);

    // The common steps.
    // Bytes A and B as they are before the run changes them, and the start code it zeroes.
    void saveModes();
    void saveFMSOffSet(uint16_t value);
    void saveAndQuiet();
    void restoreA();
    // A bit 6 and the given bits of B (scale stretching unless told) back as saved.
    void restoreBoth(uint8_t bitsOfB = report_mode::kScaleStretch);
    // The class read back and written again (a class 2 to 7 so restores its zero); a read without a
    // reply writes nothing.
    void rewriteSondLen();
    float mean();
    // Up to three tries at the bound: statuses 1 after a failing first and second try, 2 after the
    // third. `beforeEachTry` may be empty.
    bool presenceCheck(float bound, const std::function<void()>& beforeEachTry);
    bool bisectCapDacA(uint16_t target);
    bool bisectCapOff(uint16_t target, int minIterations);
    void setByTarget(uint16_t target);

private:
    struct SavedSettings {
        uint8_t modeA = 0;
        uint8_t modeB = 0;
        std::optional<uint16_t> fmsOffSet;
    };

    bool stopRequested() const { return stopRequested_ && stopRequested_(); }
    ProbeSteps steps(std::function<void(uint16_t)> write);
    void writeSetting(const std::function<void()>& write);
    // Bytes A and B, then the start code, as saved; false at the first write not acknowledged.
    bool giveBackSettings();

    SensorSession& session_;
    ProbeView& view_;
    ProbeWaits& waits_;
    std::function<bool()> stopRequested_;
    SavedSettings saved_;
    // A saved setting was changed on the sensor, and a write of the settings was skipped since:
    // the run stopped before its own ends put them back.
    bool settingsChanged_ = false;
    bool settingsWriteSkipped_ = false;
};

}  // namespace quarvel
