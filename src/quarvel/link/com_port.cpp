#include "src/quarvel/link/com_port.h"

#include "src/protocols/sensor/sensor_frame.h"
#include "src/quarvel/link/reading_thread.h"

#include <algorithm>
#include <array>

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
    hungUp_ = false;
    readingThread_ = std::make_unique<TReadingThread>(port_, assembler_, hungUp_);
    return true;
}

void TComPort::ClosePort()
{
    // The reading thread ends before the descriptor closes: closing does not wake a poll on Linux,
    // and the number could be reused by the next open.
    readingThread_.reset();
    port_.close();
}

bool TComPort::WriteFrame(std::span<const uint8_t> frame)
{
    if (frame.size() > ReplySlots::kMaxFrame)
        return false;
    // Every request goes through here: on the stack, not the heap.
    std::array<uint8_t, ReplySlots::kMaxFrame> wire;
    std::copy(frame.begin(), frame.end(), wire.begin());
    if (kLine_ && frame.size() > 4)
        sensor::kLineEncode(wire.data(), frame.size());
    return port_.write(wire.data(), frame.size(), kWriteWaitMs);
}

bool TComPort::SendCommand(uint8_t address, uint8_t code, std::span<const uint8_t> payload)
{
    if (payload.size() + 4 > ReplySlots::kMaxFrame)
        return false;
    std::array<uint8_t, ReplySlots::kMaxFrame> frame;
    const size_t n = payload.size() + 4;
    frame[0] = sensor::kRequestStart;
    frame[1] = address;
    frame[2] = code;
    std::copy(payload.begin(), payload.end(), frame.begin() + 3);
    // The checksum of the switch's form; WriteFrame masks longer frames.
    const auto form = kLine_ ? sensor::FrameForm::KLine : sensor::FrameForm::Normal;
    frame[n - 1] = sensor::frameChecksum(frame.data(), n, form);
    return WriteFrame(std::span(frame.data(), n));
}

bool TComPort::ProbePort(const std::string& name) { return platform::canOpenPort(name); }

}  // namespace quarvel
