// The boot loader's frames as BootLink reads them: whatever came up to the receive buffer's size is
// unescaped into a payload buffer of the link's size. A frame that decodes must encode back to
// itself, and the device information read from a reply must describe itself without reading past it.

#include "fuzz/fuzz_input.h"

#include "src/loader/core/boot_info.h"
#include "src/loader/core/boot_link.h"
#include "src/protocols/boot/boot_frame.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Vectors exactly as long as the link's buffers, so a step past them is caught.
    const std::vector<uint8_t> frame(data, data + std::min(size, loader::BootLink::kFrameBufferSize));
    std::vector<uint8_t> payload(loader::BootLink::kPayloadBufferSize);
    size_t length = 0;
    if (boot::decodeFrame(frame, payload, length) != boot::DecodeResult::Ok)
        return 0;
    if (length >= payload.size())
        fuzzinput::fail("the payload and its checksum fit the payload buffer");

    // The checksum byte was cleared after the payload; the frame carried the one it holds.
    const std::span<const uint8_t> body(payload.data(), length);
    std::vector<uint8_t> encoded(boot::maxFrameLength(length));
    const size_t n = boot::encodeFrame(body, boot::frameChecksum(body), encoded);
    if (n != frame.size() || !std::equal(frame.begin(), frame.end(), encoded.begin()))
        fuzzinput::fail("a frame that decodes encodes back to itself");

    // The information reply: its data from payload byte 4, as BootGetInfo takes it.
    if (length >= 4 + loader::BootInfo::kLength) {
        const std::vector<uint8_t> info(payload.begin() + 4, payload.begin() + static_cast<std::ptrdiff_t>(length));
        (void)loader::describeBootInfo(loader::BootInfo::decode(info));
    }
    return 0;
}
