#include "platform/spreadsheet/sheet_import.h"

#include "platform/byte_order.h"

#include <bit>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::sheet_import {

namespace {

// How often the parent looks at the child's memory while it waits for the answer.
constexpr auto kWatchInterval = std::chrono::milliseconds(10);
// How long the child waits for its next job before it ends (and how it ends then).
constexpr int kIdleMs = 5000;
constexpr int kIdleExit = 3;

// The child's answer: 'S', the sheet's used rows (32 bits) and whether it read formulas (a byte),
// then the cells; or 'E', the refusal's kind (a byte) and its reason. A cell is its row and column
// (32 bits each), its kind (a byte), its number (64 bits), its text and its formula (each a
// 32-bit length and the bytes).
void putBytes(std::string& out, uint64_t value, size_t width)
{
    uint8_t bytes[8];
    putU64(bytes, value);
    out.append(reinterpret_cast<const char*>(bytes), width);
}

void putText(std::string& out, const std::string& text)
{
    putBytes(out, text.size(), 4);
    out += text;
}

std::string encodeSheet(const SheetData& sheet)
{
    std::string out = "S";
    putBytes(out, static_cast<uint32_t>(sheet.usedRows), 4);
    putBytes(out, sheet.formulasRead, 1);
    for (const auto& [at, cell] : sheet.cells) {
        putBytes(out, static_cast<uint32_t>(at.first), 4);
        putBytes(out, static_cast<uint32_t>(at.second), 4);
        putBytes(out, static_cast<uint8_t>(cell.kind), 1);
        putBytes(out, std::bit_cast<uint64_t>(cell.number), 8);
        putText(out, cell.text);
        putText(out, cell.formula);
    }
    return out;
}

std::string encodeRefusal(SheetRefusal refusal, const std::string& reason)
{
    return std::string("E") + static_cast<char>(refusal) + reason;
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
            refuseDamaged(kDamagedWorkbook);
        const std::string_view field = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return field;
    }

private:
    std::string_view rest_;
};

SheetData decodeSheet(std::string_view answer)
{
    SheetData sheet;
    AnswerReader reader(answer);
    const auto usedRows = static_cast<int>(reader.number(4));
    sheet.formulasRead = reader.number(1) != 0;
    while (!reader.empty()) {
        const auto row = static_cast<int>(reader.number(4));
        const auto column = static_cast<int>(reader.number(4));
        SheetCell cell;
        cell.kind = reader.number(1) == 0 ? SheetCell::Kind::Text : SheetCell::Kind::Number;
        cell.number = std::bit_cast<double>(reader.number(8));
        cell.text = reader.take(reader.number(4));
        cell.formula = reader.take(reader.number(4));
        putCell(sheet, row, column, cell);
    }
    useRow(sheet, usedRows);
    return sheet;
}

[[noreturn]] void throwRefusal(std::string_view answer)
{
    if (answer.size() < 2 || static_cast<uint8_t>(answer[1]) > static_cast<uint8_t>(SheetRefusal::TooLarge))
        refuseDamaged(kDamagedWorkbook);
    refuse(static_cast<SheetRefusal>(answer[1]), std::string(answer.substr(2)));
}

std::string runRead(ContainedRead read, std::string_view bytes, const std::string& path)
{
    try {
        return encodeSheet(read(bytes, path));
    } catch (const SheetError& e) {
        return encodeRefusal(e.refusal(), e.what());
    } catch (const std::bad_alloc&) {
        return encodeRefusal(SheetRefusal::TooLarge, "There is not enough memory to read the workbook.");
    } catch (const std::exception& e) {
        return encodeRefusal(SheetRefusal::NotAWorkbook, *e.what() ? e.what() : kDamagedWorkbook);
    } catch (...) {
        return encodeRefusal(SheetRefusal::NotAWorkbook, kDamagedWorkbook);
    }
}

