#include "src/brindor/link/com_port.h"

#include "platform/race_detector.h"

#include <QByteArray>
#include <QMetaObject>

#include <sys/ioctl.h>

namespace brindor {

namespace {

constexpr int kWriteDeadlineMs = 2000;

}  // namespace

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
    reader_.stop();
    port_.close();
}

void TComPort::setReadActive(bool on)
{
    if (on && Connected() && !ReadActive())
        startReading();
    else if (!on)
        reader_.stop();
}

void TComPort::startReading()
{
    const platform::PortReader::Options options {static_cast<size_t>(inBufSize_), WaitFullBuffer};
    reader_.start(options, [this](const uint8_t* data, size_t size, uint64_t run) {
        // Queued rather than blocking: a close on the GUI thread joins this thread and must never
        // wait for it while it waits for the GUI thread.
        QByteArray chunk(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        QMetaObject::invokeMethod(
            this, platform::HandedOver([this, run, chunk] { deliver(run, chunk); }), Qt::QueuedConnection);
    });
}

void TComPort::deliver(uint64_t run, QByteArray chunk)
{
    if (!reader_.isCurrent(run) || !OnReadPacket)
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
