/*
 * Serves a Device over a pseudo-terminal pair on a thread of its own. The serving thread waits on
 * the master side and on the stop eventfd, logs each chunk the program writes, and hands it to the
 * device together with the number of request bytes heard since the last reply or quiet gap. Each
 * reply the device returns passes through send, which applies the fault plan's faults for that
 * reply's code, waits out the wire time when asked, and writes the bytes, whole or in fragments. A
 * reply the plan holds back goes out just after the next chunk arrives. stop raises the flag and
 * signals the eventfd, which wakes both poll in serve and ppoll in pause.
 */
#include "sim/pty_server.h"

#include "platform/baud_rate.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

// The gap between the pieces of a reply that the Fragments fault splits.
constexpr auto kFragmentPause = std::chrono::milliseconds(20);
// A receiver ends whatever it heard after this many character times of silence.
constexpr uint32_t kQuietCharacters = 4;
// One start bit, eight data bits and one stop bit make ten bits on the line for each byte.
constexpr uint32_t kBitsPerCharacter = 10;  // 8N1

// How long the line must stay quiet at a speed before the device drops a request cut short.
std::chrono::microseconds quietGap(uint32_t baud)
{
    // At 19200 baud: 4 * 10 * 1000000 / 19200 = 2083 µs after integer division. std::max turns a
    // speed of 0 into 1, which avoids dividing by zero and gives a 40 s gap.
    return std::chrono::microseconds(uint64_t {kQuietCharacters} * kBitsPerCharacter * 1000000 / std::max(baud, 1u));
}

}  // namespace

PtyServer::PtyServer(Device& device) : PtyServer(device, Options {}) {}

PtyServer::PtyServer(Device& device, Options options) : device_(device), options_(options)
{
    char name[256] = {};
    termios raw {};
    // Raw mode passes bytes through unchanged, with no echo, line editing or character
    // translation.
    cfmakeraw(&raw);
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    // Close-on-exec keeps both ends out of any process that this one starts.
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
    // The program's side starts at 19200. serve reads the speed again for every chunk, so a speed
    // the program sets later applies from its next write.
    platform::setTtyBaud(slave_, 19200);
    path_ = name;
    // The eventfd serves only to wake the serving thread; its counter is written by stop and
    // drained there.
    stopFd_ = eventfd(0, EFD_CLOEXEC);
}

PtyServer::~PtyServer()
{
    // The thread is joined before the descriptors it polls are closed.
    stop();
    ::close(stopFd_);
    ::close(slave_);
    ::close(master_);
}

uint32_t PtyServer::programBaud() const { return platform::ttyBaud(master_); }

void PtyServer::start()
{
    // A second start while the thread runs does nothing.
    if (thread_.joinable())
        return;
    // The flag is cleared here so that a server which was stopped can be started again.
    stopping_ = false;
    thread_ = std::thread([this] { serve(); });
}

void PtyServer::stop()
{
    if (!thread_.joinable())
        return;
    stopping_ = true;
    const uint64_t one = 1;
    // Adding 1 to the eventfd counter makes it readable, which ends poll in serve or ppoll in
    // pause at once.
    [[maybe_unused]] const ssize_t n = ::write(stopFd_, &one, sizeof one);
    thread_.join();
    uint64_t value = 0;
    // Reading the eventfd returns its counter and resets it to zero, so a later start does not
    // find a wake-up left over from this stop.
    [[maybe_unused]] const ssize_t m = ::read(stopFd_, &value, sizeof value);
}

void PtyServer::pause(std::chrono::steady_clock::time_point until)
{
    // To the microsecond: a wait cut to whole milliseconds ends each exchange up to 1 ms before its
    // wire time, which a short exchange at 19200 baud (13 bytes, 6.8 ms) would feel.
    while (!stopping_) {
        // The remaining time is worked out again on each pass, because ppoll can return early on a
        // signal or a wake.
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return;
        // For example, 6800 µs left gives 0 s and 6,800,000 ns.
        const timespec wait {static_cast<time_t>(left.count() / 1000000), static_cast<long>(left.count() % 1000000) * 1000};
        pollfd fd {stopFd_, POLLIN, 0};
        // A readable stop eventfd ends the wait early, and the loop then sees stopping_ and
        // returns.
        ppoll(&fd, 1, &wait, nullptr);
    }
}

void PtyServer::writeAll(const uint8_t* data, size_t n)
{
    size_t sent = 0;
    while (sent < n && !stopping_) {
        // write may take only part of the bytes, so the loop resumes after what it accepted. A
        // return of 0 or an error drops the rest of the reply.
        const ssize_t put = ::write(master_, data + sent, n - sent);
        if (put <= 0)
            return;
        sent += static_cast<size_t>(put);
    }
}

void PtyServer::reportWithheld()
{
    // An empty std::function means that nobody asked to be told.
    if (options_.withheld)
        options_.withheld();
}

