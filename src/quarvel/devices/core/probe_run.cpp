/*
 * Runs the steps of a probe procedure against the sensor and records what it leaves there. The
 * free functions judge averaged C codes and bisect the coarse DAC and fine offset through
 * ProbeSteps callbacks. ProbeRun supplies those callbacks, sends reads and writes through its
 * exchange and write helpers, and records in changed_, changedA_ and changedB_ what differs from
 * the values saved before the changes. At the end, endRun stays silent, gives the saved values
 * back, or tells the window what the sensor may still hold.
 */
#include "src/quarvel/devices/core/probe_run.h"

#include "src/quarvel/devices/core/probe_presets.h"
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

// The zero SondParam saves for class L (0) or H (1), which a write of that class loads.
std::optional<HeldValue> savedZeroOf(uint8_t range)
{
    switch (range) {
    case kClassL: return HeldValue::SavedZeroL;
    case kClassH: return HeldValue::SavedZeroH;
    default: return std::nullopt;
    }
}

}  // namespace

// Blocks the calling thread for the whole wait.
void SleepingWaits::sleep(std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); }

// Ten readings, each after a 200 ms wait, summed and multiplied by 0.1. The progress advances once
// per reading, so a mean takes at least two seconds unless the waits are skipped.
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

// The bound itself counts as present.
bool probePresent(float mean, float bound) { return mean >= bound; }

ProbeFault probeFaultOf(float mean, float bound)
{
    // A mean equal to the bound, or one that is no number, is no fault. With bound 1700, a mean of
    // 30000 is TooLong and 60000 is Shorted.
    if (!(mean > bound))
        return ProbeFault::None;
    return mean > kShortedAbove ? ProbeFault::Shorted : ProbeFault::TooLong;
}

// Both ends are open: 5000 and 15000 themselves fail.
bool probeClassRight(float mean) { return mean > kClassLow && mean < kClassHigh; }

bool probeClassRightAfterRewrite(float mean, const std::function<uint8_t()>& readSondLen)
{
    // The class is read only when the mean misses the standard window; a class H probe then passes
    // between 1000 and 2000, exclusive.
    return probeClassRight(mean) || (readSondLen() == kClassH && mean > kClassHLow && mean < kClassHHigh);
}

// Starts from the largest DAC over the range 0 to largest and returns true once C lies strictly
// within 1000 of the target. A C below the target halves toward low; otherwise it moves halfway
// toward high. It gives up only when the range is down to 2 and at least 10 rounds have run, so a
// range that closes early keeps rewriting near values until then.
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

// From offset 0x8000 over 0 to 0xFFFF, with a window of plus or minus 9 around the target. A C
// below the target sets high to 0x8000 and writes 0x4000; a C above sets low and writes 0xBFFF. It
// gives up at a range of 2 after minIterations rounds.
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

// Misses left from earlier requests would otherwise count toward lineLost and endRun.
ProbeRun::ProbeRun(SensorSession& session, ProbeView& view, ProbeWaits& waits, std::function<bool()> stopRequested)
    : session_(session), view_(view), waits_(waits), stopRequested_(std::move(stopRequested))
{
    // Only this run's own requests tell whether the line died under it.
    link().clearUnansweredInRow();
}

// Either a hang-up or kUnansweredLimit unanswered requests in a row counts as a lost line.
bool ProbeRun::lineLost() const
{
    const THandlerCommand1& link = session_.handlerCommand1();
    return link.hungUp() || link.unansweredInRow() >= kUnansweredLimit;
}

// While giving back, requests go on only until one goes unanswered. Otherwise a stop marks the run
// cut short and blocks the request.
bool ProbeRun::mayExchange()
{
    if (givingBack_)
        return !giveBackCut();
    if (!stopped())
        return true;
    cutShort_ = true;
    return false;
}

// Stricter than lineLost: a single unanswered request ends the give-back.
bool ProbeRun::giveBackCut() const
{
    const THandlerCommand1& link = session_.handlerCommand1();
    return !link.Conected() || link.hungUp() || link.unansweredInRow() > 0;
}

