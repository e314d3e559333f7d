#pragma once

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

}  // namespace platform
