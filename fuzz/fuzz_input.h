#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// What the fuzz targets share: taking control bytes and chunks off the front of an input, and
// handing an input to the readers that open a file by its path.
namespace fuzzinput {

// The input from its front; once it runs out, bytes read as 0 and chunks come back short.
class ByteStream {
public:
    ByteStream(const uint8_t* data, size_t size) : rest_(data, size) {}

    bool empty() const { return rest_.empty(); }
    uint8_t byte()
    {
        if (rest_.empty())
            return 0;
        const uint8_t b = rest_.front();
        rest_ = rest_.subspan(1);
        return b;
    }
    std::span<const uint8_t> take(size_t n)
    {
        const auto chunk = rest_.first(std::min(n, rest_.size()));
        rest_ = rest_.subspan(chunk.size());
        return chunk;
    }

private:
    std::span<const uint8_t> rest_;
};

// Writes the input as the file `name` in a folder of this process under TMPDIR (made on first
// use) and returns its path; the next input replaces it.
std::string writeInputFile(const uint8_t* data, size_t size, const std::string& name);

// Stops the run as a finding: libFuzzer keeps the input that broke the property.
[[noreturn]] void fail(const char* property);

}  // namespace fuzzinput
