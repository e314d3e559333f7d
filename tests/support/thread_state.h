#pragma once

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <string>

// What another thread of this process is doing, read from /proc: how a test sees that a thread has
// come to wait, without giving it time to get there.
namespace testsupport {

// The kernel's id of the calling thread, as the functions below take it.
inline pid_t currentThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// The number of the system call thread `tid` is in, or -1 when it is running.
inline long systemCallOf(pid_t tid)
{
    std::ifstream file("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long number = -1;  // the file says "running" when the thread is in no call
    file >> number;
    return number;
}

// Asleep in poll(2), as a read waiting for input is.
inline bool blockedInPoll(pid_t tid)
{
    const long number = systemCallOf(tid);
#ifdef SYS_poll
    if (number == SYS_poll)
        return true;
#endif
    return number == SYS_ppoll;
}

// Blocked on a futex: waiting for a mutex, a condition variable or a join, rather than running or
// sleeping for a time.
inline bool blockedInFutex(pid_t tid) { return systemCallOf(tid) == SYS_futex; }

}  // namespace testsupport
