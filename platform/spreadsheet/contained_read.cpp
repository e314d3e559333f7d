#include "platform/spreadsheet/contained_read.h"

#include "platform/spreadsheet/child_watch.h"
#include "platform/spreadsheet/reader/reader_wire.h"
#include "platform/spreadsheet/reader/sheet_import.h"

#include "platform/byte_order.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace platform::sheet_import {

namespace {

// How often the program looks at the reader's memory while the job is sent and answered.
constexpr auto kWatchInterval = std::chrono::milliseconds(10);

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

// The reader in the running program's folder, wherever the programs were built or copied to.
std::string readerBeside()
{
    char exe[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe);
    if (n <= 0 || n == sizeof exe)
        refuse(SheetReason::ReaderNotStarted, kReaderProgram, std::strerror(n < 0 ? errno : ENAMETOOLONG));
    const std::string_view self(exe, static_cast<size_t>(n));
    return std::string(self.substr(0, self.rfind('/') + 1)) + kReaderProgram;
}

// The reader that reads workbooks, started at the first read and kept for the next, so a read
// does not pay for starting a program.
struct Reader {
    int socket = -1;
    std::string program;
    std::optional<ChildWatch> process;  // none while no reader runs
};

// Its end of the socket is its standard input and its output goes nowhere; no other descriptor of
// the program's (a port, a file) is open in it, and no signal the calling thread blocks stays
// blocked there.
Reader startReader(const std::string& program)
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        refuse(SheetReason::ReaderNotStarted, program, std::strerror(errno));
    // A program started with its standard descriptors closed hands out those numbers first.
    if (fds[1] <= STDERR_FILENO) {
        const int moved = ::fcntl(fds[1], F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        const int error = errno;
        ::close(fds[1]);
        if (moved < 0) {
            ::close(fds[0]);
            refuse(SheetReason::ReaderNotStarted, program, std::strerror(error));
        }
        fds[1] = moved;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, fds[1], STDIN_FILENO);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    std::string argument0 = program;
    char* arguments[] = {argument0.data(), nullptr};
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, arguments, environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (error != 0) {
        ::close(fds[0]);
        refuse(SheetReason::ReaderNotStarted, program, std::strerror(error));
    }
    try {
        return {fds[0], program, ChildWatch(pid)};
    } catch (const std::system_error& e) {
        ::close(fds[0]);
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        refuse(SheetReason::ReaderNotStarted, program, e.what());
    }
}

// Closes the program's end and returns the reader's wait status once it has ended; kill ends it
// first.
int reap(Reader& reader, bool kill)
{
    ::close(reader.socket);
    if (kill)
        reader.process->kill();
    const int status = reader.process->status();
    reader = {};
    return status;
}

// Ended by a signal someone sent it (the system short of memory, the fitter's kill), not by a
// fault of its own.
bool wasInterrupted(int status)
{
    if (!WIFSIGNALED(status))
        return false;
    const int signal = WTERMSIG(status);
    return signal == SIGKILL || signal == SIGTERM || signal == SIGINT || signal == SIGHUP || signal == SIGQUIT;
}

std::mutex workerMutex;  // one read at a time goes to the reader
Reader worker;

// The waiting reader of that program, or a new one when it has ended (and is reaped by now).
void ensureWorker(const std::string& program)
{
    if (worker.process && (worker.program != program || worker.process->ended()))
        reap(worker, true);
    if (!worker.process)
        worker = startReader(program);
}

enum class Wait { Answered, TimeUp, MemoryUp, Ended, Broken };

// Sends the job (its parts in order) and reads the reader's answer under one time limit, while the
// program watches the reader's resident memory against what it had when the job came: a
// resident-size watch rather than an address-space limit, which the sanitizers' reserved shadow
// memory would breach. Neither the send nor the read blocks, so a reader that stops reading its
// job is ended like one that never answers; an answer longer than bound is refused by its length,
// before any of it is kept.
Wait exchange(std::initializer_list<std::string_view> job, size_t bound, const ReaderLimits& limits, std::string& answer)
{
    const auto deadline = std::chrono::steady_clock::now() + limits.time;
    const size_t residentAtStart = residentBytes(worker.process->pid()).value_or(0);
    auto nextWatch = std::chrono::steady_clock::now() + kWatchInterval;
    auto part = job.begin();
    std::string_view unsent;
    std::string received;  // the answer's length, then the answer
    char buffer[65536];
    for (;;) {
        while (unsent.empty() && part != job.end())
            unsent = *part++;
        const bool sending = !unsent.empty();
        if (received.size() >= 8) {
            const uint64_t length = getU64(reinterpret_cast<const uint8_t*>(received.data()));
            if (length > bound || received.size() - 8 > length)
                return Wait::Broken;
            if (received.size() - 8 == length) {
                if (sending)
                    return Wait::Broken;  // answered before its job was whole
                received.erase(0, 8);
                answer = std::move(received);
                return Wait::Answered;
            }
            received.reserve(8 + length);
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return Wait::TimeUp;
        if (now >= nextWatch) {
            const std::optional<size_t> resident = residentBytes(worker.process->pid());
            if (resident && *resident > residentAtStart + limits.memoryBytes)
                return Wait::MemoryUp;
            nextWatch = now + kWatchInterval;
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(std::min(deadline, nextWatch) - now);
        pollfd p {worker.socket, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0};
        const int ready = ::poll(&p, 1, static_cast<int>(wait.count()));
        if (ready < 0 && errno != EINTR)
            return Wait::Broken;
        if (ready <= 0)
            continue;
        if (sending && (p.revents & POLLOUT)) {
            const ssize_t n = ::send(worker.socket, unsent.data(), unsent.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                unsent.remove_prefix(static_cast<size_t>(n));
            } else if (errno != EAGAIN && errno != EINTR) {
                // The reader has ended, or is ending: nothing more goes to it, and its end shows
                // where its answer would come.
                unsent = {};
                part = job.end();
            }
        }
        if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(worker.socket, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (n <= 0)
                return Wait::Ended;
            received.append(buffer, static_cast<size_t>(n));
        }
    }
}

}  // namespace

SheetData readContained(std::string_view bytes, const SheetTable& table, const ReaderLimits& limits)
{
    const std::lock_guard lock(workerMutex);
    const std::string program = limits.program.empty() ? readerBeside() : limits.program;
    const std::string head = jobHead(bytes.size(), table);
    // A waiting reader may have stopped waiting just as its job came: the job goes to a new one.
    for (int attempt = 0;; ++attempt) {
        ensureWorker(program);
        std::string answer;
        const Wait wait = exchange({head, bytes}, answerBound(table), limits, answer);
        if (wait == Wait::Answered) {
            if (answer.starts_with('E'))
                reap(worker, false);  // it ends after a refusal
            return decodeAnswer(answer);
        }
        // A reader that closed its end has ended, or is ending: its status says how. Any other is
        // ended here.
        const int status = reap(worker, wait != Wait::Ended);
        if (wait == Wait::TimeUp)
            refuse(SheetReason::TakesTooLong);
        if (wait == Wait::MemoryUp)
            refuse(SheetReason::TakesTooMuchMemory);
        if (wait == Wait::Broken)
            refuse(SheetReason::Damaged);
        if (attempt == 0 && WIFEXITED(status) && WEXITSTATUS(status) == kIdleExit)
            continue;
        refuse(wasInterrupted(status) ? SheetReason::ReaderInterrupted : SheetReason::Damaged);
    }
}

}  // namespace platform::sheet_import