// The kinds from the changed mode-byte bits are joined with the other kinds the run changed.
HeldValues ProbeRun::held() const
{
    HeldValues held = heldInModeBytes(changedA_, changedB_);
    held.add(changed_);
    return held;
}

// A lost line reports what is held without trying to give it back. A run that was neither cut
// short nor failed says nothing. A failure made only of unanswered last requests is reported
// without a give-back. For example, a stop with every write acknowledged gives everything back,
// and once nothing is left held no message is shown.
void ProbeRun::endRun()
{
    if (lineLost()) {
        view_.showReadWriteError(held());
        return;
    }
    // The sensor refused or left unanswered a write, or left the procedure's last requests
    // unanswered: it may not hold what the run set, whatever the run did after.
    const bool failed = writeFailed_ || (!cutShort_ && link().unansweredInRow() > 0);
    if (!failed && !cutShort_)
        return;
    const bool answered = (cutShort_ || writeFailed_) ? giveBack() : true;
    const HeldValues left = held();
    if (failed)
        view_.showReadWriteError(left);
    else if (!left.empty())
        view_.showProcedureInterrupted(left, !answered);
}

// The order is preset, then class (which loads that class's zero), then the reference block, the
// mode bytes and finally the FMS start code.
bool ProbeRun::giveBack()
{
    // One attempt per write, and none after a request left unanswered: a dead line is waited on
    // once, not write after write.
    givingBack_ = true;
    // Clearing here makes giveBackCut and mayExchange judge only the give-back's own requests.
    link().clearUnansweredInRow();
    if (changed_.has(HeldValue::Preset) && saved_.preset)
        applyPreset(*saved_.preset);
    if (changed_.has(HeldValue::Zero) || changed_.has(HeldValue::ProbeClass)) {
        // Without a class write, the class held now is read and written again to reload its saved
        // zero. That read also becomes the saved class if none was kept, so an acknowledged
        // rewrite clears ProbeClass and Zero.
        const std::optional<uint8_t> sondLen = classWritten_ ? saved_.sondLen : readSondLen();
        if (sondLen)
            writeSondLen(*sondLen);
    }
    if (changed_.has(HeldValue::ReferenceBlock) && saved_.referenceBlock)
        writeReferenceBlock(*saved_.referenceBlock);
    // DeviceState takes the bytes back too where the run changed a byte it never sent.
    DeviceState& state = this->state();
    state.ModeA = saved_.modeA.value_or(state.ModeA);
    state.ModeB = saved_.modeB.value_or(state.ModeB);
    // The bytes are sent only when some bit the run changed still differs.
    if (changedA_ != 0)
        ApplyPReportMode();
    if (changedB_ != 0)
        ApplyReportMode2();
    if (changed_.has(HeldValue::StartCode) && saved_.fmsOffSet)
        writeFMSOffSet(*saved_.fmsOffSet);
    // True when no request of the give-back went unanswered and the link stayed up.
    return !giveBackCut();
}

// An acknowledged write of the saved value clears the kind; any other write marks it.
void ProbeRun::noteWrite(HeldValue value, bool backAsSaved)
{
    if (backAsSaved)
        changed_.remove(value);
    else
        changed_.add(value);
}

// An acknowledged write leaves exactly the bits that differ from the saved byte: saved 0x00 and
// written 0x40 give 0x40, and writing 0x00 back gives 0. An unacknowledged write adds its
// differing bits to those already marked, since the sensor may hold either byte. Without a saved
// byte nothing is marked.
void ProbeRun::noteModeByte(uint8_t& changed, uint8_t written, std::optional<uint8_t> saved, bool acknowledged)
{
    const uint8_t differs = saved ? static_cast<uint8_t>(written ^ *saved) : 0;
    changed = acknowledged ? differs : static_cast<uint8_t>(changed | differs);
}

// View calls and waits are skipped once the run is stopped, so a stop also removes the remaining
// delays.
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
    // The optional is true whenever write gave a result, acknowledged or not, so a refused write
    // still marks the zero changed.
    if (write([value](THandlerCommand1& link) {
            link.SetCapDacA(value);
            return link.ErrorWrite;
        }))
        changed_.add(HeldValue::Zero);
}

