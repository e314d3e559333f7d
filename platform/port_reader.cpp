/*
 * Repeats one loop step on its own thread until stop(); start() builds that step from readChunk.
 * Pauses wait on wake_ under mutex_, so a stop ends them early, and the port's interrupt ends a
 * read that is blocked. run_ grows after each join, so a run's number stays current only while
 * that run is going.
 */
#include "platform/port_reader.h"

#include "platform/serial_port.h"

#include <chrono>

namespace platform {

namespace {

// How often a reader of whole chunks looks at the input queue.
constexpr int kWholeChunkPollMs = 5;

}  // namespace

PortReader::PortReader(SerialPort& port) : port_(port) {}

PortReader::~PortReader() { stop(); }

void PortReader::start(Options options, ChunkHandler onChunk, FailureHandler onFailure)
{
    stop();  // the new run's number is taken once the old run has ended
    // The buffer is allocated once per run with chunkSize bytes, and every read of that run reuses
    // it.
    startLoop([this, options, onChunk = std::move(onChunk), onFailure = std::move(onFailure), run = run_.load(),
               buffer = std::vector<uint8_t>(options.chunkSize)]() mutable {
        return readChunk(buffer, options, onChunk, onFailure, run);
    });
}

void PortReader::startLoop(LoopStep step)
{
    stop();
    {
        std::lock_guard lock(mutex_);
        stop_ = false;
    }
    thread_ = std::thread([this, step = std::move(step)] { loop(step); });
}

void PortReader::stop()
{
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // interrupt() makes a read that waits without limit return 0, so the loop then sees stop_ and
    // ends. The wake-up is cleared only after the join, so the next run's first read is not cut
    // short.
    port_.interrupt();
    thread_.join();
    port_.clearInterrupt();
    ++run_;
}

void PortReader::loop(const LoopStep& step)
{
    while (!stopping()) {
        if (!step())
            pause(kFailedReadBackOffMs);
    }
}

bool PortReader::readChunk(std::vector<uint8_t>& buffer, const Options& options, const ChunkHandler& onChunk,
                           const FailureHandler& onFailure, uint64_t run)
{
    // Too little queued input is not a failure: returning true means no back-off follows, only
    // this short poll.
    if (options.wholeChunks && port_.queuedInput() < buffer.size()) {
        pause(kWholeChunkPollMs);
        return true;
    }
    const int got = port_.read(buffer.data(), buffer.size(), -1);
    if (got < 0) {
        if (onFailure)
            onFailure();
        return false;
    }
    if (got > 0)
        onChunk(buffer.data(), static_cast<size_t>(got), run);
    return true;
}

bool PortReader::stopping() const
{
    std::lock_guard lock(mutex_);
    return stop_;
}

void PortReader::pause(int ms)
{
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_; });
}

}  // namespace platform
