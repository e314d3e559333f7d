#include "src/quarvel/devices/core/probe_run.h"

#include "src/quarvel/devices/core/report_mode.h"

#include <thread>

namespace quarvel {

namespace {

constexpr int kReadingsPerMean = 10;
constexpr int kReadingWaitMs = 200;
constexpr int kWriteWaitMs = 100;
constexpr float kShortedAbove = 50000;
constexpr float kClassLow = 5000;
constexpr float kClassHigh = 15000;
constexpr float kClassHLow = 1000;
constexpr float kClassHHigh = 2000;
constexpr int kPresenceTries = 3;
constexpr int kStatusConnectProbe = 1;
constexpr int kStatusNoProbe = 2;
constexpr uint8_t kClassL = 0;
constexpr uint8_t kClassH = 1;
constexpr int kCoarseWindow = 1000;
constexpr int kCoarseMinIterations = 10;
constexpr int kFineWindow = 10;
constexpr int kMiddleOffset = 0x8000;
constexpr int kLargestOffset = 0xFFFF;

}  // namespace

void SleepingWaits::Sleep(std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); }

float AverageCodeC(const ProbeSteps& steps)
{
    float sum = 0;
    for (int i = 0; i < kReadingsPerMean; ++i) {
        steps.sleep(kReadingWaitMs);
        sum += steps.readCodeC();
        steps.step();
    }
    return sum * 0.1f;
}

bool ProbePresent(float mean, float bound) { return mean >= bound; }

ProbeFault ProbeFaultOf(float mean, float bound)
{
    if (!(mean > bound))
        return ProbeFault::None;
    return mean > kShortedAbove ? ProbeFault::Shorted : ProbeFault::TooLong;
}

bool ProbeClassRight(float mean) { return mean > kClassLow && mean < kClassHigh; }

bool ProbeClassRightAfterRewrite(float mean, const std::function<uint8_t()>& readSondLen)
{
    return ProbeClassRight(mean) || (readSondLen() == kClassH && mean > kClassHLow && mean < kClassHHigh);
}

bool BisectCapDacA(uint16_t target, const ProbeSteps& steps)
{
    const int t = target;
    int low = 0;
    int high = ProbeRun::kLargestDac;
    int current = ProbeRun::kLargestDac;
    for (int iterations = 1;; ++iterations) {
        steps.sleep(kReadingWaitMs);
        const int c = steps.readCodeC();
        steps.step();
        if (t - kCoarseWindow < c && c < t + kCoarseWindow)
            return true;
        if (c < t) {
            high = current;
            current = low + (high - low) / 2;
        } else {
            low = current;
            current = current + (high - current) / 2;
        }
        steps.write(static_cast<uint16_t>(current));
        steps.sleep(kWriteWaitMs);
        if (high - low <= 2 && iterations >= kCoarseMinIterations)
            return false;
    }
}

bool BisectCapOff(uint16_t target, int minIterations, const ProbeSteps& steps)
{
    const int t = target;
    int low = 0;
    int high = kLargestOffset;
    int current = kMiddleOffset;
    for (int iterations = 1;; ++iterations) {
        steps.sleep(kReadingWaitMs);
        const int c = steps.readCodeC();
        steps.step();
        if (t - kFineWindow < c && c < t + kFineWindow)
            return true;
        if (c < t)
            high = current;
        else
            low = current;
        current = low + (high - low) / 2;
        steps.write(static_cast<uint16_t>(current));
        steps.sleep(kWriteWaitMs);
        if (high - low <= 2 && iterations >= minIterations)
            return false;
    }
}

ProbeRun::ProbeRun(SensorSession& session, ProbeView& view, ProbeWaits& waits, std::function<bool()> stopRequested)
    : session_(session), view_(view), waits_(waits), stopRequested_(std::move(stopRequested))
{
    // Only this run's own requests tell whether the line died under it.
    session_.HandlerCommand1().ClearUnansweredInRow();
}

bool ProbeRun::lineLost() const
{
    const THandlerCommand1& link = session_.HandlerCommand1();
    return link.HungUp() || link.UnansweredInRow() >= kUnansweredLimit;
}

void ProbeRun::endRun()
{
    if (lineLost()) {
        view_.showLinkLost();
        return;
    }
    if (stopRequested() && settingsChanged_ && settingsWriteSkipped_ && !giveBackSettings())
        view_.showSettingsLeft();
}

bool ProbeRun::giveBackSettings()
{
    // One attempt: a sensor that leaves the first write unanswered is not waited for again.
    DeviceState& state = State();
    state.ModeA = saved_.modeA;
    state.ModeB = saved_.modeB;
    if (!session_.ApplyPReportMode() || !session_.ApplyReportMode2())
        return false;
    if (!saved_.fmsOffSet)
        return true;
    THandlerCommand1& link = session_.HandlerCommand1();
    link.SetFMSOffSet(*saved_.fmsOffSet);
    return link.ErrorWrite;
}

void ProbeRun::ShowScanStatus(int status)
{
    if (!Stopped())
        view_.ShowStatusInWindow(status);
}

