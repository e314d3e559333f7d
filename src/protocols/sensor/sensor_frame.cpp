/*
 * Checksums, masks and builds sensor frames in two forms. Normal frames end in a table-driven
 * reflected CRC-8 with polynomial 0x8C. K-Line frames end in a bitwise reflected CRC with
 * kKLinePolynomial, and their bytes from index 3 up to the checksum are XOR-masked with the
 * running CRC of the plain bytes before them. buildFrame() encodes, and checkAndRestore() undoes
 * it.
 */
#include "src/protocols/sensor/sensor_frame.h"

#include <array>
#include <cstring>

namespace sensor {

namespace {

constexpr uint8_t kMaximPolynomial = 0x8C;

// Feeds one byte into a reflected CRC, least significant bit first: when the low bit of byte XOR
// state is 1, the shifted state takes the polynomial.
constexpr uint8_t reflectedStep(uint8_t state, uint8_t byte, uint8_t polynomial)
{
    for (int bit = 0; bit < 8; ++bit) {
        const bool low = ((byte ^ state) & 1) != 0;
        state = static_cast<uint8_t>(state >> 1);
        if (low)
            state ^= polynomial;
        byte = static_cast<uint8_t>(byte >> 1);
    }
    return state;
}

// Entry i is the state after feeding byte i from state 0, which lets crc8Maxim replace eight bit
// steps with one lookup of byte XOR crc.
constexpr std::array<uint8_t, 256> kMaximTable = [] {
    std::array<uint8_t, 256> table {};
    for (int i = 0; i < 256; ++i)
        table[static_cast<size_t>(i)] = reflectedStep(0, static_cast<uint8_t>(i), kMaximPolynomial);
    return table;
}();

}  // namespace

uint8_t crc8Maxim(const uint8_t* bytes, size_t n)
{
    uint8_t crc = 0;
    for (size_t i = 0; i < n; ++i)
        crc = kMaximTable[bytes[i] ^ crc];
    return crc;
}

uint8_t kLineChecksum(const uint8_t* bytes, size_t n)
{
    uint8_t state = 0;
    for (size_t i = 0; i < n; ++i)
        state = reflectedStep(state, bytes[i], kKLinePolynomial);
    return state;
}

uint8_t frameChecksum(const uint8_t* frame, size_t n, FrameForm form)
{
    if (n == 0)
        return 0;
    return form == FrameForm::KLine ? kLineChecksum(frame, n - 1) : crc8Maxim(frame, n - 1);
}

void kLineEncode(uint8_t* frame, size_t n)
{
    if (n == 0)
        return;
    uint8_t state = 0;
    // The state advances on the plain byte, not the masked one, so checkAndRestore can rebuild the
    // same state from the bytes it unmasks; start, address and code stay clear and only seed the
    // state.
    for (size_t i = 0; i + 1 < n; ++i) {
        const uint8_t plain = frame[i];
        if (i >= 3)
            frame[i] = plain ^ state;
        state = reflectedStep(state, plain, kKLinePolynomial);
    }
    frame[n - 1] = kLineChecksum(frame, n - 1);
}

bool checkAndRestore(uint8_t* frame, size_t n, FrameForm form)
{
    // The checksum is checked before unmasking because it was taken over the masked bytes as sent.
    if (n < 2 || frameChecksum(frame, n, form) != frame[n - 1])
        return false;
    if (form == FrameForm::KLine) {
        uint8_t state = 0;
        for (size_t i = 0; i + 1 < n; ++i) {
            if (i >= 3)
                frame[i] ^= state;
            state = reflectedStep(state, frame[i], kKLinePolynomial);
        }
    }
    return true;
}

std::vector<uint8_t> buildFrame(uint8_t start, uint8_t address, uint8_t code, std::span<const uint8_t> data,
                                FrameForm form)
{
    std::vector<uint8_t> frame;
    frame.reserve(data.size() + 4);
    frame.push_back(start);
    frame.push_back(address);
    frame.push_back(code);
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(0);
    if (form == FrameForm::KLine)
        kLineEncode(frame.data(), frame.size());
    else
        frame.back() = crc8Maxim(frame.data(), frame.size() - 1);
    return frame;
}

}  // namespace sensor
