#pragma once

#include <csignal>
#include <sys/resource.h>

namespace testsupport {

// For the object's life every write of this test's process past the given size fails with EFBIG,
// as a write to a full disk fails: the soft file-size limit lowered, and SIGXFSZ, which would end
// the process, ignored. Files written before keep what they hold.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &previousAction_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::sigaction(SIGXFSZ, &previousAction_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_ {};
    struct sigaction previousAction_ {};
};

}  // namespace testsupport
