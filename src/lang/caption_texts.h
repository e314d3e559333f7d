#pragma once

#include <array>

namespace quarvel::lang {

constexpr int kCaptionCount = 222;

// The built-in texts of one message-table entry, UTF-8.
struct BuiltinCaption {
    const char* english;
    const char* russian;
    const char* ukrainian;
};

extern const std::array<BuiltinCaption, kCaptionCount> kBuiltinCaptions;

}  // namespace quarvel::lang
