#include "platform/spreadsheet/child_watch.h"

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <sys/wait.h>
#include <thread>

namespace platform::sheet_import {

struct ChildWatch::End {
    std::mutex mutex;
    std::condition_variable reapedNow;
    bool reaped = false;
    int status = 0;
};

// The thread waits for the child to end without reaping it, then reaps it under the lock that
// kill() takes: the child's number is never signalled between its reaping and the flag that says so.
ChildWatch::ChildWatch(pid_t pid) : pid_(pid), end_(std::make_shared<End>())
{
    std::thread([pid, end = end_] {
        siginfo_t info {};
        while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
        }
        const std::lock_guard lock(end->mutex);
        while (::waitpid(pid, &end->status, 0) < 0 && errno == EINTR) {
        }
        end->reaped = true;
        end->reapedNow.notify_all();
    }).detach();
}

bool ChildWatch::ended() const
{
    const std::lock_guard lock(end_->mutex);
    return end_->reaped;
}

void ChildWatch::kill() const
{
    const std::lock_guard lock(end_->mutex);
    if (!end_->reaped)
        ::kill(pid_, SIGKILL);
}

int ChildWatch::status() const
{
    std::unique_lock lock(end_->mutex);
    end_->reapedNow.wait(lock, [this] { return end_->reaped; });
    return end_->status;
}

}  // namespace platform::sheet_import
