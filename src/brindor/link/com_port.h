#pragma once

#include "platform/port_reader.h"
#include "platform/serial_port.h"

#include <QObject>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Brindor's serial-port component: opens a port with the line settings of its TComProp, writes
// byte strings and hands every chunk it reads to the GUI thread as one OnReadPacket call. It knows
// nothing of frames.
namespace brindor {

// One value per speed the port offers, in the order of platform::kSupportedBauds.
enum TBaudRate { br110, br300, br600, br1200, br2400, br4800, br9600, br14400, br19200, br38400, br56000, br57600, br115200 };
enum TByteSize { bs5, bs6, bs7, bs8 };
enum TParity { ptNONE, ptODD, ptEVEN, ptMARK, ptSPACE };
enum TStopbits { sb1BITS, sb1HALFBITS, sb2BITS };

static_assert(platform::kSupportedBauds.size() == br115200 + 1, "a TBaudRate for each speed the port offers");

constexpr uint32_t baudRateValue(TBaudRate rate) { return platform::kSupportedBauds[static_cast<size_t>(rate)]; }

// The value that names a rate, or nothing for a rate the port does not offer.
constexpr std::optional<TBaudRate> baudRateOf(uint32_t baud)
{
    const auto at = std::ranges::find(platform::kSupportedBauds, baud);
    if (at == platform::kSupportedBauds.end())
        return std::nullopt;
    return static_cast<TBaudRate>(at - platform::kSupportedBauds.begin());
}

struct TComProp {
    TBaudRate BaudRate = br110;
    TByteSize ByteSize = bs5;
    TParity Parity = ptNONE;
    TStopbits Stopbits = sb1BITS;
    bool EnableRTS = false;
    bool EnableDTR = false;
};

// Packet, Size, ErrCode (line-error flags; the termios layer reports none, so always 0).
using TReadPacketEvent = std::function<void(const uint8_t* packet, int size, uint32_t errCode)>;

class TComPort : public QObject {
    Q_OBJECT
public:
    explicit TComPort(QObject* owner = nullptr);
    ~TComPort() override;

    // The port's device path (the port list holds paths, not numbers); empty names no port.
    const std::string& ComNumber() const { return comNumber_; }
    void setComNumber(const std::string& path);

    TComProp ComProp;

    int InBufSize() const { return inBufSize_; }
    // Taken only while the port is closed and when not 0.
    void setInBufSize(int size);

    bool WaitFullBuffer = false;
    TReadPacketEvent OnReadPacket;

    bool Connected() const { return port_.isOpen(); }
    void setConnected(bool on);
    bool ReadActive() const { return reader_.running(); }
    void setReadActive(bool on);

    void Open() { DoOpen(); }
    bool Connect();
    void Close() { DoClose(); }

    std::string GetComName(bool FullName) const;

    bool WriteString(const std::string& S, int Size);
    bool WriteBuffer(const uint8_t* P, int Size);

    // Why the last open failed (a port refused for lack of rights names the fix).
    platform::OpenResult lastOpenResult() const { return lastOpenResult_; }

    // The modem status bits, or nothing when the port is closed or has no modem lines (a pty).
    std::optional<int> GetModemState() const;

private:
    void DoOpen();
    void DoClose();
    void ApplyComProp();
    void startReading();
    // Chunks read before the last close or suspension are not handed over.
    void deliver(uint64_t run, QByteArray chunk);

    std::string comNumber_;
    int inBufSize_ = 10;
    platform::OpenResult lastOpenResult_ = platform::OpenResult::NotFound;
    platform::SerialPort port_;
    platform::PortReader reader_ {port_};
};

}  // namespace brindor
