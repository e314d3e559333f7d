#pragma once

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace testsupport {

// The kernel's id of the calling thread, for blockedInPoll.
inline pid_t currentThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

// Whether thread `tid` of this process is asleep in poll(2), as a read waiting for input is: what
// a test waits for before it wakes such a read, instead of sleeping and hoping it got there.
inline bool blockedInPoll(pid_t tid)
{
    // The file holds the number of the call the thread is in, or "running".
    std::ifstream file("/proc/self/task/" + std::to_string(tid) + "/syscall");
    long number = -1;
    if (!(file >> number))
        return false;
#ifdef SYS_poll
    if (number == SYS_poll)
        return true;
#endif
    return number == SYS_ppoll;
}

}  // namespace testsupport
