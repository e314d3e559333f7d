#include "src/brindor/link/com_port.h"

#include "platform/race_detector.h"

#include <QByteArray>
#include <QMetaObject>

#include <sys/ioctl.h>

#include <array>
#include <chrono>
#include <vector>

namespace brindor {

namespace {

constexpr std::array<uint32_t, 13> kBaudRates = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200};

constexpr int kWriteDeadlineMs = 2000;

}  // namespace

uint32_t baudRateValue(TBaudRate rate) { return kBaudRates.at(static_cast<size_t>(rate)); }

TComPort::TComPort(QObject* owner) : QObject(owner) {}

TComPort::~TComPort() { DoClose(); }

void TComPort::setComNumber(const std::string& path)
{
    if (path == comNumber_)
        return;
    if (Connected()) {
        DoClose();
        comNumber_ = path;
        DoOpen();
    } else {
        comNumber_ = path;
    }
}

void TComPort::setInBufSize(int size)
{
    if (!Connected() && size > 0)
        inBufSize_ = size;
}

void TComPort::setConnected(bool on)
{
    if (on)
        DoOpen();
    else
        DoClose();
}

bool TComPort::Connect()
{
    DoOpen();
    return Connected();
}

std::string TComPort::GetComName(bool) const { return comNumber_; }

void TComPort::DoOpen()
{
    if (Connected())
        return;
    if (comNumber_.empty()) {
        lastOpenResult_ = platform::OpenResult::NotFound;
        return;
    }
    lastOpenResult_ = port_.open(GetComName(true), baudRateValue(ComProp.BaudRate));
    if (lastOpenResult_ != platform::OpenResult::Ok)
        return;
    ApplyComProp();
}

void TComPort::ApplyComProp()
{
    if (!Connected())
        return;
    // The speed is the only setting the platform port takes besides the lines: it is always 8N1,
    // which is what every Brindor port is stored with.
    port_.setBaud(baudRateValue(ComProp.BaudRate));
    port_.setRts(ComProp.EnableRTS);
    port_.setDtr(ComProp.EnableDTR);
}

void TComPort::DoClose()
{
    if (!Connected())
        return;
    stopReading();
    port_.close();
}

void TComPort::setReadActive(bool on)
{
    if (on && Connected() && !ReadActive())
        startReading();
    else if (!on)
        stopReading();
}

void TComPort::startReading()
{
    stopReader_ = false;
    port_.clearInterrupt();
    reader_ = std::thread(&TComPort::readLoop, this, generation_, inBufSize_, WaitFullBuffer);
}

void TComPort::stopReading()
{
    if (!reader_.joinable())
        return;
    stopReader_ = true;
    port_.interrupt();
    reader_.join();
    ++generation_;
}

void TComPort::readLoop(uint64_t generation, int bufSize, bool waitFull)
{
    std::vector<uint8_t> buffer(static_cast<size_t>(bufSize));
    while (!stopReader_) {
        if (waitFull && port_.queuedInput() < buffer.size()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        std::fill(buffer.begin(), buffer.end(), 0);
        const int got = port_.read(buffer.data(), buffer.size(), -1);
        if (got < 0) {
            // A failed read hands nothing over; wait a little so that a dead line does not spin.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        if (got == 0)
            continue;
        // Queued rather than blocking: a close on the GUI thread joins this thread and must never
        // wait for it while it waits for the GUI thread.
        QByteArray chunk(reinterpret_cast<const char*>(buffer.data()), got);
        QMetaObject::invokeMethod(
            this, platform::HandedOver([this, generation, chunk] { deliver(generation, chunk); }), Qt::QueuedConnection);
    }
}

void TComPort::deliver(uint64_t generation, QByteArray chunk)
{
    if (generation != generation_ || !OnReadPacket)
        return;
    OnReadPacket(reinterpret_cast<const uint8_t*>(chunk.constData()), static_cast<int>(chunk.size()), 0);
}

bool TComPort::WriteString(const std::string& S, int Size)
{
    if (Size < 0 || static_cast<size_t>(Size) > S.size())
        return false;
    return WriteBuffer(reinterpret_cast<const uint8_t*>(S.data()), Size);
}

bool TComPort::WriteBuffer(const uint8_t* P, int Size)
{
    if (!P || Size < 0)
        return false;
    return port_.write(P, static_cast<size_t>(Size), kWriteDeadlineMs);
}

std::optional<int> TComPort::GetModemState() const
{
    const auto bits = port_.modemStatus();
    if (!bits)
        return std::nullopt;
    // CTS, DSR, ring and carrier detect, as the modem status call reports them.
    return *bits & (TIOCM_CTS | TIOCM_DSR | TIOCM_RNG | TIOCM_CAR);
}

}  // namespace brindor
