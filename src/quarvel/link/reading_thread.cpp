/*
 * Runs the only reader of an open serial port. Each successful read's bytes are appended to the
 * reply assembler, and a failed read marks the port hung up. stop() sets terminated_, interrupts
 * the port so that a pending read returns, joins, then clears the interrupt.
 */
#include "src/quarvel/link/reading_thread.h"

#include "src/quarvel/link/reply_assembler.h"

#include "platform/serial_port.h"

#include <chrono>

namespace quarvel {

TReadingThread::TReadingThread(platform::SerialPort& port, THandlerCommandToRead& assembler,
                               std::atomic<bool>& hungUp)
    : port_(port), assembler_(assembler), hungUp_(hungUp), thread_([this] { Execute(); })
{
}

TReadingThread::~TReadingThread() { stop(); }

void TReadingThread::stop()
{
    if (!thread_.joinable())
        return;
    terminated_ = true;
    port_.interrupt();
    thread_.join();
    port_.clearInterrupt();
}

void TReadingThread::Execute()
{
    uint8_t buffer[THandlerCommandToRead::kBufferSize];
    while (!terminated_) {
        // More than 256 queued bytes come in several reads of at most 256.
        const int got = port_.read(buffer, sizeof buffer, -1);
        if (got > 0)
            assembler_.AppendBytes(buffer, static_cast<size_t>(got));
        else if (got < 0) {
            // Setting hungUp_ does not end the loop; only stop() does.
            hungUp_ = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a failing port: don't spin
        }
    }
}

}  // namespace quarvel
