#pragma once

#include <atomic>
#include <thread>

class QObject;

namespace quarvel {

class THandlerCommand1;

// What the link watcher needs of the GUI: show the read/write-error message (Caption139) in the
// chosen language and return once the user closed it. Called on the GUI thread.
class LinkErrorDisplay {
public:
    virtual ~LinkErrorDisplay() = default;
    virtual void showLinkError() = 0;
};

// TErrorConnectDev: waits on the command layer's LinkErrorEvent and has the display show the
// read/write-error message once per series of failed polls, through a synchronised call on the
// thread of `gui`. One watcher serves the whole run; it ends when stopped or destroyed.
class TErrorConnectDev {
public:
    TErrorConnectDev(THandlerCommand1& link, QObject* gui, LinkErrorDisplay& display);
    ~TErrorConnectDev();
    TErrorConnectDev(const TErrorConnectDev&) = delete;
    TErrorConnectDev& operator=(const TErrorConnectDev&) = delete;

    // Ends the thread and joins it. Called on the GUI thread it keeps serving the watcher's pending
    // call meanwhile (which then shows nothing), so it cannot deadlock at exit.
    void stop();

private:
    void Execute();

    THandlerCommand1& link_;
    QObject* gui_;
    LinkErrorDisplay& display_;
    std::atomic<bool> terminated_ {false};
    std::atomic<bool> finished_ {false};
    std::thread thread_;
};

}  // namespace quarvel