void ProbeRun::StepScanProgress()
{
    if (!Stopped())
        view_.StepScanProgress();
}

void ProbeRun::Window(void (ProbeView::*callback)())
{
    if (!Stopped())
        (view_.*callback)();
}

void ProbeRun::Sleep(int ms)
{
    if (!Stopped())
        waits_.Sleep(std::chrono::milliseconds(ms));
}

uint16_t ProbeRun::ReadCodeC()
{
    return Exchange([](THandlerCommand1& link) { return link.GetCodeC(); });
}

void ProbeRun::WriteCapDacA(uint8_t value)
{
    Exchange([value](THandlerCommand1& link) { link.SetCapDacA(value); });
}

void ProbeRun::WriteCapOff(uint16_t value)
{
    Exchange([value](THandlerCommand1& link) { link.SetCapOff(value); });
}

std::optional<uint8_t> ProbeRun::ReadSondLen()
{
    return Exchange([](THandlerCommand1& link) -> std::optional<uint8_t> {
        const uint8_t value = link.GetSondLen();
        if (!link.ErrorRead)
            return std::nullopt;
        return value;
    });
}

void ProbeRun::WriteSondLen(uint8_t value)
{
    Exchange([value](THandlerCommand1& link) { link.SetSondLen(value); });
}

void ProbeRun::WriteSondParam(uint8_t value)
{
    Exchange([value](THandlerCommand1& link) { link.SetSondParam(value); });
}

void ProbeRun::writeSetting(const std::function<void()>& write)
{
    if (Stopped()) {
        settingsWriteSkipped_ = true;
        return;
    }
    settingsChanged_ = true;
    write();
}

void ProbeRun::ApplyPReportMode()
{
    writeSetting([this] { session_.ApplyPReportMode(); });
}

void ProbeRun::ApplyReportMode2()
{
    writeSetting([this] { session_.ApplyReportMode2(); });
}

void ProbeRun::writeFMSOffSet(uint16_t value)
{
    writeSetting([this, value] { session_.HandlerCommand1().SetFMSOffSet(value); });
}

void ProbeRun::saveModes()
{
    saved_.modeA = State().ModeA;
    saved_.modeB = State().ModeB;
}

void ProbeRun::saveFMSOffSet(uint16_t value) { saved_.fmsOffSet = value; }

void ProbeRun::SaveAndQuiet()
{
    saveModes();
    DeviceState& state = State();
    state.ModeA |= report_mode::kAveragingOff;
    state.ModeB &= static_cast<uint8_t>(~report_mode::kScaleStretch);
    ApplyPReportMode();
    ApplyReportMode2();
}

void ProbeRun::RestoreA()
{
    DeviceState& state = State();
    state.ModeA = report_mode::withBit(state.ModeA, report_mode::kAveragingOff,
                                       (saved_.modeA & report_mode::kAveragingOff) != 0);
    ApplyPReportMode();
}

void ProbeRun::RestoreBoth(uint8_t bitsOfB)
{
    DeviceState& state = State();
    state.ModeA = report_mode::withBit(state.ModeA, report_mode::kAveragingOff,
                                       (saved_.modeA & report_mode::kAveragingOff) != 0);
    state.ModeB = static_cast<uint8_t>((state.ModeB & ~bitsOfB) | (saved_.modeB & bitsOfB));
    ApplyPReportMode();
    ApplyReportMode2();
}

void ProbeRun::RewriteSondLen()
{
    if (const std::optional<uint8_t> sondLen = ReadSondLen())
        WriteSondLen(*sondLen);
}

ProbeSteps ProbeRun::Steps(std::function<void(uint16_t)> write)
{
    return {[this] { return ReadCodeC(); }, std::move(write), [this](int ms) { Sleep(ms); },
            [this] { StepScanProgress(); }};
}

float ProbeRun::Mean() { return AverageCodeC(Steps({})); }

bool ProbeRun::PresenceCheck(float bound, const std::function<void()>& beforeEachTry)
{
    for (int tries = 1;; ++tries) {
        if (beforeEachTry)
            beforeEachTry();
        if (ProbePresent(Mean(), bound))
            return true;
        if (tries == kPresenceTries) {
            ShowScanStatus(kStatusNoProbe);
            return false;
        }
        ShowScanStatus(kStatusConnectProbe);
    }
}

bool ProbeRun::BisectCapDacA(uint16_t target)
{
    return quarvel::BisectCapDacA(target, Steps([this](uint16_t v) { WriteCapDacA(static_cast<uint8_t>(v)); }));
}

bool ProbeRun::BisectCapOff(uint16_t target, int minIterations)
{
    return quarvel::BisectCapOff(target, minIterations, Steps([this](uint16_t v) { WriteCapOff(v); }));
}

void ProbeRun::SetByTarget(uint16_t target)
{
    const uint8_t range = target == kTargetH ? kClassH : kClassL;
    WriteSondParam(range);
    WriteSondLen(range);
}

}  // namespace quarvel
