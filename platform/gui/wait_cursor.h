#pragma once

namespace platform {

// The hourglass over the whole application for a window that reports long work by two calls
// (show, then restore): shown once however often it is asked for, and restored when the window
// goes while it shows.
class WaitCursor {
public:
    WaitCursor() = default;
    ~WaitCursor() { restore(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void show();
    void restore();

private:
    bool shown_ = false;
};

}  // namespace platform