// Without SIGPIPE: a peer that has ended makes the send fail, not the process end.
bool sendAll(int socket, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A process's resident memory from /proc, where the system offers it.
std::optional<size_t> residentBytes(pid_t process)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/statm", static_cast<int>(process));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char text[128] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    unsigned long long size = 0, resident = 0;
    if (n <= 0 || std::sscanf(text, "%llu %llu", &size, &resident) != 2)
        return std::nullopt;
    return static_cast<size_t>(resident) * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

bool readAll(int fd, char* to, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::read(fd, to, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        to += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A job: the function to run (the child is a fork of this program, so its address holds there),
// the path and the bytes, each length as 64 bits.
bool sendJob(int socket, ContainedRead read, std::string_view bytes, const std::string& path)
{
    std::string header;
    putBytes(header, reinterpret_cast<uintptr_t>(read), 8);
    putBytes(header, path.size(), 8);
    putBytes(header, bytes.size(), 8);
    return sendAll(socket, header) && sendAll(socket, path) && sendAll(socket, bytes);
}

// The child's life: it runs jobs as they come and sends each answer (its length as 64 bits, then
// its bytes), until it refuses a file (a damaged file may have left anything behind, so the next
// read starts afresh), the program closes its end or no job comes for a while, so it does not
// keep its copy of the program's memory for long. Nothing of the program's reaches it: its output
// goes nowhere, and no descriptor of the program (a port, a file) stays open in it while it
// waits. It ends with _exit, so none of the program's exit handlers (Qt's among them) run in it.
[[noreturn]] void serveJobs(int socket)
{
    const int jobs = ::fcntl(socket, F_DUPFD, 3);
    const int quiet = ::open("/dev/null", O_RDWR);
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        ::dup2(quiet, fd);
    if (jobs < 3)
        ::_exit(1);
    ::close_range(3, static_cast<unsigned>(jobs) - 1, 0);
    ::close_range(static_cast<unsigned>(jobs) + 1, ~0U, 0);
    // Should memory run out before the parent's watch ends this child, the system ends it first.
    if (const int score = ::open("/proc/self/oom_score_adj", O_WRONLY | O_CLOEXEC); score >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(score, "1000", 4);
        ::close(score);
    }
    for (;;) {
        pollfd p {jobs, POLLIN, 0};
        uint8_t header[24];
        if (::poll(&p, 1, kIdleMs) <= 0 || !readAll(jobs, reinterpret_cast<char*>(header), sizeof header))
            ::_exit(kIdleExit);
        const auto read = reinterpret_cast<ContainedRead>(static_cast<uintptr_t>(getU64(header)));
        std::string path(getU64(header + 8), '\0');
        std::string bytes(getU64(header + 16), '\0');
        if (!readAll(jobs, path.data(), path.size()) || !readAll(jobs, bytes.data(), bytes.size()))
            ::_exit(1);
        const std::string answer = runRead(read, bytes, path);
        std::string length;
        putBytes(length, answer.size(), 8);
        if (!sendAll(jobs, length) || !sendAll(jobs, answer))
            ::_exit(1);
        if (answer.front() == 'E')
            ::_exit(0);
    }
}

// The child that reads workbooks, forked at the first read and kept for the next: a fork's cost
// (the program's page tables copied, then every page the child first writes, tens of
// microseconds each on a virtual machine) is paid once, not at every read.
struct Child {
    pid_t pid = -1;
    int socket = -1;
};

std::optional<Child> forkChild()
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0)
        serveJobs(fds[1]);
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return std::nullopt;
    }
    return Child {pid, fds[0]};
}

int reap(Child& child, bool kill)
{
    ::close(child.socket);
    if (kill)
        ::kill(child.pid, SIGKILL);
    int status = 0;
    while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
    }
    child = {};
    return status;
}

std::mutex workerMutex;  // one read at a time goes to the child
Child worker;

// The waiting child, or a new one when it has ended.
void ensureWorker()
{
    int status = 0;
    if (worker.pid > 0 && ::waitpid(worker.pid, &status, WNOHANG) != 0) {
        ::close(worker.socket);
        worker = {};
    }
    if (worker.pid > 0)
        return;
    const std::optional<Child> forked = forkChild();
    if (!forked)
        refuse(SheetRefusal::CannotRead, std::string("The workbook cannot be read: ") + std::strerror(errno));
    worker = *forked;
}

enum class Wait { Answered, TimeUp, MemoryUp, Failed };

// The child's answer to its job, read while the parent watches its time and its resident memory
// against what it had when the job came: a resident-size watch rather than an address-space
// limit, which the sanitizers' reserved shadow memory would breach.
Wait readAnswer(const ChildLimits& limits, size_t residentAtStart, std::string& out)
{
    const auto deadline = std::chrono::steady_clock::now() + limits.time;
    auto nextWatch = std::chrono::steady_clock::now() + kWatchInterval;
    std::string received;
    char buffer[65536];
    for (;;) {
        if (received.size() >= 8) {
            const uint64_t length = getU64(reinterpret_cast<const uint8_t*>(received.data()));
            if (received.size() - 8 == length) {
                out = received.substr(8);
                return Wait::Answered;
            }
            if (received.size() - 8 > length)
                return Wait::Failed;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return Wait::TimeUp;
        if (now >= nextWatch) {
            const std::optional<size_t> resident = residentBytes(worker.pid);
            if (resident && *resident > residentAtStart + limits.memoryBytes)
                return Wait::MemoryUp;
            nextWatch = now + kWatchInterval;
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::min(deadline, nextWatch) - now);
        pollfd p {worker.socket, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(wait.count()));
        if (ready < 0 && errno != EINTR)
            return Wait::Failed;
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(worker.socket, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Wait::Failed;
        received.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace

SheetData readContained(ContainedRead read, std::string_view bytes, const std::string& path, const ChildLimits& limits)
{
    const std::lock_guard lock(workerMutex);
    // A waiting child may have stopped waiting just as its job came: the job goes to a new one.
    for (int attempt = 0;; ++attempt) {
        ensureWorker();
        const size_t residentAtStart = residentBytes(worker.pid).value_or(0);
        const bool sent = sendJob(worker.socket, read, bytes, path);
        std::string answer;
        const Wait wait = sent ? readAnswer(limits, residentAtStart, answer) : Wait::Failed;
        if (wait != Wait::Answered) {
            const int status = reap(worker, true);
            const bool idle = WIFEXITED(status) && WEXITSTATUS(status) == kIdleExit;
            if (attempt == 0 && (!sent || (wait == Wait::Failed && idle)))
                continue;
            if (wait == Wait::TimeUp)
                refuseDamaged("The workbook takes too long to read; it may be damaged.");
            if (wait == Wait::MemoryUp)
                refuse(SheetRefusal::TooLarge, "The workbook takes more memory to read than this program allows.");
            refuseDamaged(kDamagedWorkbook);
        }
        if (answer.starts_with('E')) {
            reap(worker, false);
            throwRefusal(answer);
        }
        if (!answer.starts_with('S')) {
            reap(worker, true);
            refuseDamaged(kDamagedWorkbook);
        }
        return decodeSheet(std::string_view(answer).substr(1));
    }
}

}  // namespace platform::sheet_import
