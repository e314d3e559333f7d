/*
 * Runs one thread that waits on the command layer's LinkErrorEvent and, on each wake-up, has the
 * display show the link error on the GUI object's thread. stop() sets terminated_ and then the
 * event, so that the wait returns.
 */
#include "src/quarvel/link/error_watcher.h"

#include "src/quarvel/link/handler_command.h"

#include "platform/sync_call.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>

namespace quarvel {

TErrorConnectDev::TErrorConnectDev(THandlerCommand1& link, QObject* gui, LinkErrorDisplay& display)
    : link_(link), gui_(gui), display_(display), thread_([this] { Execute(); })
{
}

TErrorConnectDev::~TErrorConnectDev() { stop(); }

void TErrorConnectDev::stop()
{
    if (!thread_.joinable())
        return;
    terminated_ = true;
    link_.LinkErrorEvent.set();
    // On the GUI thread, events are pumped until finished_ so that a call the watcher is placing
    // on this thread can run before the join.
    if (QThread::currentThread() == gui_->thread()) {
        while (!finished_) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    thread_.join();
}

void TErrorConnectDev::Execute()
{
    while (!terminated_) {
        link_.LinkErrorEvent.wait();
        if (terminated_)
            break;
        platform::callOnThreadOf(gui_, [this] {
            if (!terminated_)
                display_.showLinkError();
        });
    }
    finished_ = true;
}

}  // namespace quarvel
