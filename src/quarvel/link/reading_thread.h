#pragma once

#include "platform/port_reader.h"

#include <atomic>

namespace quarvel {

class THandlerCommandToRead;

// TReadingThread: while a port is open it alone reads it, handing every read (at most 256 bytes) to
// the reply assembler, and raises `hungUp` once a read fails (the device or its cable went away).
// Destroying it wakes its wait and joins it; the port must stay open until then.
class TReadingThread {
public:
    TReadingThread(platform::SerialPort& port, THandlerCommandToRead& assembler, std::atomic<bool>& hungUp);

private:
    platform::PortReader reader_;
};

}  // namespace quarvel
