/*
 * Runs the worker thread. It takes one command at a time from the hand-over and runs it through
 * the actions with the action buttons disabled, showing any nonzero result as an error. The exit
 * command is handed back to the dialog and ends the loop, after which ended_ lets waitEnded join.
 */
#include "src/loader/core/loader_worker.h"

#include <system_error>

namespace loader {

LoaderWorker::LoaderWorker(LoaderActions& actions, LoaderView& view, ActionHandOver& ActionEvent)
    : actions_(actions), view_(view), ActionEvent_(ActionEvent)
{
}

LoaderWorker::~LoaderWorker()
{
    if (thread_.joinable())
        thread_.join();
}

bool LoaderWorker::start()
{
    try {
        thread_ = std::thread([this] { LoaderWorkerLoop(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool LoaderWorker::waitEnded(int timeoutMs)
{
    if (!thread_.joinable())
        return true;
    // The join waits until ended_ is set, so it cannot block past the timeout.
    if (!ended_.wait(timeoutMs))
        return false;
    thread_.join();
    return true;
}

void LoaderWorker::LoaderWorkerLoop()
{
    for (;;) {
        const int command = ActionEvent_.take();
        view_.setActionsEnabled(false);
        if (command == kExitCommand) {
            // The buttons stay disabled once the exit is taken.
            view_.postExit();
            break;
        }
        if (const int result = actions_.run(command))
            actions_.LoaderShowError(result);
        view_.setActionsEnabled(true);
    }
    ended_.set();
}

}  // namespace loader
