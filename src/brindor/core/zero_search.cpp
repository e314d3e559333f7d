/*
 * Runs the automatic offset searches for the zero value and the reference points. The kStarts
 * table sets each search's target, tolerance and CAPOFF start, and ZeroSearch::start copies them
 * into the running state. CalibrationCap then takes one reading per call: it narrows a [low, high]
 * bound by halving, first over CAPDAC and then over CAPOFF, and returns the next SET_CAPDAC_A or
 * SET_CAPOFF request. A step acts only while ZeroSearchStepArmed is set, and stepTaken must be
 * called after every step to re-arm it and count it.
 */
#include "src/brindor/core/zero_search.h"

#include "src/brindor/core/measurement.h"
#include "src/brindor/link/comander.h"
#include "src/brindor/texts/ui_text_ids.h"

namespace brindor {

namespace {

// Only the zero row carries tolerances and dacOffMs; the reference rows leave them empty so they
// keep the last tolerance set.
const SearchStart kStarts[] = {
    {SearchKind::Zero, 10000, 1600, 4000, 1200, 65500, 800, 500, texts::ZeroSearchCaption, texts::ZeroSearchStatus,
     nullptr},
    {SearchKind::PointA, 5000, 5000, std::nullopt, std::nullopt, 32468, 500, std::nullopt, 0, 0,
     "Статус поиска значения точки \"А\""},
    {SearchKind::PointB, 35000, 35000, std::nullopt, std::nullopt, 32468, 500, std::nullopt, 0, 0,
     "Статус поиска значения точки \"В\""},
};

SearchRequest capDacRequest(int value) { return offsetRequest(Comander.SET_CAPDAC_A, value); }

SearchRequest capOffRequest(int value) { return offsetRequest(Comander.SET_CAPOFF, value); }

}  // namespace

std::vector<uint8_t> capOffData(int value)
{
    // Low byte first, so 0x1234 gives {0x34, 0x12}.
    return {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>((value >> 8) & 0xFF)};
}

SearchRequest offsetRequest(uint8_t command, int value)
{
    if (command == Comander.SET_CAPOFF)
        return {command, capOffData(value)};
    // A CAPDAC value is cut to its low byte.
    return {command, {static_cast<uint8_t>(value)}};
}

const SearchStart& searchStart(SearchKind kind)
{
    for (const SearchStart& s : kStarts)
        if (s.kind == kind)
            return s;
    // A kind with no row gets the zero search's row.
    return kStarts[0];
}

void ZeroSearch::start(const SearchStart& how, int probeVariant)
{
    const bool userH = probeVariant == kUserVariantH;
    kind = how.kind;
    target = userH ? how.targetUserH : how.target;
    const SearchStart& zero = searchStart(SearchKind::Zero);
    // Only a start that carries its own tolerance, or a run with none set yet, takes the zero
    // row's tolerance for the chosen variant.
    if (how.tolerance || tolerance == 0)
        tolerance = *(userH ? zero.toleranceUserH : zero.tolerance);
    capOffStart = how.capOffStart;
    stepCount = 0;
    capDacLow = 0;
    capOffLow = 0;
    capDacHigh = kCapDacMax;
    // The bounds open to the full ranges, 0..63 for CAPDAC and 0..65535 for CAPOFF.
    capOffHigh = kCapOffMax;
    rewind();
}

void ZeroSearch::rewind()
{
    phase = Phase::CapDac;
    capDacLowKnown = false;
    capOffLowKnown = false;
}

StepResult CalibrationCap(ZeroSearch& s, int C, int currentCapDac, int currentCapOff, bool staleReply)
{
    StepResult r;
    // Either case returns a result with acted false and no request.
    if (!s.ZeroSearchStepArmed || staleReply)
        return r;
    // The next reading acts only after stepTaken re-arms the step.
    s.ZeroSearchStepArmed = false;
    r.acted = true;
    const int T = s.target;
    const int D = s.tolerance;
    const int F = kCapOffTolerance;

    if (s.phase == ZeroSearch::Phase::CapDac) {
        // With no lower bound known yet, a low C halves from the current value. From CAPDAC 63
        // this sends 31; if C is then high, the low bound becomes 31 and the next request is 31 +
        // (63 - 31) / 2 = 47.
        if (C < T - D && !s.capDacLowKnown) {
            s.capDacHigh = currentCapDac;
            r.request = capDacRequest(s.capDacHigh / 2);
        } else if (C > T + D) {
            s.capDacLow = currentCapDac;
            r.request = capDacRequest(s.capDacLow + (s.capDacHigh - s.capDacLow) / 2);
            s.capDacLowKnown = true;
        } else if (C < T - D) {
            s.capDacHigh = currentCapDac;
            r.request = capDacRequest(s.capDacLow + (s.capDacHigh - s.capDacLow) / 2);
        } else if (C > T - D && C < T + D) {
            r.capDacWindowReached = true;
            s.capDacLowKnown = false;
            s.phase = ZeroSearch::Phase::CapOff;
            s.capOffLowKnown = false;
            r.request = capOffRequest(s.capOffStart);
            if (s.stepCount > kStepLimit)
                r.end = StepEnd::StepLimit;
            return r;
        }
    } else if (C < T - F && !s.capOffLowKnown) {
        s.capOffHigh = currentCapOff;
        r.request = capOffRequest(s.capOffHigh / 2);
    } else if (C < T - F) {
        s.capOffHigh = currentCapOff;
        r.request = capOffRequest(s.capOffLow + (s.capOffHigh - s.capOffLow) / 2);
    } else if (C > T + F) {
        s.capOffLow = currentCapOff;
        r.request = capOffRequest(s.capOffLow + (s.capOffHigh - s.capOffLow) / 2);
        s.capOffLowKnown = true;
    }

    // Success uses the fixed CAPOFF tolerance of 15 and is tested before the step limit.
    if (C >= T - F && C <= T + F)
        r.end = StepEnd::Success;
    else if (s.stepCount > kStepLimit)
        r.end = StepEnd::StepLimit;
    return r;
}

void stepTaken(ZeroSearch& search)
{
    search.ZeroSearchStepArmed = true;
    ++search.stepCount;
}

}  // namespace brindor
