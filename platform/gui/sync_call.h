#pragma once

#include "platform/race_detector.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace platform {

namespace detail {

// The call as it travels through Qt's event queue. Qt hands it over with locks the race detector
// cannot see, so the call marks the hand-over itself: on its own address when Qt's copy of it is
// made, run and freed, and on the caller's `done` once it has run.
template <typename F>
class HandedOverCall {
public:
    HandedOverCall(F& f, const char* done) : f_(f), done_(done) {}
    HandedOverCall(HandedOverCall&& other) noexcept : f_(other.f_), done_(other.done_) { annotateHappensBefore(this); }
    HandedOverCall(const HandedOverCall&) = delete;
    HandedOverCall& operator=(const HandedOverCall&) = delete;
    ~HandedOverCall() { annotateHappensAfter(this); }

    void operator()()
    {
        annotateHappensAfter(this);
        const char* done = done_;
        f_();
        annotateHappensBefore(done);
        annotateHappensBefore(this);
    }

private:
    F& f_;
    const char* done_;
};

}  // namespace detail

// A synchronised call: runs f on the thread of `context` (the GUI thread for a window) and waits
// for it; runs it at once when already there.
template <typename F>
void callOnThreadOf(QObject* context, F&& f)
{
    if (QThread::currentThread() == context->thread()) {
        f();
        return;
    }
    const char done = 0;
    QMetaObject::invokeMethod(context, detail::HandedOverCall<std::remove_reference_t<F>>(f, &done),
                              Qt::BlockingQueuedConnection);
    annotateHappensAfter(&done);
}

}  // namespace platform
