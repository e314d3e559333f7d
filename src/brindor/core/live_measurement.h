#pragma once

#include "src/brindor/core/measurement.h"
#include "src/brindor/core/page_views.h"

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
    // A poll went unanswered (or its reply failed its checksum): the last reading no longer tells
    // the sensor's level, and no readout may show it as current until the next reading.
    virtual void pollLost() = 0;
};

// The live measurement: the poll's decoder ReadData and the supply voltage.
class LiveMeasurement {
public:
    LiveMeasurement(RequestMachine& machine, const MachineViews& views);

    void addObserver(ReadingObserver* observer);

    // Decodes the DATA_READ reply in ReplyBytes.
    void ReadData();
    // The sensor gave no reply in time: the sensor's records hold zeros and the readouts nothing.
    void replyLost();
    // A poll is going out; the one before it, still unanswered, is lost.
    void pollSent();
    // The polls sent so far: the last reading was asked for after a moment when fewer had gone out.
    int pollsSent() const { return pollsSent_; }
    // The port closed: what was read belongs to a sensor that may no longer be the one polled, so
    // the reading counts as lost until the next one.
    void portClosed();
    // Since the last reading a poll was lost or the port closed: what the readouts would show is no
    // current value.
    bool readingLost() const { return readingLost_; }
    // The last reading answered the last poll: none was lost since, and none is still unanswered.
    bool readingFresh() const { return !readingLost_ && !pollPending_; }
    // A handler about to copy the live N or C into a field asks first: while the reading is lost
    // the records hold no level of the sensor, so it says the sensor does not answer and the field
    // is not set.
    bool readingAtHand() const;
    // "Контроль": READ_VCC.
    void bbControlDCClick();
    void ReadDC();

private:
    void lose();

    RequestMachine& machine_;
    MachineViews views_;
    std::vector<ReadingObserver*> observers_;
    bool pollPending_ = false;
    bool readingLost_ = false;
    int pollsSent_ = 0;
};

}  // namespace brindor
