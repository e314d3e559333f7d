#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The wire frame every sensor tool shares: 0x31 (request) or 0x3E (reply), address, command
// code, data, checksum. Plain C++ so that the simulators use the very same functions.
namespace sensor {

constexpr uint8_t kRequestStart = 0x31;
constexpr uint8_t kReplyStart = 0x3E;
constexpr uint8_t kBroadcastAddress = 255;

// The K-Line checksum's reflected polynomial; it must equal the devices'.
constexpr uint8_t kKLinePolynomial = 0xB8;

enum class FrameForm { Normal, KLine };

uint8_t crc8Maxim(const uint8_t* bytes, size_t n);
uint8_t kLineChecksum(const uint8_t* bytes, size_t n);

// The checksum of a frame of n bytes, over bytes 0 .. n-2, in the given form.
uint8_t frameChecksum(const uint8_t* frame, size_t n, FrameForm form);

// Masks bytes 3 .. n-2 and sets the K-Line checksum; a 4-byte frame only takes the checksum.
void kLineEncode(uint8_t* frame, size_t n);

// Checks the checksum in the given form and, in the K-Line form, restores bytes 3 .. n-2.
// A frame that fails is left untouched.
bool checkAndRestore(uint8_t* frame, size_t n, FrameForm form);

// A whole frame ready for the wire: start byte, address, code, data, checksum, K-Line encoded
// when the form asks for it.
std::vector<uint8_t> buildFrame(uint8_t start, uint8_t address, uint8_t code, std::span<const uint8_t> data,
                                FrameForm form = FrameForm::Normal);

inline std::vector<uint8_t> buildRequest(uint8_t address, uint8_t code, std::span<const uint8_t> data = {},
                                         FrameForm form = FrameForm::Normal)
{
    return buildFrame(kRequestStart, address, code, data, form);
}

inline std::vector<uint8_t> buildReply(uint8_t address, uint8_t code, std::span<const uint8_t> data,
                                       FrameForm form = FrameForm::Normal)
{
    return buildFrame(kReplyStart, address, code, data, form);
}

}  // namespace sensor
