#include "src/quarvel/devices/core/probe_procedures.h"

#include "src/quarvel/devices/core/km_procedures.h"
#include "src/quarvel/devices/core/report_mode.h"

#include <array>
#include <initializer_list>
#include <optional>

namespace quarvel {

namespace {

using namespace probe_status;

// The message-table entry of each status, from status 1.
constexpr std::array<int, kLastStatus> kStatusCaptions {
    111, 112, 114, 115, 113, 116, 117, 118, 124, 123, 122, 121, 120, 119, 125, 127, 126, 128,
    189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209,
    211, 212,
};

constexpr float kPresenceBoundKt0800 = 5000;
constexpr float kPresenceBoundKtXxl = 100;
constexpr float kLongBoundKt0800 = 1700;
constexpr float kLongBoundKtXxl = 18000;
constexpr float kPresenceBoundKw = 100;
constexpr float kLongBoundKw = 30000;
constexpr uint8_t kFirstClass = 2;
constexpr uint8_t kLastClass = 7;
constexpr int kSettleMs = 100;
constexpr int kRewriteSettleMs = 500;
constexpr int kClassSettleMs = 200;
constexpr uint16_t kMiddleOffset = 0x8000;
constexpr uint16_t kLargestOffset = 0xFFFF;
// What the KW preparation writes into the probe reference block: type 0 in a fuel of permittivity
// 3.0 with a zero-length capacitance of 3.0 pF.
constexpr uint8_t kPreparedProbeType = 0;
constexpr float kPreparedPermittivity = 3.0f;
constexpr float kPreparedZeroCapacitance = 3.0f;

// How the two zero searches differ.
struct ZeroSearch {
    bool fineFromLargest;  // CapOff 0xFFFF is written before the fine bisection, which still starts at 0x8000
    bool setOnCoarseMiss;  // the range is set by the target even when the coarse bisection missed
    int fineIterations;
};
constexpr ZeroSearch kPreparationZero {true, false, 15};
constexpr ZeroSearch kZeroButton {false, true, 18};

constexpr uint64_t statuses(std::initializer_list<int> list)
{
    uint64_t mask = 0;
    for (int s : list)
        mask |= uint64_t {1} << s;
    return mask;
}

constexpr ProbeProcedureRow kProcedures[] = {
    {ScanMode::PrepareProbe, PrepareProbe, statuses({6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18})},
    {ScanMode::FindProbeType, FindProbeType, 0},
    {ScanMode::FindZero, FindZero, 0},
    {ScanMode::CheckProbe, CheckProbe, statuses({6, 7, 8, 18})},
    {ScanMode::AdjustFMSProbe, AdjustFMSProbe, statuses({6, 7, 8, 18, 40, 41})},
    {ScanMode::FindProbeLength, FindProbeLength, 0},
    {ScanMode::FindProbeLengthNamed, FindProbeLengthNamed,
     statuses({5, 7, 8, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39})},
};

// Status 3 or 4 for a probe that reads above the bound at the largest compensation; false for one
// that does not.
bool reportedFault(ProbeRun& run, float mean, float bound)
{
    switch (probeFaultOf(mean, bound)) {
    case ProbeFault::None:
        return false;
    case ProbeFault::Shorted:
        run.ShowScanStatus(kShorted);
        break;
    case ProbeFault::TooLong:
        run.ShowScanStatus(kTooLong);
        break;
    }
    return true;
}

// The largest compensation, the KT 0800's test for a shorted or too long probe.
float meanAtLargestCompensation(ProbeRun& run)
{
    run.writeCapDacA(ProbeRun::kLargestDac);
    run.writeCapOff(kLargestOffset);
    run.sleep(kSettleMs);
    return run.mean();
}

bool classRightAfterRewrite(ProbeRun& run)
{
    run.rewriteSondLen();
    run.sleep(kRewriteSettleMs);
    const float mean = run.mean();
    return probeClassRightAfterRewrite(mean, [&run] { return run.readSondLen().value_or(0); });
}

// Tries the classes 2 to 7 until one reads in its window; `first` gets the mean of class 2.
bool findStandardClass(ProbeRun& run, int classSettleMs, bool reportRanges, float& first)
{
    for (uint8_t k = kFirstClass; k <= kLastClass; ++k) {
        run.writeSondLen(k);
        if (classSettleMs > 0)
            run.sleep(classSettleMs);
        const float mean = run.mean();
        if (reportRanges)
            run.ShowScanStatus(kFirstRangeTest + k);
        if (k == kFirstClass)
            first = mean;
        if (probeClassRight(mean))
            return true;
    }
    return false;
}

// The zero of a probe of no standard class, from the coarse DAC at the largest value and the fine
// offset in the middle; true when both bisections reached the target and it was set.
bool adjustZero(ProbeRun& run, uint16_t target, const ZeroSearch& search)
{
    run.writeCapDacA(ProbeRun::kLargestDac);
    run.writeCapOff(kMiddleOffset);
    run.sleep(kSettleMs);
    if (!run.bisectCapDacA(target)) {
        if (search.setOnCoarseMiss)
            run.setByTarget(target);
        return false;
    }
    if (search.fineFromLargest)
        run.writeCapOff(kLargestOffset);
    run.sleep(kSettleMs);
    if (!run.bisectCapOff(target, search.fineIterations))
        return false;
    run.setByTarget(target);
    return true;
}

// An early end of modes 5 and 6: both bits back, the first page again.
void endEarly(ProbeRun& run)
{
    run.restoreBoth();
    run.window(&ProbeView::ShowFirstPageOnly);
}

// Modes 5 and 6: averaging and stretching off, the probe found at the presence bound and then tested
// against the bound of a shorted or too long probe; the mean of that test, or nothing after an early
// end.
std::optional<float> probeAtEmptyTank(ProbeRun& run, float presenceBound, float longBound)
{
    run.saveAndQuiet();
    run.ShowScanStatus(kCheckingPresence);
    if (run.presenceCheck(presenceBound, {})) {
        run.ShowScanStatus(kCheckingProbe);
        run.sleep(kSettleMs);
        const float mean = run.mean();
        if (!reportedFault(run, mean, longBound))
            return mean;
    }
    endEarly(run);
    return std::nullopt;
}

}  // namespace

const ProbeProcedureRow* probeProcedureOf(ScanMode mode)
{
    for (const ProbeProcedureRow& row : kProcedures)
        if (row.mode == mode)
            return &row;
    return nullptr;
}

int statusCaption(int status)
{
    if (status < 1 || status > kLastStatus)
        return 0;
    return kStatusCaptions[static_cast<size_t>(status - 1)];
}

bool statusIsMessageBox(int status) { return status >= 1 && status <= kConfigurationError; }

bool statusIsMemoLine(ScanMode mode, int status)
{
    const ProbeProcedureRow* row = probeProcedureOf(mode);
    return row != nullptr && status > 0 && status < 64 && (row->memoStatuses >> status & 1) != 0;
}

void runProbeProcedure(ScanMode mode, SensorSession& session, ProbeView& view, ProbeWaits& waits,
                       std::function<bool()> stopRequested)
{
    if (const ProbeProcedureRow* row = probeProcedureOf(mode)) {
        ProbeRun run(session, view, waits, std::move(stopRequested));
        row->run(run);
        run.endRun();
    }
    view.endProcedure();
}

void PrepareProbe(ProbeRun& run)
{
    run.saveAndQuiet();
    run.ShowScanStatus(kCheckingPresence);
    const auto zeroCompensation = [&run] {
        run.writeCapDacA(0);
        run.writeCapOff(kMiddleOffset);
    };
    const auto fail = [&run] {
        run.rewriteSondLen();
        run.restoreBoth();
        run.window(&ProbeView::ShowFirstPageOnly);
    };
    if (!run.presenceCheck(kPresenceBoundKt0800, zeroCompensation)) {
        fail();
        return;
    }
    run.ShowScanStatus(kCheckingProbe);
    if (reportedFault(run, meanAtLargestCompensation(run), kLongBoundKt0800)) {
        fail();
        return;
    }

    bool right = classRightAfterRewrite(run);
    float first = 0;
    if (!right) {
        run.ShowScanStatus(kSelectingType);
        right = findStandardClass(run, 0, true, first);
    }
    if (!right) {
        run.ShowScanStatus(kAdjusting);
        const bool shortProbe = first < ProbeRun::kTargetL;
        run.ShowScanStatus(shortProbe ? kAdjustingL : kAdjustingH);
        right = adjustZero(run, shortProbe ? ProbeRun::kTargetL : ProbeRun::kTargetH, kPreparationZero);
    }

    // Byte B keeps scale stretching off for the calibration that follows; the next page opens
    // only after the last exchange, so its own write never meets one of these. Success is shown
    // once that last write was taken.
    if (right) {
        run.restoreA();
        run.ShowScanStatus(kDone);
        run.window(&ProbeView::FillProgressBar);
        run.window(&ProbeView::EnableNextPage);
    } else {
        run.ShowScanStatus(kConfigurationError);
        run.window(&ProbeView::ShowFirstPageOnly);
        run.restoreA();
    }
}

void FindProbeType(ProbeRun& run)
{
    run.saveAndQuiet();
    const auto end = [&run] {
        run.rewriteSondLen();
        run.restoreBoth();
        run.window(&ProbeView::ShowProbeTypeInWindow);
    };
    run.writeCapDacA(0);
    run.writeCapOff(kMiddleOffset);
    if (!probePresent(run.mean(), kPresenceBoundKt0800)) {
        run.ShowScanStatus(kNoProbe);
        end();
        return;
    }
    if (reportedFault(run, meanAtLargestCompensation(run), kLongBoundKt0800)) {
        end();
        return;
    }
    float first = 0;
    if (!classRightAfterRewrite(run) && !findStandardClass(run, kClassSettleMs, false, first))
        run.writeSondLen(first < ProbeRun::kTargetL ? 0 : 1);
    run.window(&ProbeView::ShowProbeSetUp);
    run.restoreBoth();
    run.window(&ProbeView::ShowProbeTypeInWindow);
}

void FindZero(ProbeRun& run)
{
    run.saveAndQuiet();
    const uint16_t target = run.readSondLen().value_or(0) == 1 ? ProbeRun::kTargetH : ProbeRun::kTargetL;
    adjustZero(run, target, kZeroButton);
    run.restoreBoth();
    run.window(&ProbeView::ShowProbeTypeInWindow);
}

void CheckProbe(ProbeRun& run)
{
    if (!probeAtEmptyTank(run, kPresenceBoundKtXxl, kLongBoundKtXxl))
        return;
    run.restoreA();
    run.ShowScanStatus(kDone);
    run.window(&ProbeView::FillProgressBar);
    run.window(&ProbeView::EnableNextPage);
}

void AdjustFMSProbe(ProbeRun& run)
{
    const std::optional<float> mean = probeAtEmptyTank(run, kPresenceBoundKw, kLongBoundKw);
    if (!mean)
        return;
    // The block is written back whole: read it from this sensor first, so that the entries of the
    // other probe types go back as the sensor holds them, never as zeros or another sensor's.
    std::optional<sensor::ProbeReferenceBlock> block =
        run.exchange([](THandlerCommand1& link) -> std::optional<sensor::ProbeReferenceBlock> {
            sensor::ProbeReferenceBlock read;
            link.GetFMSRefParam(read);
            if (!link.Conected() || !link.ErrorRead)
                return std::nullopt;
            return read;
        });
    if (!block) {
        run.ShowScanStatus(kConfigurationError);
        endEarly(run);
        return;
    }
    run.saveReferenceBlock(*block);

    DeviceState& state = run.state();
    const auto offset = static_cast<uint16_t>(*mean);
    state.FMSOffSet = offset;
    run.writeFMSOffSet(offset);
    run.ShowScanStatus(kSettingLowerValue);
    block->ProbeType = kPreparedProbeType;
    block->Permittivity = kPreparedPermittivity;
    block->ZeroCapacitance[kPreparedProbeType] = kPreparedZeroCapacitance;
    run.writeReferenceBlock(*block);
    run.ShowScanStatus(kSettingFullScale);
    state.ModeB = static_cast<uint8_t>(((state.ModeB | report_mode::kScaleStretch) & ~report_mode::kHubMode) |
                                      report_mode::kFmsReference);

    // Stretching on with the automatic upper limit; success and the next page only after the last
    // exchange was taken.
    run.restoreA();
    run.ApplyReportMode2();
    run.ShowScanStatus(kDone);
    run.window(&ProbeView::FillProgressBar);
    run.window(&ProbeView::EnableNextPage);
}

}  // namespace quarvel
