#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// The automatic offset searches: the zero search and the searches of the reference points "А" and
// "В". Each bisects first CAPDAC, then CAPOFF, one step per reading of the poll, until C lies at
// its target.
namespace brindor {

enum class SearchKind { Zero, PointA, PointB };

// How a search starts; one row per kind.
struct SearchStart {
    SearchKind kind;
    int target;
    int targetUserH;  // with the probe variant "Пользов H"
    // The CAPDAC window's half-width the zero search sets; a reference search keeps the last one.
    std::optional<int> tolerance;
    std::optional<int> toleranceUserH;
    int capOffStart;   // sent when the CAPOFF phase begins
    int pollMs;        // the poll's interval while the search runs
    std::optional<int> dacOffMs;  // TimerDACOFF's interval from this start on
    int captionText;   // the progress window's caption (a text pair), 0: unchanged
    int commentText;   // lbComent (a text pair), 0: the fixed text below
    const char* comment;
};
const SearchStart& searchStart(SearchKind kind);

inline constexpr int kCapOffMiddle = 0x8000;
// SET_CAPOFF's data: the value, low byte first.
std::vector<uint8_t> capOffData(int value);

inline constexpr int kCapOffTolerance = 15;
// A step whose count is above this ends the attempt; the search starts again.
inline constexpr int kStepLimit = 20;
inline constexpr int kCapDacMax = 63;
inline constexpr int kCapOffMax = 65535;

// ZeroSearch: the running search.
struct ZeroSearch {
    enum class Phase { CapDac, CapOff };

    SearchKind kind = SearchKind::Zero;
    int target = 0;
    int tolerance = 0;  // CAPDAC tolerance; 0 until a search of this run set it
    int capOffStart = 0;
    Phase phase = Phase::CapDac;
    int capDacHigh = kCapDacMax;
    int capDacLow = 0;
    bool capDacLowKnown = false;
    int capOffHigh = kCapOffMax;
    int capOffLow = 0;
    bool capOffLowKnown = false;
    int stepCount = 0;
    int attemptCount = 0;
    // Set after every step; a step acts only while it is set. Clear at program start, so the
    // first search of a run spends its first reading.
    bool ZeroSearchStepArmed = false;

    // The common start; probeVariant is the cbFlesh item. A reference search that finds no
    // tolerance set yet takes the one a zero search would set for the variant.
    void start(const SearchStart& how, int probeVariant);
    // Back to the CAPDAC phase without known bounds.
    void rewind();
};

struct SearchRequest {
    uint8_t command;
    std::vector<uint8_t> data;
};
// SET_CAPDAC_A (one byte) or SET_CAPOFF (two, low first) with this value.
SearchRequest offsetRequest(uint8_t command, int value);

enum class StepEnd { Running, Success, StepLimit };

struct StepResult {
    bool acted = false;
    std::optional<SearchRequest> request;
    bool capDacWindowReached = false;  // the CAPDAC phase ended at this step
    StepEnd end = StepEnd::Running;
};

// CalibrationCap: one step with the reading's C and the sensor's current CAPDAC and CAPOFF (as
// the calibration page last showed them). A success ends the step; the step limit applies only to
// a step that did not succeed.
StepResult CalibrationCap(ZeroSearch& search, int C, int currentCapDac, int currentCapOff, bool staleReply);
// The dispatch after every step, whether it acted or not.
void stepTaken(ZeroSearch& search);

}  // namespace brindor
