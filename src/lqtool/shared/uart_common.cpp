/*
 * Runs request and reply exchanges with sensors over a serial port: an I/O thread does all the
 * writing and reading while the caller blocks. exchange posts the request in pending_ and waits on
 * requestSent_. The thread's sendStep takes the request, writes the built frame, stores
 * writeStatus_ and sets requestSent_. receiveStep then gathers bytes into a frame, and complete
 * decodes it into reply_, stores replyStatus_ and sets answerComplete_. State used by both threads
 * is read and written under lock_, and the traffic callback gets a copy of the log with the lock
 * released.
 */
#include "src/lqtool/shared/uart_common.h"

#include "src/lqtool/shared/text_format.h"
#include "src/protocols/sensor/command_family.h"
#include "src/protocols/sensor/sensor_frame.h"
#include "src/protocols/sensor/uart_speed.h"

#include <system_error>

namespace lqtool {

namespace {

constexpr uint32_t kDefaultBaud = 19200;
// Besides the device's own speeds the layer knows 14400, which has a read time-out of its own.
constexpr uint32_t kOtherKnownBaud = 14400;

}  // namespace

// A speed outside the device's list and other than 14400, such as 1234, becomes 19200.
uint32_t UartEffectiveBaud(uint32_t baud)
{
    return sensor::uartSpeedIndex(baud) >= 0 || baud == kOtherKnownBaud ? baud : kDefaultBaud;
}

int UartFrameTimeMs(uint32_t baud)
{
    baud = UartEffectiveBaud(baud);
    // Integer division on the effective speed: at 19200 this is 12 + 78 = 90 ms.
    return static_cast<int>(230400 / baud + 1500000 / baud);
}

int UartReadTimeoutMs(uint32_t baud)
{
    // The speed is not mapped through UartEffectiveBaud here: any other value, 19200 among them,
    // gets 17 ms; UartOpen passes the effective speed.
    switch (baud) {
    case 2400:
        return 30;
    case 4800:
        return 23;
    case 9600:
        return 19;
    case 14400:
        return 18;
    default:
        return 17;
    }
}

std::string PortOpenErrorText(const std::string& text, const std::string& port, platform::OpenResult result)
{
    const std::string shown = WithPortPath(text, port);
    // Only a permission failure adds the platform's explanation, on a line of its own.
    if (result != platform::OpenResult::NoPermission)
        return shown;
    return shown + '\n' + platform::describeOpenResult(result, port);
}

UartLayer::UartLayer(const UartProtocol& protocol) : protocol_(protocol) {}

// Closing stops the I/O thread before the members it uses are destroyed.
UartLayer::~UartLayer() { UartClose(); }

int UartLayer::UartOpen(const std::string& port, uint32_t baud, UartTrafficCallback traffic)
{
    // Reopening closes first, so there is never a second thread or port.
    UartClose();
    baud = UartEffectiveBaud(baud);
    lastOpenResult_ = port_.open(port, baud);
    if (lastOpenResult_ != platform::OpenResult::Ok)
        return 1;
    readTimeoutMs_ = UartReadTimeoutMs(baud);
    // Bytes left on the line are dropped before the thread starts reading.
    port_.purge();
    traffic_ = std::move(traffic);
    // Signals left from an earlier session must not pass for this one's.
    requestSent_.reset();
    answerComplete_.reset();
    {
        std::lock_guard lock(lock_);
        waits_ = protocol_.waits(baud);
        pending_ = {};
        reply_.command = 0;
        // With sendAfterQuietLine, sendStep sends only after NoAnswer or InvalidReply, so starting
        // from Done the first request waits for one quiet read.
        lastReceive_ = uart_status::Done;
        open_ = true;
    }
    try {
        ioThread_.startLoop([this] {
            sendStep();
            return receiveStep();
        });
    } catch (const std::system_error&) {
        std::lock_guard lock(lock_);
        open_ = false;
        port_.close();
        lastOpenResult_ = platform::OpenResult::Failed;
        return 1;
    }
    return 0;
}

int UartLayer::UartClose()
{
    {
        std::lock_guard lock(lock_);
        // open_ is cleared first, so any exchange from here on answers PortNotOpen.
        open_ = false;
    }
    // Every wait of the I/O thread is bounded (a read by its time-out, a write by the request
    // wait), and the stop cuts the read short: it ends well inside the 2000 ms it is given.
    ioThread_.stop();
    // The port is closed only after the thread has stopped, so no read or write meets a closed
    // port.
    port_.close();
    return 0;
}

bool UartLayer::isOpen() const
{
    std::lock_guard lock(lock_);
    return open_;
}

UartWaits UartLayer::waits() const
{
    std::lock_guard lock(lock_);
    return waits_;
}

UartTrafficLog UartLayer::trafficLog() const
{
    std::lock_guard lock(lock_);
    return log_;
}

// notify runs with lock_ released, so a callback may call trafficLog without waiting on a lock
// this thread holds.
void UartLayer::notify(const UartTrafficLog& snapshot)
{
    if (traffic_)
        traffic_(snapshot);
}

void UartLayer::record(uint32_t direction, UartStatus status, const uint8_t* bytes, size_t n)
{
    UartTrafficLog snapshot;
    {
        std::lock_guard lock(lock_);
        log_.add(direction, status, bytes, n);
        // The log is copied only when a callback is set.
        if (traffic_)
            snapshot = log_;
    }
    notify(snapshot);
}

void UartLayer::sendStep()
{
    UartPending request;
    int deadlineMs = 0;
    {
        std::lock_guard lock(lock_);
        if (pending_.command == 0)
            return;
        // A quiet-line protocol sends only when the last receive was NoAnswer or InvalidReply.
        // After Done, CrcError or LengthError it waits for the next quiet read.
        if (protocol_.sendAfterQuietLine && lastReceive_ != uart_status::NoAnswer &&
            lastReceive_ != uart_status::InvalidReply)
            return;
        request = pending_;
        // Clearing pending_ marks the request as taken, which exchange checks when its wait runs
        // out, and keeps it from being sent twice.
        pending_.command = 0;
        if (!protocol_.sendAfterQuietLine)
            port_.clearInterrupt();
        // Whatever arrived before this request is not its reply.
        reply_.command = 0;
        deadlineMs = waits_.requestSentMs;
    }
    const std::vector<uint8_t> frame = protocol_.buildRequest(request);
    // With no frame, requestSent_ is never set, and exchange ends with NotWritten after its waits.
    if (frame.empty())
        return;
    if (protocol_.purgeBeforeWrite)
        port_.purge();
    // The reset comes before the write, so only a frame completed after it can signal this
    // request's answer.
    answerComplete_.reset();
    const UartStatus status =
        port_.write(frame.data(), frame.size(), deadlineMs) ? uart_status::Done : uart_status::NotWritten;
    UartTrafficLog snapshot;
    {
        std::lock_guard lock(lock_);
        writeStatus_ = status;
        log_.add(UartTrafficLog::kSent, status, frame.data(), frame.size());
        if (traffic_)
            snapshot = log_;
    }
    notify(snapshot);
    // requestSent_ is set after writeStatus_ is stored, so exchange reads this write's status.
    requestSent_.set();
}

bool UartLayer::receiveStep()
{
    size_t count = 0;
    for (;;) {
        uint8_t byte = 0;
        // Bytes are read one at a time, each with the speed's time-out, so a gap longer than that
        // ends the frame.
        const int got = port_.read(&byte, 1, readTimeoutMs_);
        if (got <= 0) {
            if (count > 0) {
                complete(uart_status::LengthError, count, nullptr);
            } else {
                std::lock_guard lock(lock_);
                lastReceive_ = uart_status::NoAnswer;
                if (!protocol_.sendAfterQuietLine)
                    port_.clearInterrupt();
            }
            // A time-out (0) returns true; a negative result, a read error, returns false.
            return got == 0;
        }
        rx_[count++] = byte;
        if (count == kUartFrameMax) {
            complete(uart_status::LengthError, count, nullptr);
            return true;
        }
        // Nothing is judged before four bytes; then the start byte is checked, and the command at
        // index 2 picks the reply's length.
        if (count < 4)
            continue;
        if (rx_[0] != sensor::kReplyStart) {
            complete(uart_status::InvalidReply, count, nullptr);
            return true;
        }
        // An unknown command keeps reading until the line goes quiet or kUartFrameMax bytes
        // arrive, and both end in LengthError.
        const UartReplyEntry* entry = protocol_.findReply(rx_[2]);
        if (!entry || count < entry->length)
            continue;
        // The last byte is the CRC of all the bytes before it.
        const bool good = sensor::crc8Maxim(rx_.data(), count - 1) == rx_[count - 1];
        complete(good ? uart_status::Done : uart_status::CrcError, count, good ? entry : nullptr);
        return true;
    }
}

void UartLayer::complete(UartStatus status, size_t count, const UartReplyEntry* entry)
{
    UartTrafficLog snapshot;
    {
        std::lock_guard lock(lock_);
        if (entry) {
            reply_.address = rx_[1];
            reply_.command = rx_[2];
            // decode may turn Done into another status; the address and command are set first, so
            // they are stored even then.
            status = entry->decode(rx_.data(), count, reply_);
        }
        replyStatus_ = status;
        lastReceive_ = status;
        log_.add(UartTrafficLog::kReceived, status, rx_.data(), count);
        if (traffic_)
            snapshot = log_;
    }
    notify(snapshot);
    // answerComplete_ is set after the status and log are stored, so exchange reads this frame's
    // outcome.
    answerComplete_.set();
}

UartStatus UartLayer::exchange(const UartPending& request, UartReplyFields& reply, bool& taken)
{
    taken = false;
    UartWaits waits;
    {
        std::lock_guard lock(lock_);
        waits = waits_;
    }
    if (!isOpen()) {
        record(UartTrafficLog::kSent, uart_status::PortNotOpen, nullptr, 0);
        return uart_status::PortNotOpen;
    }
    // The events are reset before posting, so an old signal cannot be taken for this request.
    requestSent_.reset();
    answerComplete_.reset();
    {
        std::lock_guard lock(lock_);
        pending_ = request;
        // A reply that came after its exchange gave up must not pass for this one's.
        reply_.command = 0;
        // Without the wait for a quiet line the request goes out at once: the I/O thread's read
        // is cut short rather than left to run out.
        if (!protocol_.sendAfterQuietLine)
            port_.interrupt();
    }
    bool sent = requestSent_.wait(waits.requestSentMs);
    if (!sent) {
        bool underWay = false;
        {
            std::lock_guard lock(lock_);
            // Withdrawn, so that a request reported as not written never goes out later.
            underWay = pending_.command == 0;
            pending_.command = 0;
        }
        // The I/O thread took it just now: its write ends within the same wait.
        sent = underWay && requestSent_.wait(waits.requestSentMs);
    }
    if (!sent) {
        record(UartTrafficLog::kSent, uart_status::NotWritten, nullptr, 0);
        return uart_status::NotWritten;
    }
    UartStatus writeStatus;
    {
        std::lock_guard lock(lock_);
        writeStatus = writeStatus_;
    }
    // A failed write has no reply to wait for.
    if (writeStatus != uart_status::Done)
        return writeStatus;
    if (!answerComplete_.wait(waits.answerMs)) {
        record(UartTrafficLog::kReceived, uart_status::NoAnswer, nullptr, 0);
        return uart_status::NoAnswer;
    }
    UartStatus status;
    {
        std::lock_guard lock(lock_);
        reply = reply_;
        status = replyStatus_;
        // reply_ is cleared once taken, so the same reply never answers a later exchange.
        reply_.command = 0;
    }
    // taken is set even for a reply refused below, so the callers copy its values whatever the
    // status.
    taken = true;
    // A request to the broadcast address accepts a reply from any address.
    if (reply.command != request.command ||
        (request.address != sensor::kBroadcastAddress && reply.address != request.address))
        return uart_status::InvalidReply;
    return status;
}

UartStatus UartLayer::UartReadValue(uint8_t command, uint8_t address, uint32_t& value)
{
    UartReplyFields reply;
    bool taken = false;
    const UartStatus status = exchange(UartRequest(command, address), reply, taken);
    if (taken)
        value = reply.values[0];
    return status;
}

UartStatus UartLayer::UartWriteValue(uint8_t command, uint8_t address, uint32_t value)
{
    UartReplyFields reply;
    bool taken = false;
    return exchange(UartRequest(command, address, value), reply, taken);
}

UartStatus UartLayer::UartReadLevel(uint8_t address, UartLevel& level)
{
    UartReplyFields reply;
    bool taken = false;
    const UartStatus status = exchange(UartRequest(sensor::DATA_READ, address), reply, taken);
    // DATA_READ's reply carries three values, and READ_PARAM's below carries seven.
    if (taken)
        level = {reply.values[0], reply.values[1], reply.values[2]};
    return status;
}

UartStatus UartLayer::UartReadInfo(uint8_t address, UartInfo& info)
{
    UartReplyFields reply;
    bool taken = false;
    const UartStatus status = exchange(UartRequest(sensor::READ_PARAM, address), reply, taken);
    if (taken) {
        const auto& v = reply.values;
        info = {v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
    }
    return status;
}

}  // namespace lqtool
