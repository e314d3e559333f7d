#include "src/quarvel/link/reading_thread.h"

#include "src/quarvel/link/reply_assembler.h"

namespace quarvel {

TReadingThread::TReadingThread(platform::SerialPort& port, THandlerCommandToRead& assembler,
                               std::atomic<bool>& hungUp)
    : reader_(port)
{
    // The assembler is fed on the reading thread itself, so a reply is stored as soon as it is whole.
    reader_.start({THandlerCommandToRead::kBufferSize, false},
                  [&assembler](const uint8_t* data, size_t size, uint64_t) { assembler.AppendBytes(data, size); },
                  [&hungUp] { hungUp = true; });
}

}  // namespace quarvel
