#pragma once

#include "platform/race_detector.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace platform {

// A synchronised call: runs f on the thread of `context` (the GUI thread for a window) and waits
// for it; runs it at once when already there.
template <typename F>
void callOnThreadOf(QObject* context, F&& f)
{
    if (QThread::currentThread() == context->thread()) {
        f();
        return;
    }
    // The caller sees what the call did once it has run (marked on `done`).
    const char done = 0;
    QMetaObject::invokeMethod(context, HandedOver([&f, &done] {
                                  f();
                                  annotateHappensBefore(&done);
                              }),
                              Qt::BlockingQueuedConnection);
    annotateHappensAfter(&done);
}

}  // namespace platform