void PtyServer::serve()
{
    uint8_t buffer[4096];
    // Counts the bytes of the request now being answered, for the wire time of its reply.
    size_t requestBytes = 0;
    // When the server last heard the line: the end of its handling of what arrived, since bytes
    // that came while it was answering were not late, only unread.
    auto heard = std::chrono::steady_clock::now();
    for (;;) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        // A failed poll, such as one cut short by a signal, is simply tried again.
        if (poll(fds, 2, -1) < 0)
            continue;
        if (stopping_ || (fds[1].revents & POLLIN))
            return;
        if (!(fds[0].revents & POLLIN))
            continue;
        const ssize_t got = ::read(master_, buffer, sizeof buffer);
        if (got <= 0)
            continue;
        const auto arrived = std::chrono::steady_clock::now();
        const uint32_t baud = programBaud();
        // At 19200 a chunk that arrives 3 ms after the last handling is past the 2083 µs gap. The
        // device is told that the line went quiet, so it can drop a partial request, and the byte
        // count starts over.
        if (arrived - heard >= quietGap(baud)) {
            device_.lineQuiet();
            requestBytes = 0;
        }
        std::vector<uint8_t> chunk(buffer, buffer + got);
        if (options_.echoTraffic)
            std::fprintf(stderr, "%s\n", TrafficLog::format({arrived, true, baud, chunk}).c_str());
        traffic_.add(true, baud, chunk);
        // A held reply reaches the program only now, after its next request and before the device
        // answers that request. It is logged as outgoing right after the request that released it.
        if (!held_.empty()) {
            traffic_.add(false, baud, held_);
            writeAll(held_.data(), held_.size());
            held_.clear();
        }
        requestBytes += chunk.size();
        // One chunk may hold several whole requests or none. After the first reply the count drops
        // to 0, so a later reply's wire time counts only its own bytes.
        for (const Reply& reply : device_.receive(chunk, baud, faults_)) {
            send(reply, requestBytes, baud, arrived);
            requestBytes = 0;
            // Runs after send returns, whether the reply was written, held back or silenced.
            device_.afterReply(reply);
        }
        heard = std::chrono::steady_clock::now();
    }
}

void PtyServer::send(const Reply& reply, size_t requestBytes, uint32_t baud,
                     std::chrono::steady_clock::time_point requestEnd)
{
    // A copy, so that the faults never alter the device's reply.
    std::vector<uint8_t> bytes = reply.bytes;
    auto due = requestEnd;
    if (options_.wireTime && baud > 0)
        due += std::chrono::microseconds((requestBytes + bytes.size()) * 10 * 1000000 / baud);
    int fragments = 1;
    bool held = false;
    // The faults for this code are applied in the order take returns them. A Silence returns
    // before any later fault in that list is applied.
    for (const Fault& f : faults_.take(reply.code)) {
        switch (f.kind) {
        case FaultKind::Silence:
            reportWithheld();
            return;
        case FaultKind::Late:
            due += std::chrono::milliseconds(f.param);
            break;
        case FaultKind::CorruptChecksum:
            device_.corruptChecksum(bytes);
            break;
        case FaultKind::NoiseBefore:
            // With no count given, three 0xA5 bytes go in front of the frame.
            bytes.insert(bytes.begin(), static_cast<size_t>(f.param > 0 ? f.param : 3), 0xA5);
            break;
        case FaultKind::Fragments:
            // A count of 0 or 1 means three pieces, so a Fragments fault always splits the reply.
            fragments = f.param > 1 ? f.param : 3;
            break;
        case FaultKind::DoubleFrame: {
            // Inserting a vector's own range into itself is not allowed, so the copy supplies the
            // bytes to append.
            const std::vector<uint8_t> copy = bytes;
            bytes.insert(bytes.end(), copy.begin(), copy.end());
            break;
        }
        case FaultKind::DropBytes:
            // Cuts the reply to its first param bytes (3 by default). A reply that is already that
            // short stays as it is.
            bytes.resize(std::min<size_t>(bytes.size(), static_cast<size_t>(f.param > 0 ? f.param : 3)));
            break;
        case FaultKind::WrongStart:
            // Without a param the lowest bit of the start byte flips. reseal then recomputes the
            // frame, so only the start byte is wrong.
            bytes[0] = static_cast<uint8_t>(f.param > 0 ? f.param : bytes[0] ^ 0x01);
            device_.reseal(bytes);
            break;
        case FaultKind::WrongAddress:
            if (bytes.size() > 1)
                bytes[1] = static_cast<uint8_t>(bytes[1] + 1);
            device_.reseal(bytes);
            break;
        case FaultKind::Refuse:
        case FaultKind::Unheard:
            // These leave the bytes as they are here.
            break;
        case FaultKind::Held:
            held = true;
            break;
        }
    }
    if (held) {
        // The held bytes carry every other fault in the list. They are logged and written only
        // when serve releases them, with no wire-time wait.
        held_ = std::move(bytes);
        reportWithheld();
        return;
    }
    // A due time that has already passed returns at once.
    pause(due);
    if (options_.echoTraffic)
        std::fprintf(stderr, "%s\n", TrafficLog::format({std::chrono::steady_clock::now(), false, baud, bytes}).c_str());
    // The whole reply is logged once, even when it goes out in pieces.
    traffic_.add(false, baud, bytes);
    // The piece size is rounded up: 13 bytes in 3 fragments gives 5, so the pieces are 5, 5 and 3.
    // An empty reply writes nothing.
    const size_t piece = (bytes.size() + static_cast<size_t>(fragments) - 1) / static_cast<size_t>(fragments);
    for (size_t at = 0; at < bytes.size(); at += piece) {
        if (at > 0)
            pause(std::chrono::steady_clock::now() + kFragmentPause);
        writeAll(bytes.data() + at, std::min(piece, bytes.size() - at));
    }
}

}  // namespace sim
