#pragma once

#include "measurement.h"
#include "page_views.h"

#include <vector>

namespace brindor {

class RequestMachine;

// Takes each reading of the poll; the pages show it, and later the auto-save, the calibration
// monitor and the zero search follow it.
class ReadingObserver {
public:
    virtual ~ReadingObserver() = default;
    // The sensor's records still hold the previous N and C while observers run.
    virtual void readingTaken(const Reading& reading, const ReadingDisplay& display) = 0;
};

// The live measurement: the poll's decoder ReadData and the supply voltage.
class LiveMeasurement {
public:
    LiveMeasurement(RequestMachine& machine, const MachineViews& views);

    void addObserver(ReadingObserver* observer);

    // Decodes ReplyBytes as they stand: a reply to the poll, or once the zeros a lost poll left
    // (later calls do nothing until a chunk arrives).
    void ReadData();
    // "Контроль": READ_VCC.
    void bbControlDCClick();
    void ReadDC();

private:
    RequestMachine& machine_;
    MachineViews views_;
    std::vector<ReadingObserver*> observers_;
};

}  // namespace brindor
