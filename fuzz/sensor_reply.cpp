// Quarvel's reply assembly: the bytes of the reading thread's reads, cut anywhere, in either frame
// form, with requests between them. Every frame stored must be one the sensor could have sent, and
// the decoders the command layer runs on a slot must stay inside it.
//
// Input: a form byte (bit 0: K-Line), then steps of a control byte and a read: bit 7 clears for a
// new request, bit 6 sets the 0x4D long form, bits 0-5 are the length of the read that follows.

#include "fuzz/fuzz_input.h"

#include "src/protocols/sensor/command_family.h"
#include "src/protocols/sensor/sensor_frame.h"
#include "src/protocols/sensor/sensor_reply_layouts.h"
#include "src/quarvel/link/reply_assembler.h"

#include <atomic>
#include <vector>

namespace {

// The slot's frame in wire form again: restoring and encoding must be each other's inverse.
void checkChecksum(std::vector<uint8_t> frame, bool kLine)
{
    const uint8_t sent = frame.back();
    if (kLine)
        sensor::kLineEncode(frame.data(), frame.size());
    else
        frame.back() = sensor::crc8Maxim(frame.data(), frame.size() - 1);
    if (frame.back() != sent)
        fuzzinput::fail("a stored frame carries the checksum of its bytes");
}

// The decoders the command layer runs on the slot of each code, on the slot as it reads it.
void decodeSlot(uint8_t code, const std::vector<uint8_t>& frame)
{
    switch (code) {
    case sensor::DATA_READ:
        (void)sensor::decodeLevelData(frame.data());
        break;
    case sensor::READ_PARAM:
        (void)sensor::decodeDeviceInfo(frame.data());
        break;
    case sensor::GET_EXT_PARAM:
        (void)sensor::decodeModeFrame(frame.data());
        break;
    case sensor::GET_FSM_CALC_PARAM:
        (void)sensor::decodeProbeReference(frame.data() + 3);
        break;
    case sensor::GET_TERMO_PARAM:
        (void)sensor::decodeThermoComp(frame.data() + 3);
        break;
    default:
        break;
    }
}

struct SlotKey {
    uint8_t code;
    bool longForm;
};

// Every code that has a reply length, so has a slot, and the long form of 0x4D.
const std::vector<SlotKey>& slotKeys()
{
    static const std::vector<SlotKey> keys = [] {
        std::vector<SlotKey> k {{sensor::READ_SOND_LEN, true}};
        for (int code = 0; code < 256; ++code)
            if (quarvel::ReplySlots::ReplyLengthTable(static_cast<uint8_t>(code), false))
                k.push_back({static_cast<uint8_t>(code), false});
        return k;
    }();
    return keys;
}

void checkSlots(const quarvel::ReplySlots& slots, const platform::Event& replyEvent, bool kLine)
{
    for (const SlotKey& key : slotKeys()) {
        if (!slots.filled(key.code, key.longForm))
            continue;
        if (!replyEvent.isSet())
            fuzzinput::fail("a stored frame sets ReplyEvent");
        // A vector exactly as long as the reply, so a decoder reading past it is caught.
        const std::vector<uint8_t> frame = slots.read(key.code, key.longForm);
        if (frame.size() < 4 || frame[0] != sensor::kReplyStart)
            fuzzinput::fail("a filled slot holds a reply frame");
        checkChecksum(frame, kLine);
        decodeSlot(key.code, frame);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzinput::ByteStream input(data, size);
    quarvel::ReplySlots slots;
    platform::Event replyEvent(false);  // auto-reset, as TComPort's ReplyEvent
    const std::atomic<bool> kLine = (input.byte() & 1) != 0;
    quarvel::THandlerCommandToRead assembler(slots, replyEvent, kLine);
    while (!input.empty()) {
        const uint8_t control = input.byte();
        if (control & 0x80)
            assembler.clearForRequest();
        if (control & 0x40)
            assembler.setLongForm(true);
        const auto read = input.take(control & 0x3F);
        assembler.AppendBytes(read.data(), read.size());
        checkSlots(slots, replyEvent, kLine);
    }
    return 0;
}
