#pragma once

#include "src/quarvel/devices/core/probe_held.h"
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
    // The sensor stopped answering (or its port hung up), or refused or left unanswered a write of
    // the procedure, which stopped there: Caption139 with the interruption (what the sensor may hold
    // of what the procedure set), and the window as after the procedure's other failures, without
    // asking the sensor anything more.
    virtual void showReadWriteError(const HeldValues& held) = 0;
    // A procedure stopped under way (its port closing) could not give the sensor back all it set:
    // the interruption, after Caption139 when the sensor left a give-back unanswered.
    virtual void showProcedureInterrupted(const HeldValues& held, bool sensorSilent) = 0;
};

// How a procedure waits: slept in full in the program and the benchmark, skipped in tests.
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
// with the steps the procedures share. Once the run is asked to stop (the port is closing), has
// lost the sensor or has had a write refused or left unanswered, it sends nothing, waits for
// nothing and calls no window, so it runs to its end at once; endRun() then ends it on the sensor
// and says what the fitter must know.
// Every write of the run is noted against what the sensor held at the start, so that the run
// knows at each moment what the sensor may hold of what it set.
class ProbeRun {
public:
    static constexpr uint16_t kTargetH = 1600;      // a probe above 725 mm
    static constexpr uint16_t kTargetL = 10000;     // a probe below 185 mm
    static constexpr uint8_t kLargestDac = 62;
    // Requests in a row without a reply that count as a dead line.
    static constexpr uint32_t kUnansweredLimit = 3;

    ProbeRun(SensorSession& session, ProbeView& view, ProbeWaits& waits, std::function<bool()> stopRequested = {});

    bool stopped() const { return stopRequested() || lineLost() || writeFailed_; }
    // The sensor left three requests in a row unanswered, or its port hung up.
    bool lineLost() const;
    DeviceState& state() { return session_.state(); }
    // After the procedure. A lost sensor is reported with what it may hold, as is one that left a
    // procedure's last requests unanswered (its last settings may not have been taken). A run
    // stopped before its own end, or by a write refused or left unanswered, gives back, one attempt
    // each, what it changed and knows the old value of: the class it found (which loads that
    // class's zero again), the KM preset it found, the reference block, bytes A and B and the start
    // code; what the sensor may still hold after that is reported, after a failed write always. A
    // zero the run saved for class L or H replaced one it never read: it stays, and is reported.
    void endRun();
    // What the sensor may hold now that the run set.
    HeldValues held() const;

    // The window.
    void ShowScanStatus(int status);
    void StepScanProgress();
    void window(void (ProbeView::*callback)());
    void sleep(int ms);

    // One exchange with the sensor, unless the run stopped (then a value-initialised result); in
    // the give-back after a stop, until a request there goes unanswered.
    template <typename F>
    auto exchange(F&& f) -> std::invoke_result_t<F, THandlerCommand1&>
    {
        using Result = std::invoke_result_t<F, THandlerCommand1&>;
        if (!mayExchange())
            return Result();
        return f(session_.handlerCommand1());
    }
    uint16_t readCodeC();
    void writeCapDacA(uint8_t value);
    void writeCapOff(uint16_t value);
    // The probe class; nothing without a reply. The first one read before any class was written is
    // the class the sensor held.
    std::optional<uint8_t> readSondLen();
    void writeSondLen(uint8_t value);
    // Saves the DAC values live as the zero of class L (0) or H (1).
    void writeSondParam(uint8_t range);
    void ApplyPReportMode();
    void ApplyReportMode2();
    void writeFMSOffSet(uint16_t value);
    // The KM preset of a row (ApplyProbePreset).
    void applyPreset(uint8_t row);
    // The KW probe reference block; true when acknowledged, and then DeviceState holds it.
    bool writeReferenceBlock(const sensor::ProbeReferenceBlock& block);

    // What the sensor held before the run changed it, which a stop gives back.
    // Bytes A and B.
    void saveModes();
    void saveFMSOffSet(uint16_t value);
    // The row FindProbePreset found; 255 (no preset matched) is not given back.
    void savePreset(uint8_t row);
    void saveReferenceBlock(const sensor::ProbeReferenceBlock& block);

    // The common steps.
    void saveAndQuiet();
    void restoreA();
    // A bit 6 and the given bits of B (scale stretching unless told) back as saved.
    void restoreBoth(uint8_t bitsOfB = report_mode::kScaleStretch);
    // The class read back and written again (which loads that class's zero); a read without a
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
        std::optional<uint8_t> modeA;
        std::optional<uint8_t> modeB;
        std::optional<uint16_t> fmsOffSet;
        std::optional<uint8_t> sondLen;
        std::optional<uint8_t> preset;
        std::optional<sensor::ProbeReferenceBlock> referenceBlock;
    };

    bool stopRequested() const { return stopRequested_ && stopRequested_(); }
    // One write, as exchange(); nothing unless it went out, else whether it was acknowledged. A write
    // refused or left unanswered stops the run, a search's too: the sensor may not hold what the run
    // goes on from, and a search that steers by a value not taken misses without saying why.
    template <typename F>
    std::optional<bool> write(F&& f)
    {
        const auto acknowledged = exchange([&f](THandlerCommand1& link) -> std::optional<bool> { return f(link); });
        if (acknowledged && !*acknowledged)
            writeFailed_ = true;
        return acknowledged;
    }
    // Whether the next exchange may go out: not after a stop, but during the give-back that follows
    // it, until a request there goes unanswered.
    bool mayExchange();
    bool giveBackCut() const;
    // Gives back what a stopped run changed; false when the sensor left a write unanswered.
    bool giveBack();
    // A write's outcome against the value the sensor held: given back when acknowledged with that
    // value, else possibly held.
    void noteWrite(HeldValue value, bool backAsSaved);
    // The bits of a settings byte that may differ from the byte saved, after its write.
    static void noteModeByte(uint8_t& changed, uint8_t written, std::optional<uint8_t> saved, bool acknowledged);
    ProbeSteps steps(std::function<void(uint16_t)> write);
    THandlerCommand1& link() { return session_.handlerCommand1(); }

    SensorSession& session_;
    ProbeView& view_;
    ProbeWaits& waits_;
    std::function<bool()> stopRequested_;
    SavedSettings saved_;
    HeldValues changed_;
    uint8_t changedA_ = 0;
    uint8_t changedB_ = 0;
    bool classWritten_ = false;
    // An exchange was left out after the stop request: the run ended before its own end.
    bool cutShort_ = false;
    // A write of the run was refused or left unanswered.
    bool writeFailed_ = false;
    bool givingBack_ = false;
};

}  // namespace quarvel
