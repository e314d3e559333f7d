#pragma once

#include <type_traits>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace platform {

// Qt's libraries are not built for the race detector, so it does not see the order their locks
// give: a call handed to another thread's event loop runs after what the caller did before it.
// These two marks tell it (the same token on both sides); in any other build they are nothing.
inline void annotateHappensBefore([[maybe_unused]] const void* token)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_release(const_cast<void*>(token));
#endif
}

inline void annotateHappensAfter([[maybe_unused]] const void* token)
{
#if defined(__SANITIZE_THREAD__)
    __tsan_acquire(const_cast<void*>(token));
#endif
}

// A call as it travels through a queue the detector cannot see (Qt's event queue): it marks the
// hand-over on its own address when the queue's copy of it is made, run and freed, so what the
// sender did before is seen by the call, and what the call did by whoever frees it.
template <typename F>
class HandedOver {
public:
    explicit HandedOver(F f) : f_(std::move(f)) {}
    HandedOver(HandedOver&& other) noexcept(std::is_nothrow_move_constructible_v<F>) : f_(std::move(other.f_))
    {
        annotateHappensBefore(this);
    }
    HandedOver(const HandedOver&) = delete;
    HandedOver& operator=(const HandedOver&) = delete;
    ~HandedOver() { annotateHappensAfter(this); }

    void operator()()
    {
        annotateHappensAfter(this);
        f_();
        annotateHappensBefore(this);
    }

private:
    F f_;
};

}  // namespace platform
