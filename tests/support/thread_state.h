#pragma once

#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace testsupport {

// Whether the thread (a kernel thread id, from gettid()) is blocked on a futex: waiting for a
// mutex, a condition variable or a join, rather than running or sleeping for a time. This is
// how a test sees that another thread has come to wait, without giving it time to get there.
inline bool blockedInFutex(pid_t thread)
{
    std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;  // "running" when not in a system call
    file >> number;
    return number == SYS_futex;
}

}  // namespace testsupport
