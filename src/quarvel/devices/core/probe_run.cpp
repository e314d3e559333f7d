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

void SleepingWaits::sleep(std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); }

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

bool probePresent(float mean, float bound) { return mean >= bound; }

ProbeFault probeFaultOf(float mean, float bound)
{
    if (!(mean > bound))
        return ProbeFault::None;
    return mean > kShortedAbove ? ProbeFault::Shorted : ProbeFault::TooLong;
}

bool probeClassRight(float mean) { return mean > kClassLow && mean < kClassHigh; }

bool probeClassRightAfterRewrite(float mean, const std::function<uint8_t()>& readSondLen)
{
    return probeClassRight(mean) || (readSondLen() == kClassH && mean > kClassHLow && mean < kClassHHigh);
}

bool bisectCapDacA(uint16_t target, const ProbeSteps& steps)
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

bool bisectCapOff(uint16_t target, int minIterations, const ProbeSteps& steps)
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
    session_.handlerCommand1().clearUnansweredInRow();
}

bool ProbeRun::lineLost() const
{
    const THandlerCommand1& link = session_.handlerCommand1();
    return link.hungUp() || link.unansweredInRow() >= kUnansweredLimit;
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
    DeviceState& state = this->state();
    state.ModeA = saved_.modeA;
    state.ModeB = saved_.modeB;
    if (!session_.ApplyPReportMode() || !session_.ApplyReportMode2())
        return false;
    if (!saved_.fmsOffSet)
        return true;
    THandlerCommand1& link = session_.handlerCommand1();
    link.SetFMSOffSet(*saved_.fmsOffSet);
    return link.ErrorWrite;
}

void ProbeRun::ShowScanStatus(int status)
{
    if (!stopped())
        view_.ShowStatusInWindow(status);
}

void ProbeRun::StepScanProgress()
{
    if (!stopped())
        view_.StepScanProgress();
}

void ProbeRun::window(void (ProbeView::*callback)())
{
    if (!stopped())
        (view_.*callback)();
}

void ProbeRun::sleep(int ms)
{
    if (!stopped())
        waits_.sleep(std::chrono::milliseconds(ms));
}

uint16_t ProbeRun::readCodeC()
{
    return exchange([](THandlerCommand1& link) { return link.GetCodeC(); });
}

void ProbeRun::writeCapDacA(uint8_t value)
{
    exchange([value](THandlerCommand1& link) { link.SetCapDacA(value); });
}

void ProbeRun::writeCapOff(uint16_t value)
{
    exchange([value](THandlerCommand1& link) { link.SetCapOff(value); });
}

std::optional<uint8_t> ProbeRun::readSondLen()
{
    return exchange([](THandlerCommand1& link) -> std::optional<uint8_t> {
        const uint8_t value = link.GetSondLen();
        if (!link.ErrorRead)
            return std::nullopt;
        return value;
    });
}

void ProbeRun::writeSondLen(uint8_t value)
{
    exchange([value](THandlerCommand1& link) { link.SetSondLen(value); });
}

void ProbeRun::writeSondParam(uint8_t value)
{
    exchange([value](THandlerCommand1& link) { link.SetSondParam(value); });
}

void ProbeRun::writeSetting(const std::function<void()>& write)
{
    if (stopped()) {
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
    writeSetting([this, value] { session_.handlerCommand1().SetFMSOffSet(value); });
}

void ProbeRun::saveModes()
{
    saved_.modeA = state().ModeA;
    saved_.modeB = state().ModeB;
}

void ProbeRun::saveFMSOffSet(uint16_t value) { saved_.fmsOffSet = value; }

void ProbeRun::saveAndQuiet()
{
    saveModes();
    DeviceState& state = this->state();
    state.ModeA |= report_mode::kAveragingOff;
    state.ModeB &= static_cast<uint8_t>(~report_mode::kScaleStretch);
    ApplyPReportMode();
    ApplyReportMode2();
}

void ProbeRun::restoreA()
{
    DeviceState& state = this->state();
    state.ModeA = report_mode::withBit(state.ModeA, report_mode::kAveragingOff,
                                       (saved_.modeA & report_mode::kAveragingOff) != 0);
    ApplyPReportMode();
}

void ProbeRun::restoreBoth(uint8_t bitsOfB)
{
    DeviceState& state = this->state();
    state.ModeA = report_mode::withBit(state.ModeA, report_mode::kAveragingOff,
                                       (saved_.modeA & report_mode::kAveragingOff) != 0);
    state.ModeB = static_cast<uint8_t>((state.ModeB & ~bitsOfB) | (saved_.modeB & bitsOfB));
    ApplyPReportMode();
    ApplyReportMode2();
}

void ProbeRun::rewriteSondLen()
{
    if (const std::optional<uint8_t> sondLen = readSondLen())
        writeSondLen(*sondLen);
}

ProbeSteps ProbeRun::steps(std::function<void(uint16_t)> write)
{
    return {[this] { return readCodeC(); }, std::move(write), [this](int ms) { sleep(ms); },
            [this] { StepScanProgress(); }};
}

float ProbeRun::mean() { return AverageCodeC(steps({})); }

bool ProbeRun::presenceCheck(float bound, const std::function<void()>& beforeEachTry)
{
    for (int tries = 1;; ++tries) {
        if (beforeEachTry)
            beforeEachTry();
        if (probePresent(mean(), bound))
            return true;
        if (tries == kPresenceTries) {
            ShowScanStatus(kStatusNoProbe);
            return false;
        }
        ShowScanStatus(kStatusConnectProbe);
    }
}

bool ProbeRun::bisectCapDacA(uint16_t target)
{
    return quarvel::bisectCapDacA(target, steps([this](uint16_t v) { writeCapDacA(static_cast<uint8_t>(v)); }));
}

bool ProbeRun::bisectCapOff(uint16_t target, int minIterations)
{
    return quarvel::bisectCapOff(target, minIterations, steps([this](uint16_t v) { writeCapOff(v); }));
}

void ProbeRun::setByTarget(uint16_t target)
{
    const uint8_t range = target == kTargetH ? kClassH : kClassL;
    writeSondParam(range);
    writeSondLen(range);
}

}  // namespace quarvel