void ProbeRun::writeCapOff(uint16_t value)
{
    if (write([value](THandlerCommand1& link) {
            link.SetCapOff(value);
            return link.ErrorWrite;
        }))
        changed_.add(HeldValue::Zero);
}

std::optional<uint8_t> ProbeRun::readSondLen()
{
    const std::optional<uint8_t> sondLen = exchange([](THandlerCommand1& link) -> std::optional<uint8_t> {
        const uint8_t value = link.GetSondLen();
        // A read without a reply gives nothing rather than 0.
        if (!link.ErrorRead)
            return std::nullopt;
        return value;
    });
    // Only the first class read before any class write becomes the class to give back.
    if (sondLen && !classWritten_ && !saved_.sondLen)
        saved_.sondLen = sondLen;
    return sondLen;
}

void ProbeRun::writeSondLen(uint8_t value)
{
    const std::optional<bool> acknowledged = write([value](THandlerCommand1& link) {
        link.SetSondLen(value);
        return link.ErrorWrite;
    });
    if (!acknowledged)
        return;
    // From now on, giveBack writes the saved class instead of reading the current one, even when
    // this write went unacknowledged.
    classWritten_ = true;
    // A class write loads that class's zero: the zero held at the start comes back with the class
    // held at the start, unless the run saved another zero of its own in its place.
    const bool classBack = *acknowledged && saved_.sondLen == value;
    const std::optional<HeldValue> savedZero = savedZeroOf(value);
    const bool zeroBack = classBack && value <= 7 && !(savedZero && changed_.has(*savedZero));
    noteWrite(HeldValue::ProbeClass, classBack);
    noteWrite(HeldValue::Zero, zeroBack);
}

void ProbeRun::writeSondParam(uint8_t range)
{
    const std::optional<bool> acknowledged = write([range](THandlerCommand1& link) {
        link.SetSondParam(range);
        return link.ErrorWrite;
    });
    // The zero it replaces was never read, so nothing gives it back: the fitter is told of it.
    const std::optional<HeldValue> savedZero = savedZeroOf(range);
    if (acknowledged && savedZero)
        changed_.add(*savedZero);
}

void ProbeRun::ApplyPReportMode()
{
    // The write goes through the session's own apply call; changedA_ is then judged against
    // DeviceState's ModeA.
    if (const std::optional<bool> acknowledged =
            write([this](THandlerCommand1&) { return session_.ApplyPReportMode(); }))
        noteModeByte(changedA_, state().ModeA, saved_.modeA, *acknowledged);
}

void ProbeRun::ApplyReportMode2()
{
    if (const std::optional<bool> acknowledged =
            write([this](THandlerCommand1&) { return session_.ApplyReportMode2(); }))
        noteModeByte(changedB_, state().ModeB, saved_.modeB, *acknowledged);
}

void ProbeRun::writeFMSOffSet(uint16_t value)
{
    if (const std::optional<bool> acknowledged = write([value](THandlerCommand1& link) {
            link.SetFMSOffSet(value);
            return link.ErrorWrite;
        }))
        noteWrite(HeldValue::StartCode, *acknowledged && saved_.fmsOffSet == value);
}

// The stop callback runs before each of the three writes. From the second write on, it checks the
// previous ErrorWrite, then asks mayExchange; sent records whether any write went out. If nothing
// was sent, nothing is recorded. A refusal of the last write shows up only through acknowledged
// being false.
void ProbeRun::applyPreset(uint8_t row)
{
    // Three writes: a line that dies between them, one of them failing, or a stop leaves the rest out.
    bool sent = false;
    bool leftOut = false;
    const bool acknowledged = ApplyProbePreset(link(), row, [this, &sent, &leftOut] {
        if (sent && !link().ErrorWrite)
            writeFailed_ = true;
        leftOut = !mayExchange();
        sent = sent || !leftOut;
        return leftOut;
    });
    if (!sent)
        return;
    if (!acknowledged && !leftOut)
        writeFailed_ = true;
    noteWrite(HeldValue::Preset, acknowledged && saved_.preset == row);
}

