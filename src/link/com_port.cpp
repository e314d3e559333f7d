#include "com_port.h"

#include "reading_thread.h"
#include "sensor_frame.h"

namespace quarvel {

namespace {

constexpr int kWriteWaitMs = 200;

}  // namespace

TComPort::TComPort() : assembler_(slots_, ReplyEvent, kLine_) {}

TComPort::~TComPort() { ClosePort(); }

std::string TComPort::GetComName() const
{
    std::lock_guard lock(nameMutex_);
    return comName_;
}

void TComPort::SetComName(const std::string& name)
{
    std::lock_guard lock(nameMutex_);
    comName_ = name;
}

void TComPort::SetComEnabled(bool value)
{
    if (value) {
        if (comEnabled_)
            return;
        comEnabled_ = true;
        conected_ = OpenPort(GetComName());
        if (!conected_)
            comEnabled_ = false;
        return;
    }
    ClosePort();
    comEnabled_ = false;
    conected_ = false;
}

bool TComPort::OpenPort(const std::string& name)
{
    ClosePort();
    lastOpenResult_ = port_.open(name, SpeedPort);
    if (lastOpenResult_ != platform::OpenResult::Ok)
        return false;
    readingThread_ = std::make_unique<TReadingThread>(port_, assembler_);
    return true;
}

void TComPort::ClosePort()
{
    // The reading thread ends before the descriptor closes: closing does not wake a poll on Linux,
    // and the number could be reused by the next open.
    readingThread_.reset();
    port_.close();
}

bool TComPort::WriteFrame(std::vector<uint8_t> frame)
{
    if (kLine_ && frame.size() > 4)
        sensor::kLineEncode(frame.data(), frame.size());
    return port_.write(frame.data(), frame.size(), kWriteWaitMs);
}

bool TComPort::SendCommand(uint8_t address, uint8_t code, std::span<const uint8_t> payload)
{
    const auto form = kLine_ ? sensor::FrameForm::KLine : sensor::FrameForm::Normal;
    // Built with the checksum of the switch's form; WriteFrame masks longer frames.
    std::vector<uint8_t> frame = sensor::buildRequest(address, code, payload, sensor::FrameForm::Normal);
    frame.back() = sensor::frameChecksum(frame.data(), frame.size(), form);
    return WriteFrame(std::move(frame));
}

bool TComPort::ProbePort(const std::string& name) { return platform::canOpenPort(name); }

}  // namespace quarvel
