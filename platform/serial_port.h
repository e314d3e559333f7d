#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class OpenResult { Ok, NotFound, Busy, NoPermission, Failed };

// A sentence for the user; a port refused for lack of rights names the fix.
std::string describeOpenResult(OpenResult result, const std::string& path);

// The speeds a port offers: the standard rates from 110 to 115200 baud. termios2 sets each of
// them, 14400 and 56000 as well as the POSIX ones.
inline constexpr std::array<uint32_t, 13> kSupportedBauds {
    110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200};

// A serial device on termios: raw 8N1, no flow control, opened exclusively (flock, since root
// ignores TIOCEXCL). Reads and writes never block longer than their time-out.
class SerialPort {
public:
    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    OpenResult open(const std::string& path, uint32_t baud);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

    bool setBaud(uint32_t baud);
    uint32_t baud() const { return baud_; }

    // Waits at most timeoutMs (< 0: no limit) for input, then reads what is queued, at most n bytes.
    // Returns the count, 0 on time-out or interrupt, -1 when the port failed.
    int read(uint8_t* buffer, size_t n, int timeoutMs);
    // Writes every byte or fails once deadlineMs has passed.
    bool write(const uint8_t* data, size_t n, int deadlineMs);
    size_t queuedInput() const;
    void purge();

    // Modem lines; a pseudo-terminal has none, which is not an error.
    void setDtr(bool on);
    void setRts(bool on);
    // TIOCM_* bits, or nothing when the device has no modem lines.
    std::optional<int> modemStatus() const;

    // Makes a pending or later read return 0 at once, until clearInterrupt().
    void interrupt();
    void clearInterrupt();

private:
    void setLine(int bit, bool on);

    int fd_ = -1;
    int wakeFd_ = -1;
    std::string path_;
    uint32_t baud_ = 0;
};

// Whether the device can be opened now (it is not in use and the rights allow it).
bool canOpenPort(const std::string& path);

// The serial devices under /sys/class/tty with a device behind them that can be opened, sorted,
// followed by the paths of SERIAL_EXTRA_PORTS (colon-separated).
std::vector<std::string> listSerialPorts();

}  // namespace platform
