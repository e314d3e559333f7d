#pragma once

#include "src/loader/core/action_hand_over.h"
#include "src/loader/core/loader_actions.h"
#include "src/loader/core/loader_view.h"

#include "platform/event.h"

#include <thread>

namespace loader {

// The worker thread: takes one press at a time from the hand-over, runs its action with the
// action buttons disabled and shows its error; an exit is handed back to the dialog and ends it.
class LoaderWorker {
public:
    LoaderWorker(LoaderActions& actions, LoaderView& view, ActionHandOver& ActionEvent);
    // Joins the thread; whoever owns the worker hands it an exit first.
    ~LoaderWorker();
    LoaderWorker(const LoaderWorker&) = delete;
    LoaderWorker& operator=(const LoaderWorker&) = delete;

    // False when the thread cannot be started.
    bool start();
    bool started() const { return thread_.joinable(); }
    // Waits at most timeoutMs for the thread to end; true when it has.
    bool waitEnded(int timeoutMs);

private:
    void LoaderWorkerLoop();

    LoaderActions& actions_;
    LoaderView& view_;
    ActionHandOver& ActionEvent_;
    platform::Event ended_ {true};
    std::thread thread_;
};

}  // namespace loader
