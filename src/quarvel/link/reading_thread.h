#pragma once

#include <atomic>
#include <thread>

namespace platform {
class SerialPort;
}

namespace quarvel {

class THandlerCommandToRead;

// TReadingThread: while a port is open it alone reads it, handing every read (at most 256 bytes) to
// the reply assembler, and raises `hungUp` once a read fails (the device or its cable went away).
// stop() wakes its wait and joins it; the port must stay open until then.
class TReadingThread {
public:
    TReadingThread(platform::SerialPort& port, THandlerCommandToRead& assembler, std::atomic<bool>& hungUp);
    ~TReadingThread();
    TReadingThread(const TReadingThread&) = delete;
    TReadingThread& operator=(const TReadingThread&) = delete;

    void stop();

private:
    void Execute();

    platform::SerialPort& port_;
    THandlerCommandToRead& assembler_;
    std::atomic<bool>& hungUp_;
    std::atomic<bool> terminated_ {false};
    std::thread thread_;
};

}  // namespace quarvel
