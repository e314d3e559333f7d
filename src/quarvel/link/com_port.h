#pragma once

#include "src/quarvel/link/reply_assembler.h"
#include "src/quarvel/link/reply_slots.h"

#include "platform/event.h"
#include "platform/serial_port.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace quarvel {

class TReadingThread;

// TComPort: Quarvel's serial port. Opens a device path at SpeedPort (8N1, DTR and RTS off), runs
// the reading thread while open, writes request frames (K-Line encoded when that mode is on).
// It owns the reply slots, the assembler and ReplyEvent that the command layer waits on.
class TComPort {
public:
    TComPort();
    virtual ~TComPort();
    TComPort(const TComPort&) = delete;
    TComPort& operator=(const TComPort&) = delete;

    bool GetComEnabled() const { return comEnabled_; }
    void SetComEnabled(bool value);
    bool Conected() const { return conected_; }
    std::string GetComName() const;
    void SetComName(const std::string& name);
    // Set by the window's thread, read by the scan thread's address scan.
    std::atomic<uint32_t> SpeedPort {19200};
    // One switch for every frame the program sends and receives.
    void SetK_Line(bool on) { kLine_ = on; }
    bool K_Line() const { return kLine_; }
    // The result of the last open, for the message the caller shows.
    platform::OpenResult lastOpenResult() const { return lastOpenResult_; }
    // The open port failed under its reading thread (a pulled adapter, a simulator gone): nothing
    // will arrive on it until it is opened again.
    bool hungUp() const { return hungUp_; }

    bool OpenPort(const std::string& name);
    void ClosePort();
    // Sends one frame of n bytes (<= 41), K-Line encoded first when the mode is on; true when
    // every byte went out within 200 ms.
    bool WriteFrame(std::span<const uint8_t> frame);
    // Builds the request for the address and code with its payload and writes it.
    bool SendCommand(uint8_t address, uint8_t code, std::span<const uint8_t> payload = {});
    static bool ProbePort(const std::string& name);

    ReplySlots& replySlots() { return slots_; }
    THandlerCommandToRead& assembler() { return assembler_; }
    platform::Event ReplyEvent {false};

private:
    // Read by whichever thread makes a request, written by the window's thread.
    std::atomic<bool> comEnabled_ {false};
    std::atomic<bool> conected_ {false};
    mutable std::mutex nameMutex_;
    std::string comName_;
    std::atomic<bool> kLine_ {false};
    std::atomic<bool> hungUp_ {false};
    platform::OpenResult lastOpenResult_ = platform::OpenResult::Ok;
    ReplySlots slots_;
    THandlerCommandToRead assembler_;
    platform::SerialPort port_;
    std::unique_ptr<TReadingThread> readingThread_;
};

}  // namespace quarvel
