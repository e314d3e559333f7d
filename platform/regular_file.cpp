#include "platform/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// What a file's size claims is only a start: a file in /proc says 0, another may grow meanwhile.
constexpr size_t kFirstBuffer = 4096;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

bool isRefusedBySize(const struct stat& st, size_t maxBytes)
{
    return st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > maxBytes;
}

}  // namespace

const char* refusalReason(FileRefusal refusal)
{
    switch (refusal) {
    case FileRefusal::Missing:
        return "No such file";
    case FileRefusal::NotOpened:
        return "The file cannot be opened";
    case FileRefusal::NotRegular:
        return "Not a regular file";
    case FileRefusal::TooLarge:
        return "File too large";
    case FileRefusal::ReadFailed:
        break;
    }
    return "The file cannot be read";
}

std::optional<std::string> readRegularFile(const std::string& path, size_t maxBytes, FileRefusal* refusal)
{
    auto refuse = [refusal](FileRefusal why) -> std::optional<std::string> {
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    // A device is never opened: opening a serial port alone changes its lines.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return refuse(errno == ENOENT || errno == ENOTDIR ? FileRefusal::Missing : FileRefusal::NotOpened);
    if (!S_ISREG(st.st_mode))
        return refuse(FileRefusal::NotRegular);
    if (isRefusedBySize(st, maxBytes))
        return refuse(FileRefusal::TooLarge);

    // Checked again by the descriptor: the path may have been swapped for a FIFO in between.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return refuse(errno == ENOENT ? FileRefusal::Missing : FileRefusal::NotOpened);
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return refuse(FileRefusal::NotRegular);
    if (isRefusedBySize(st, maxBytes))
        return refuse(FileRefusal::TooLarge);
    if (const int flags = ::fcntl(fd.get(), F_GETFL); flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return refuse(FileRefusal::ReadFailed);

    // One byte past the limit tells a file that grew past it from one that ends there.
    const size_t readLimit = maxBytes + 1;
    std::string bytes(std::min(readLimit, std::max(static_cast<size_t>(st.st_size) + 1, kFirstBuffer)), '\0');
    size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() == readLimit)
                return refuse(FileRefusal::TooLarge);
            bytes.resize(std::min(readLimit, bytes.size() * 2));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return refuse(FileRefusal::ReadFailed);
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace platform
