/*
 * Opens a tty for exclusive raw 8-bit use, and reads and writes it without waiting past a caller's
 * time limit. Each SerialPort owns an eventfd beside the port: interrupt() makes it readable,
 * which ends any read() waiting in poll, and clearInterrupt() drains it. The eventfd lives as long
 * as the object, across close() and later open() calls. Opening takes a non-blocking flock and
 * sets TIOCEXCL, and the same lock check lets listSerialPorts leave out ports another program
 * holds.
 */
#include "platform/serial_port.h"

#include "platform/baud_rate.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

namespace {

OpenResult classifyErrno(int err)
{
    switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return OpenResult::NotFound;
    case EACCES:
    case EPERM:
        return OpenResult::NoPermission;
    case EBUSY:
    case EWOULDBLOCK:
        return OpenResult::Busy;
    default:
        return OpenResult::Failed;
    }
}

// Raw 8N1 with no hardware or software flow control; VMIN and VTIME at 0 make a read return at
// once with whatever is queued.
bool configureRaw(int fd)
{
    termios tio {};
    if (tcgetattr(fd, &tio) != 0)
        return false;
    cfmakeraw(&tio);
    tio.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS | CSIZE);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    return tcsetattr(fd, TCSANOW, &tio) == 0;
}

// Opens and locks; returns the descriptor or -1 with errno set.
int openLocked(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    // A lock already held elsewhere gives EWOULDBLOCK, which is turned into EBUSY so that
    // classifyErrno reports Busy.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err == EWOULDBLOCK ? EBUSY : err;
        return -1;
    }
    ioctl(fd, TIOCEXCL);
    return fd;
}

}  // namespace

std::string describeOpenResult(OpenResult result, const std::string& path)
{
    switch (result) {
    case OpenResult::Ok:
        return path + " is open.";
    case OpenResult::NotFound:
        return "The port " + path + " does not exist.";
    case OpenResult::Busy:
        return "The port " + path + " is in use by another program.";
    case OpenResult::NoPermission:
        return "No permission to open " + path +
               ": add your user to the dialout group (sudo usermod -aG dialout $USER) and log in again.";
    case OpenResult::Failed:
        break;
    }
    return "The port " + path + " cannot be opened.";
}

SerialPort::SerialPort() : wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

SerialPort::~SerialPort()
{
    close();
    if (wakeFd_ >= 0)
        ::close(wakeFd_);
}

// Any earlier port is closed first. After the lines are dropped, purge discards bytes queued
// before this open, and clearInterrupt drops a wake-up left from an earlier run.
OpenResult SerialPort::open(const std::string& path, uint32_t baud)
{
    close();
    const int fd = openLocked(path);
    if (fd < 0)
        return classifyErrno(errno);
    if (!isatty(fd)) {
        ::close(fd);
        return OpenResult::Failed;
    }
    fd_ = fd;
    path_ = path;
    configureRaw(fd_);
    setBaud(baud);
    setDtr(false);
    setRts(false);
    purge();
    clearInterrupt();
    return OpenResult::Ok;
}

void SerialPort::close()
{
    if (fd_ < 0)
        return;
    // The exclusive flag outlives this descriptor while another one holds the tty open.
    ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
    path_.clear();
    baud_ = 0;
}

bool SerialPort::setBaud(uint32_t baud)
{
    // baud_ changes only when the tty accepted the rate, so it always holds the last rate that was
    // set.
    if (fd_ < 0 || !setTtyBaud(fd_, baud))
        return false;
    baud_ = baud;
    return true;
}

