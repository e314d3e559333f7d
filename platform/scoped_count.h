#pragma once

namespace platform {

// Raises a count for as long as it lives and lowers it again on every way out, so that code run
// meanwhile sees the count above 0 (a handler already busy, values being shown rather than typed).
class ScopedCount {
public:
    explicit ScopedCount(int& count) : count_(count) { ++count_; }
    ~ScopedCount() { --count_; }
    ScopedCount(const ScopedCount&) = delete;
    ScopedCount& operator=(const ScopedCount&) = delete;

private:
    int& count_;
};

}  // namespace platform
