#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <utility>

namespace platform {

// A synchronised call: runs f on the thread of `context` (the GUI thread for a window) and waits
// for it; runs it at once when already there.
template <typename F>
void callOnThreadOf(QObject* context, F&& f)
{
    if (QThread::currentThread() == context->thread())
        f();
    else
        QMetaObject::invokeMethod(context, std::forward<F>(f), Qt::BlockingQueuedConnection);
}

}  // namespace platform
