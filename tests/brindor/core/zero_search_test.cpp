/*
 * Checks CalibrationCap, one step of the capacitance zero search, on a running ZeroSearch. A table
 * of single steps fixes which command and value each measured C produces, whether the search ends
 * and which phase follows. A second test counts replies up to the step limit, and a third fixes
 * what start() sets for each search kind. The helper running() starts a search and arms its step
 * flag, because a call on an unarmed search is only spent; stepTaken() is called between replies
 * as a caller would.
 */
#include "src/brindor/core/zero_search.h"
#include "src/brindor/link/comander.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using brindor::Comander;
using brindor::SearchKind;
using brindor::StepEnd;
using brindor::ZeroSearch;

// Starts a search of the given kind and variant and arms it, so the next CalibrationCap call acts
// instead of being spent as the first reply of a run.
ZeroSearch running(SearchKind kind, int variant)
{
    ZeroSearch s;
    s.start(brindor::searchStart(kind), variant);
    s.ZeroSearchStepArmed = true;
    return s;
}

// The value a request carries: CAPDAC's byte or CAPOFF low byte first.
int value(const brindor::SearchRequest& r) { return r.data.size() == 1 ? r.data[0] : r.data[0] | (r.data[1] << 8); }

TEST(ZeroSearch, OneStepAsATable)
{
    using Phase = ZeroSearch::Phase;
    struct Case {
        const char* name;
        int variant;
        std::function<void(ZeroSearch&)> before;  // bounds and phase reached by earlier steps
        int C, capDac, capOff;
        uint8_t command;  // 0: nothing sent
        int sent;
        StepEnd end;
        Phase phase;
    };
    const auto none = [](ZeroSearch&) {};
    const auto capOffPhase = [](ZeroSearch& s) { s.phase = Phase::CapOff; };
    // A known low bound turns a downward CAPDAC step from halving into the point halfway between
    // the bound and the current value.
    const auto lowKnown = [](ZeroSearch& s) {
        s.capDacLow = 10;
        s.capDacLowKnown = true;
    };
    const auto offLowKnown = [](ZeroSearch& s) {
        s.phase = Phase::CapOff;
        s.capOffLow = 20000;
        s.capOffLowKnown = true;
    };
    // Expected values either halve or meet a bound halfway. For CAPDAC, below the window gives 40
    // / 2 = 20, above gives (40 + 63) / 2 = 51 with 63 as capDacHigh, and low bound 10 gives (10 +
    // 40) / 2 = 25. For CAPOFF, below gives 30000 / 2 = 15000, above gives (30000 + 65535) / 2 =
    // 47767, and low bound 20000 gives 25000. Entering the window sends CAPOFF's start value
    // 65500.
    const Case cases[] = {
        // "Пользов H": target 1600, CAPDAC window 400 < C < 2800, success 1585 .. 1615.
        {"item 6, C = T - D: nothing, evaluated again", 6, none, 400, 63, 32768, 0, 0, StepEnd::Running, Phase::CapDac},
        {"item 6, window entry before any CAPDAC change", 6, none, 401, 63, 32768, Comander.SET_CAPOFF, 65500,
         StepEnd::Running, Phase::CapOff},
        {"item 6, window's top", 6, none, 2799, 40, 32768, Comander.SET_CAPOFF, 65500, StepEnd::Running, Phase::CapOff},
        {"item 6, C = T + D: nothing", 6, none, 2800, 40, 32768, 0, 0, StepEnd::Running, Phase::CapDac},
        {"below the window: half of the current CAPDAC", 6, none, 399, 40, 32768, Comander.SET_CAPDAC_A, 20,
         StepEnd::Running, Phase::CapDac},
        {"above the window: halfway up from the current", 6, none, 2801, 40, 32768, Comander.SET_CAPDAC_A, 51,
         StepEnd::Running, Phase::CapDac},
        {"below with a known low bound", 6, lowKnown, 399, 40, 32768, Comander.SET_CAPDAC_A, 25, StepEnd::Running,
         Phase::CapDac},
        {"item 0 at its target in the CAPDAC phase: the CAPOFF phase first", 0, none, 10000, 30, 32768,
         Comander.SET_CAPOFF, 65500, StepEnd::Running, Phase::CapOff},
        {"CAPOFF success at T - F", 6, capOffPhase, 1585, 33, 26000, 0, 0, StepEnd::Success, Phase::CapOff},
        {"CAPOFF success at T + F", 6, capOffPhase, 1615, 33, 26000, 0, 0, StepEnd::Success, Phase::CapOff},
        {"CAPOFF below: half of the current", 6, capOffPhase, 1584, 33, 30000, Comander.SET_CAPOFF, 15000,
         StepEnd::Running, Phase::CapOff},
        {"CAPOFF above: halfway up", 6, capOffPhase, 1616, 33, 30000, Comander.SET_CAPOFF, 47767, StepEnd::Running,
         Phase::CapOff},
        {"CAPOFF below with a known low bound", 6, offLowKnown, 1000, 33, 30000, Comander.SET_CAPOFF, 25000,
         StepEnd::Running, Phase::CapOff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZeroSearch s = running(SearchKind::Zero, c.variant);
        c.before(s);
        // The last argument marks the reply as not stale; a stale reply is not counted as a step.
        const brindor::StepResult r = brindor::CalibrationCap(s, c.C, c.capDac, c.capOff, false);
        EXPECT_TRUE(r.acted);
        if (c.command == 0) {
            EXPECT_FALSE(r.request);
        } else {
            ASSERT_TRUE(r.request);
            EXPECT_EQ(r.request->command, c.command);
            EXPECT_EQ(value(*r.request), c.sent);
        }
        EXPECT_EQ(r.end, c.end);
        EXPECT_EQ(s.phase, c.phase);
        EXPECT_FALSE(s.ZeroSearchStepArmed);
    }
}

TEST(ZeroSearch, TheFirstReplyOfARunIsSpentAndTheTwentySecondEndsTheAttempt)
{
    ZeroSearch s;  // as at program start: not armed
    s.start(brindor::searchStart(SearchKind::Zero), 0);
    // Reply 1 only arms the search. Replies 2 to 22 act, and the 22nd, which is the 21st acting
    // step, returns StepLimit instead of Running.
    for (int reply = 1; reply <= 22; ++reply) {
        SCOPED_TRACE(reply);
        // C = 0 lies below the variant 0 window (target 10000, tolerance 4000), so no reply can
        // end the search early by success.
        const brindor::StepResult r = brindor::CalibrationCap(s, 0, 63, 32768, false);
        EXPECT_EQ(r.acted, reply > 1);
        EXPECT_EQ(r.end, reply == 22 ? StepEnd::StepLimit : StepEnd::Running);
        brindor::stepTaken(s);
    }
    // A stale reply (a lost poll's zeros) is no step.
    EXPECT_FALSE(brindor::CalibrationCap(s, 0, 63, 32768, true).acted);
}

TEST(ZeroSearch, StartsOfTheThreeSearches)
{
    struct Case {
        const char* name;
        std::optional<int> zeroSearchVariant;  // a zero search of this run before
        SearchKind kind;
        int variant;
        int target, tolerance, capOffStart;
    };
    // A point search takes its tolerance from an earlier zero search in the same run. In the last
    // row, point А with variant 0 gets 1200 after a zero search of variant 6.
    const Case cases[] = {
        {"zero search", std::nullopt, SearchKind::Zero, 0, 10000, 4000, 65500},
        {"zero search, Пользов H", std::nullopt, SearchKind::Zero, 6, 1600, 1200, 65500},
        {"point А first in the run", std::nullopt, SearchKind::PointA, 0, 5000, 4000, 32468},
        {"point В first in the run, Пользов H", std::nullopt, SearchKind::PointB, 6, 35000, 1200, 32468},
        {"point А after a zero search of Пользов H", 6, SearchKind::PointA, 0, 5000, 1200, 32468},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZeroSearch s;
        if (c.zeroSearchVariant)
            s.start(brindor::searchStart(SearchKind::Zero), *c.zeroSearchVariant);
        // Setting this state before start() shows that start() clears both the step count and the
        // known low bound.
        s.capDacLowKnown = true;
        s.stepCount = 9;
        s.start(brindor::searchStart(c.kind), c.variant);
        EXPECT_EQ(s.target, c.target);
        EXPECT_EQ(s.tolerance, c.tolerance);
        EXPECT_EQ(s.capOffStart, c.capOffStart);
        EXPECT_EQ(s.stepCount, 0);
        EXPECT_EQ(s.capDacHigh, 63);
        EXPECT_EQ(s.capOffHigh, 65535);
        EXPECT_FALSE(s.capDacLowKnown);
        EXPECT_EQ(s.phase, ZeroSearch::Phase::CapDac);
    }
}

}  // namespace
