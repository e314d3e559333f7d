#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Pumps events until the condition holds or the time is up (threads' synchronised calls and
// timers run meanwhile); true when it held. The short sleep leaves the processor to the threads
// and simulators being waited for.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The check that something does not happen: pumps events for the whole time unless the condition
// stops holding first; true when it held throughout. The time is how long the thing checked for
// would at most take to show, so that its absence means something.
[[nodiscard]] inline bool staysTrueFor(const std::function<bool()>& holds, std::chrono::milliseconds time)
{
    return !waitUntil([&] { return !holds(); }, static_cast<int>(time.count()));
}

}  // namespace testsupport
