#include "src/brindor/core/live_measurement.h"

#include "src/brindor/core/request_machine.h"
#include "src/brindor/link/comander.h"
#include "src/brindor/texts/ui_texts.h"

namespace brindor {

LiveMeasurement::LiveMeasurement(RequestMachine& machine, const MachineViews& views)
    : machine_(machine), views_(views)
{
}

void LiveMeasurement::addObserver(ReadingObserver* observer) { observers_.push_back(observer); }

void LiveMeasurement::ReadData()
{
    const Reading reading = readingFrom(machine_.link.fields(), machine_.ParamKT.Val_N);
    pollPending_ = false;
    readingLost_ = false;
    const ReadingDisplay display =
        readingDisplay(reading, views_.calibration.probeVariantIndex(), machine_.Reference);
    for (ReadingObserver* observer : observers_)
        observer->readingTaken(reading, display);
    machine_.ParamKT.Val_N = reading.N;
    machine_.ParamKT.Val_C = reading.C;
    machine_.MeasuredC = reading.C;
}

void LiveMeasurement::replyLost()
{
    pollPending_ = false;
    // Nothing in ReplyBytes is a measurement now (the poll's "0" entries, or the reply to another
    // request). The records take the zeros of an empty reply; a readout showing them would pass
    // for a measured empty tank, so the readouts show nothing.
    machine_.link.StaleDataReply = true;
    machine_.ParamKT.Val_N = 0;
    machine_.ParamKT.Val_C = 0;
    lose();
}

void LiveMeasurement::pollSent()
{
    if (pollPending_)
        lose();
    pollPending_ = true;
    ++pollsSent_;
}

void LiveMeasurement::portClosed()
{
    pollPending_ = false;
    readingLost_ = true;
}

bool LiveMeasurement::readingAtHand() const
{
    if (!readingLost_)
        return true;
    views_.link.showMessage(noReplyText() +
                            localText(": значение не установлено. Проверьте подключение датчика и повторите.",
                                      ": the value was not set. Check the connection to the sensor and try again."));
    return false;
}

void LiveMeasurement::lose()
{
    readingLost_ = true;
    for (ReadingObserver* observer : observers_)
        observer->pollLost();
}

void LiveMeasurement::bbControlDCClick() { machine_.sendToCurrent(Comander.READ_VCC); }

void LiveMeasurement::ReadDC()
{
    if (const auto volts = supplyVoltage(machine_.link.fields()))
        views_.general.showSupplyVoltage(*volts);
}

}  // namespace brindor