bool ProbeRun::writeReferenceBlock(const sensor::ProbeReferenceBlock& block)
{
    const std::optional<bool> acknowledged = write([&block](THandlerCommand1& link) {
        link.SetFMSRefParam(block);
        return link.ErrorWrite;
    });
    if (!acknowledged)
        return false;
    // Blocks count as equal when their encoded forms match.
    const bool backAsSaved = *acknowledged && saved_.referenceBlock &&
                             sensor::encodeProbeReference(*saved_.referenceBlock) == sensor::encodeProbeReference(block);
    noteWrite(HeldValue::ReferenceBlock, backAsSaved);
    // DeviceState takes the block only when the sensor acknowledged it.
    if (*acknowledged)
        state().ProbeReferenceBlock = block;
    return *acknowledged;
}

void ProbeRun::saveModes()
{
    saved_.modeA = state().ModeA;
    saved_.modeB = state().ModeB;
}

void ProbeRun::saveFMSOffSet(uint16_t value) { saved_.fmsOffSet = value; }

// A row past 21, such as 255 for no match, saves nothing, so giveBack leaves the preset alone.
void ProbeRun::savePreset(uint8_t row)
{
    if (row <= kLastProbePreset)
        saved_.preset = row;
}

void ProbeRun::saveReferenceBlock(const sensor::ProbeReferenceBlock& block) { saved_.referenceBlock = block; }

// Both bytes are saved before they change, so noteModeByte compares against the bytes from before
// the run; A is then sent before B.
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
    // Only the averaging-off bit returns to its saved state, cleared when no byte was saved; the
    // other bits of A stay as DeviceState holds them.
    state.ModeA = report_mode::withBit(state.ModeA, report_mode::kAveragingOff,
                                       (saved_.modeA.value_or(0) & report_mode::kAveragingOff) != 0);
    ApplyPReportMode();
}

void ProbeRun::restoreBoth(uint8_t bitsOfB)
{
    DeviceState& state = this->state();
    state.ModeA = report_mode::withBit(state.ModeA, report_mode::kAveragingOff,
                                       (saved_.modeA.value_or(0) & report_mode::kAveragingOff) != 0);
    // Only the bits in bitsOfB take their saved state. For example, mask 0x02 with saved 0x02 and
    // current 0x00 gives 0x02.
    state.ModeB = static_cast<uint8_t>((state.ModeB & ~bitsOfB) | (saved_.modeB.value_or(0) & bitsOfB));
    ApplyPReportMode();
    ApplyReportMode2();
}

void ProbeRun::rewriteSondLen()
{
    // Writing back the class just read reloads that class's zero; an unanswered read writes
    // nothing.
    if (const std::optional<uint8_t> sondLen = readSondLen())
        writeSondLen(*sondLen);
}

ProbeSteps ProbeRun::steps(std::function<void(uint16_t)> write)
{
    // Reads, waits and progress go through the run, so a stop reaches the bisections and the
    // means.
    return {[this] { return readCodeC(); }, std::move(write), [this](int ms) { sleep(ms); },
            [this] { StepScanProgress(); }};
}

// A mean needs no write, so the write callback is left empty.
float ProbeRun::mean() { return AverageCodeC(steps({})); }

bool ProbeRun::presenceCheck(float bound, const std::function<void()>& beforeEachTry)
{
    // Up to three tries, with beforeEachTry run before every try, the first included. Status 1
    // follows the first and second misses, and status 2 ends the check after the third.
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
    // The bisection's values are cut to 8 bits for the DAC.
    return quarvel::bisectCapDacA(target, steps([this](uint16_t v) { writeCapDacA(static_cast<uint8_t>(v)); }));
}

bool ProbeRun::bisectCapOff(uint16_t target, int minIterations)
{
    return quarvel::bisectCapOff(target, minIterations, steps([this](uint16_t v) { writeCapOff(v); }));
}

void ProbeRun::setByTarget(uint16_t target)
{
    // Any target other than kTargetH takes class L. SondParam is written first to save the zero,
    // then SondLen of the same range.
    const uint8_t range = target == kTargetH ? kClassH : kClassL;
    writeSondParam(range);
    writeSondLen(range);
}

}  // namespace quarvel
