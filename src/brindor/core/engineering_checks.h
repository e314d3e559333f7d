#pragma once

#include "src/brindor/core/page_views.h"

#include <cstdint>
#include <span>

namespace brindor {

class ProgramTimer;
class RequestMachine;

// The engineering checks of the general-parameters page and the sensor's stored calibration data:
// the checks against the points "А" and "В" and the empty probe, the absolute capacitance, the
// scale, the empty-probe store and the temperature reference.
class EngineeringChecks {
public:
    EngineeringChecks(RequestMachine& machine, const MachineViews& views);

    // The check buttons, once toggled by the fitter.
    void bbControlRefZHClick();
    void bbControlRefZLClick();
    void bbControlRefZNullClick();
    void bbAbsoluteSllClick();
    // "Контроль" of the absolute capacitance: CAPDAC 0, CAPOFF 0x8000.
    void bbAbsoluteClick();
    void bbZoomClick();
    // "Запомнить": the empty probe.
    void bbSaveNullClick();
    // "Калибровка Т" and the up-down beside the reference temperature.
    void bbWriteTermoClick();
    void UpDown2Click();

    void TimerContZHTimer();
    void TimerContZLTimer();
    void TimerAbsoluteTimer();

    // READ_CAL_DATA. Only the reads that measure against point "В" (the empty-probe check, the
    // empty-probe store, the probe-length estimate) have the sensor set to its offsets when the
    // reply comes; a read of the read chain only shows the data.
    void requestCalData(bool setReference);
    // The reply ('Q'); true when it answered a read that sets the sensor to point "В".
    bool READCALDATA();
    void onEmptyDataAck();
    void onTempOffsetAck();
    // The link was lost: a pending reference setting goes with it.
    void forgetPendingRead();

    // A check whose readout follows the poll is on.
    bool anyCheckDown() const;

private:
    // The check against point "А" or "В" switched.
    void referenceCheck(bool pointA);
    // The second half of setting a point's offsets: its CAPOFF.
    void sendCapOff(ProgramTimer& timer, int value);
    // A point's offset, or point "В"'s offset of the probe-length estimate while it runs.
    void sendOffset(uint8_t command, std::span<const uint8_t> data);
    // The poll runs while a check is down, the general-parameters page's stops notwithstanding.
    void followChecks();
    void writeTemperatureOffset();

    RequestMachine& machine_;
    MachineViews views_;
    bool setReferenceOnReply_ = false;
};

}  // namespace brindor