// Returns the bytes read, 0 on timeout or interrupt, and -1 on failure; a negative timeoutMs makes
// poll wait without limit. The wait is worked out again from the deadline on each pass, so with
// 100 ms given, an EINTR at 40 ms leaves a 60 ms poll.
int SerialPort::read(uint8_t* buffer, size_t n, int timeoutMs)
{
    if (fd_ < 0)
        return -1;
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int wait = timeoutMs;
        if (timeoutMs >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            wait = static_cast<int>(std::max<int64_t>(0, left.count()));
        }
        const int ready = poll(fds, 2, wait);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        // The eventfd stays readable until clearInterrupt, so every read returns 0 at once until
        // then, even with data waiting.
        if (ready == 0 || (fds[1].revents & POLLIN))
            return 0;
        if (fds[0].revents & (POLLERR | POLLNVAL))
            return -1;
        const ssize_t got = ::read(fd_, buffer, n);
        if (got > 0)
            return static_cast<int>(got);
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            // A pty whose other side is gone reports POLLHUP and EIO: nothing will come.
            return (fds[0].revents & POLLHUP) || errno == EIO ? -1 : 0;
        }
    }
}

// deadlineMs bounds the whole write, not each call. Partial writes add up, and when the port is
// full it polls for room for the time left. It returns false when the deadline passes with bytes
// still unsent.
bool SerialPort::write(const uint8_t* data, size_t n, int deadlineMs)
{
    if (fd_ < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    size_t sent = 0;
    while (sent < n) {
        const ssize_t put = ::write(fd_, data + sent, n - sent);
        if (put > 0) {
            sent += static_cast<size_t>(put);
            continue;
        }
        if (put < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fd {fd_, POLLOUT, 0};
        poll(&fd, 1, static_cast<int>(left.count()));
    }
    return true;
}

// A closed port or a failed ioctl also gives 0, the same as an empty queue.
size_t SerialPort::queuedInput() const
{
    int count = 0;
    if (fd_ < 0 || ioctl(fd_, FIONREAD, &count) != 0 || count < 0)
        return 0;
    return static_cast<size_t>(count);
}

void SerialPort::purge()
{
    if (fd_ >= 0)
        tcflush(fd_, TCIOFLUSH);
}

void SerialPort::setLine(int bit, bool on)
{
    if (fd_ >= 0)
        ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit);  // ENOTTY on a pty: no lines to set
}

void SerialPort::setDtr(bool on) { setLine(TIOCM_DTR, on); }
void SerialPort::setRts(bool on) { setLine(TIOCM_RTS, on); }

std::optional<int> SerialPort::modemStatus() const
{
    int bits = 0;
    if (fd_ < 0 || ioctl(fd_, TIOCMGET, &bits) != 0)
        return std::nullopt;
    return bits;
}

// Each write adds 1 to the eventfd counter, and one read in clearInterrupt resets it to 0, so
// several interrupts need only one clear.
void SerialPort::interrupt()
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void SerialPort::clearInterrupt()
{
    uint64_t value = 0;
    [[maybe_unused]] const ssize_t n = ::read(wakeFd_, &value, sizeof value);
}

bool canOpenPort(const std::string& path)
{
    const int fd = openLocked(path);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Lists only sysfs tty entries backed by a device that can be opened and locked now. These are
// sorted, and entries from SERIAL_EXTRA_PORTS are appended after them unsorted and unchecked.
std::vector<std::string> listSerialPorts()
{
    namespace fs = std::filesystem;
    std::vector<std::string> ports;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/sys/class/tty", ec)) {
        if (!fs::exists(entry.path() / "device", ec))
            continue;
        const std::string path = "/dev/" + entry.path().filename().string();
        if (canOpenPort(path))
            ports.push_back(path);
    }
    std::sort(ports.begin(), ports.end());
    if (const char* extra = std::getenv("SERIAL_EXTRA_PORTS")) {
        std::string list = extra;
        size_t start = 0;
        // The list splits at ':' and skips empty parts, so "a::b" gives "a" and "b". When no ':'
        // is left, end becomes the size and start passes it, which ends the loop after the last
        // part.
        while (start <= list.size()) {
            const size_t end = std::min(list.find(':', start), list.size());
            if (end > start)
                ports.push_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    return ports;
}

}  // namespace platform
