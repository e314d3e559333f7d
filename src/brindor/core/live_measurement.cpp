#include "src/brindor/core/live_measurement.h"

#include "src/brindor/core/request_machine.h"
#include "src/brindor/link/comander.h"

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
    zerosShown_ = false;
    show(reading);
    machine_.MeasuredC = reading.C;
}

void LiveMeasurement::replyLost()
{
    pollPending_ = false;
    // Nothing in ReplyBytes is a measurement now (the poll's "0" entries, or the reply to another
    // request): the readouts show zeros.
    machine_.link.StaleDataReply = true;
    if (zerosShown_)
        return;
    zerosShown_ = true;
    show(Reading {});
}

void LiveMeasurement::pollSent()
{
    if (pollPending_)
        for (ReadingObserver* observer : observers_)
            observer->pollLost();
    pollPending_ = true;
}

void LiveMeasurement::show(const Reading& reading)
{
    const ReadingDisplay display =
        readingDisplay(reading, views_.calibration.probeVariantIndex(), machine_.Reference);
    for (ReadingObserver* observer : observers_)
        observer->readingTaken(reading, display);
    machine_.ParamKT.Val_N = reading.N;
    machine_.ParamKT.Val_C = reading.C;
}

void LiveMeasurement::bbControlDCClick() { machine_.sendToCurrent(Comander.READ_VCC); }

void LiveMeasurement::ReadDC()
{
    if (const auto volts = supplyVoltage(machine_.link.fields()))
        views_.general.showSupplyVoltage(*volts);
}

}  // namespace brindor
