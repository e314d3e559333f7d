#pragma once

#include <memory>
#include <sys/types.h>

namespace platform::sheet_import {

// A child process whose end a thread of its own waits for, so that a child ending while nobody
// asks (a reader that stopped waiting for jobs) is reaped at once rather than left a zombie. It
// waits for that process alone: no SIGCHLD handler, no wait for any child, so the program's other
// children (Qt's processes among them) keep their statuses for whoever started them.
class ChildWatch {
public:
    // Starts the thread; throws std::system_error when it cannot.
    explicit ChildWatch(pid_t pid);

    pid_t pid() const { return pid_; }
    bool ended() const;
    // Kills the child unless it is reaped already: the number of a reaped process may name another.
    void kill() const;
    // The child's wait status, once it has ended.
    int status() const;

private:
    struct End;
    pid_t pid_;
    std::shared_ptr<End> end_;  // shared with the thread, which may outlive this
};

}  // namespace platform::sheet_import
