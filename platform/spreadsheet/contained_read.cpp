#include "platform/spreadsheet/sheet_import.h"

#include "platform/byte_order.h"

#include <bit>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::sheet_import {

namespace {

// A workbook of these programs reads in well under a second; a library that spins on a damaged
// file is stopped here.
constexpr auto kReadLimit = std::chrono::seconds(60);

// The child's answer: 'S' and the cells, or 'E' and the reason. A cell is its row and column
// (32 bits each), its kind (a byte), its number (64 bits) and its text (a 32-bit length and the
// bytes); a formula is never sent, since no reader run this way gives one.
void putBytes(std::string& out, uint64_t value, size_t width)
{
    uint8_t bytes[8];
    putU64(bytes, value);
    out.append(reinterpret_cast<const char*>(bytes), width);
}

std::string encodeSheet(const SheetData& sheet)
{
    std::string out = "S";
    for (const auto& [at, cell] : sheet.cells) {
        putBytes(out, static_cast<uint32_t>(at.first), 4);
        putBytes(out, static_cast<uint32_t>(at.second), 4);
        putBytes(out, static_cast<uint8_t>(cell.kind), 1);
        putBytes(out, std::bit_cast<uint64_t>(cell.number), 8);
        putBytes(out, cell.text.size(), 4);
        out += cell.text;
    }
    return out;
}

// Takes the answer's fields from the front; a field past its end means the child broke off.
class AnswerReader {
public:
    explicit AnswerReader(std::string_view answer) : rest_(answer) {}
    bool empty() const { return rest_.empty(); }
    uint64_t number(size_t width)
    {
        const std::string_view field = take(width);
        uint8_t bytes[8] = {};
        std::memcpy(bytes, field.data(), width);
        return getU64(bytes);
    }
    std::string_view take(size_t n)
    {
        if (n > rest_.size())
            throw std::runtime_error(kDamagedWorkbook);
        const std::string_view field = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return field;
    }

private:
    std::string_view rest_;
};

SheetData decodeSheet(std::string_view cells)
{
    SheetData sheet;
    AnswerReader reader(cells);
    while (!reader.empty()) {
        const auto row = static_cast<int>(reader.number(4));
        const auto column = static_cast<int>(reader.number(4));
        SheetCell cell;
        cell.kind = static_cast<SheetCell::Kind>(reader.number(1));
        cell.number = std::bit_cast<double>(reader.number(8));
        cell.text = reader.take(reader.number(4));
        putCell(sheet, row, column, std::move(cell));
    }
    return sheet;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Everything the child writes until it closes its end; false when the time is up first (or the
// wait itself fails).
bool readAll(int fd, std::string& out)
{
    const auto deadline = std::chrono::steady_clock::now() + kReadLimit;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p {fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return true;
        out.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace

SheetData readContained(const std::function<SheetData()>& read)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("The workbook cannot be read: ") + std::strerror(errno));
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(fds[0]);
        ::close(fds[1]);
        throw std::runtime_error(std::string("The workbook cannot be read: ") + std::strerror(error));
    }
    if (child == 0) {
        ::close(fds[0]);
        // What a library says while it fails on a damaged file is not the program's to show.
        if (const int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0)
            ::dup2(quiet, STDERR_FILENO);
        std::string answer;
        try {
            answer = encodeSheet(read());
        } catch (const std::exception& e) {
            answer = std::string("E") + e.what();
        }
        // Nothing of the parent's (its exit handlers, its buffers) runs in the child.
        ::_exit(writeAll(fds[1], answer) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string answer;
    const bool inTime = readAll(fds[0], answer);
    ::close(fds[0]);
    if (!inTime)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!inTime)
        throw std::runtime_error("The workbook takes too long to read; it may be damaged.");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty())
        throw std::runtime_error(kDamagedWorkbook);
    if (answer.front() == 'E')
        throw std::runtime_error(answer.substr(1));
    return decodeSheet(std::string_view(answer).substr(1));
}

}  // namespace platform::sheet_import
