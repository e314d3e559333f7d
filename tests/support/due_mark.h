#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace testsupport {

// A mark that falls due a time after it is made, on the event loop's own precise timers, and notes
// whether something had happened by then. Timers fall due in the order of their times however
// late a busy machine runs its loop, so "it had happened by the mark" bounds when a timer-driven
// thing happened from above on a machine of any speed; the clock bounds it from below, since a
// timer never fires early.
class DueMark {
public:
    DueMark(std::chrono::milliseconds time, std::function<bool()> happened) : happened_(std::move(happened))
    {
        QTimer::singleShot(time, Qt::PreciseTimer, &context_, [this] {
            metInTime_ = happened_();
            passed_ = true;
        });
    }

    bool passed() const { return passed_; }
    // Whether it had happened when the mark fell due.
    bool metInTime() const { return metInTime_; }

private:
    QObject context_;
    std::function<bool()> happened_;
    bool passed_ = false;
    bool metInTime_ = false;
};

}  // namespace testsupport
