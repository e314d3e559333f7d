#include "live_measurement.h"

#include "comander.h"
#include "request_machine.h"

namespace brindor {

LiveMeasurement::LiveMeasurement(RequestMachine& machine, const MachineViews& views)
    : machine_(machine), views_(views)
{
}

void LiveMeasurement::addObserver(ReadingObserver* observer) { observers_.push_back(observer); }

void LiveMeasurement::ReadData()
{
    SensorLink& link = machine_.link;
    if (link.StaleDataReply)
        return;
    const Reading reading = readingFrom(link.fields(), machine_.ParamKT.Val_N);
    link.StaleDataReply = false;
    const ReadingDisplay display =
        readingDisplay(reading, views_.calibration.probeVariantIndex(), machine_.Reference);
    for (ReadingObserver* observer : observers_)
        observer->readingTaken(reading, display);
    machine_.ParamKT.Val_N = reading.N;
    if (reading.fromReply)
        machine_.MeasuredC = reading.C;
    else
        link.StaleDataReply = true;  // the zeros are shown once, until the next chunk
    machine_.ParamKT.Val_C = reading.C;
}

void LiveMeasurement::bbControlDCClick() { machine_.sendToCurrent(Comander.READ_VCC); }

void LiveMeasurement::ReadDC()
{
    if (const auto volts = supplyVoltage(machine_.link.fields()))
        views_.general.showSupplyVoltage(*volts);
}

}  // namespace brindor
