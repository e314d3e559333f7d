#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class SerialPort;

// The thread that alone reads an open port and hands every chunk on, with the one stop protocol
// every program uses: stop() wakes a read that waits without limit, joins the thread and leaves
// the port's wake-up cleared. Each run has a number, so that chunks a program queued for another
// thread can be dropped there once their run has stopped. The port must stay open until stop().
class PortReader {
public:
    // How long a loop waits after a failed read before it reads again: a dead port fails at once.
    static constexpr int kFailedReadBackOffMs = 20;

    struct Options {
        // The most a chunk holds; more queued input comes in further chunks.
        size_t chunkSize = 256;
        // Read only once chunkSize bytes are queued, so that every chunk is whole.
        bool wholeChunks = false;
    };
    // Called on the reading thread with each chunk and the number of the run that read it.
    using ChunkHandler = std::function<void(const uint8_t* data, size_t size, uint64_t run)>;
    // Called on the reading thread after each failed read (the device or its cable went away).
    using FailureHandler = std::function<void()>;
    // One turn of a loop that does its own reads and writes; false when a read failed.
    using LoopStep = std::function<bool()>;

    explicit PortReader(SerialPort& port);
    ~PortReader();
    PortReader(const PortReader&) = delete;
    PortReader& operator=(const PortReader&) = delete;

    // Starts a run that reads chunks; a run still going is stopped first.
    void start(Options options, ChunkHandler onChunk, FailureHandler onFailure = {});
    // Starts a run that repeats `step` instead, for a loop whose reads are its own; it gets the
    // same stop protocol and back-off. Throws std::system_error when no thread can be started.
    void startLoop(LoopStep step);
    void stop();

    bool running() const { return thread_.joinable(); }
    // Whether `run` has not been stopped yet: its chunks may still be handed on.
    bool isCurrent(uint64_t run) const { return run == run_; }

private:
    void loop(const LoopStep& step);
    bool readChunk(std::vector<uint8_t>& buffer, const Options& options, const ChunkHandler& onChunk,
                   const FailureHandler& onFailure, uint64_t run);
    bool stopping() const;
    // Waits the time given, or less when the run is stopped meanwhile.
    void pause(int ms);

    SerialPort& port_;
    std::thread thread_;
    std::atomic<uint64_t> run_ {0};
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
};

}  // namespace platform
