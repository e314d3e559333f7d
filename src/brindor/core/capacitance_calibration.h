#pragma once

#include "src/brindor/core/page_views.h"
#include "src/brindor/core/zero_search.h"

#include <cstdint>
#include <optional>

namespace brindor {

class RequestMachine;

// The converter's offsets on the calibration page: the zero search and the reference searches
// with their progress window, and the manual CAPDAC and CAPOFF settings.
class CapacitanceCalibration {
public:
    CapacitanceCalibration(RequestMachine& machine, const MachineViews& views);

    ZeroSearch Search;

    // "Выполнить": the zero search; "Калибровка" of the points "А" and "В".
    void bbCalibrationClick();
    void bbCalZHClick();
    void bbCalZLClick();
    // One step on a DATA_READ reply while the search runs (cbAvtoCalibration on).
    void CalibrationCap();
    void TimerDACOFFTimer();
    void TimerRepeatTimer();
    // TForm2 closed: its cancel button, the step limit or the lost link.
    void FormClose();
    // SET_CAL_DATA answered: the point "В" search reports its result only now.
    void onCalDataAck(bool acknowledged);

    // The manual offsets: an up-down click sends its position; Enter in an edit sends the number
    // typed there.
    void UpDownCAPDACClick();
    void meCAPDACKeyUp();
    void UpDownCAPOFFClick();
    void meCAPOFFKeyUp();
    void TimerStopedDACTimer();

    // The sensor's offsets as the calibration page shows them.
    int currentCapDac() const;
    int currentCapOff() const;

private:
    // An up-down's step: sent at once, the poll held back a moment.
    void stepOffset(uint8_t command, int value);
    // The number typed in an offset's edit, refused with a message above the converter's range.
    void sendTyped(uint8_t command, std::optional<int> value, int maximum, const char* name);
    void startSearch(SearchKind kind);
    void succeeded();
    void stepLimitReached();
    QString attemptLabel(int attempt) const;

    RequestMachine& machine_;
    MachineViews views_;
};

}  // namespace brindor
