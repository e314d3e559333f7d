/*
 * Maps each sensor reply code to one of 24 fixed buffers and to the total reply length expected
 * for it, and keeps the last frame stored in each buffer under one mutex. slotOf picks the buffer:
 * all acknowledgement codes share slot 0, each read code has its own slot from 1 on in the order
 * of kReadCodes, and READ_SOND_LEN has two slots after those, chosen by longForm. store zeroes a
 * slot before copying into it, filled and holds test its first bytes, and read returns as many
 * bytes as ReplyLengthTable gives. clear zeroes every slot, so filled stays false until the next
 * store.
 */
#include "src/quarvel/link/reply_slots.h"

#include "src/protocols/sensor/command_family.h"
#include "src/protocols/sensor/sensor_frame.h"

#include <algorithm>

namespace quarvel {

namespace {

// Slot 0 is the acknowledgement shared by every write; each read code has its own; 0x4D two.
constexpr uint8_t kReadCodes[] = {sensor::DATA_READ, sensor::DATA_CONTIN, sensor::READ_PARAM, sensor::READ_SN,
                                  sensor::READ_CAPDAC_A, sensor::READ_CAPOFF, sensor::READ_VCC,
                                  sensor::READ_CAL_DATA, sensor::GET_KU, sensor::GET_FF_PER_BIT,
                                  sensor::GET_EXT_PARAM, sensor::GET_HUB_DATA, sensor::GET_FSM_CALC_PARAM,
                                  sensor::GET_AZIMUTH, sensor::GET_INCLINOMETER_DATA, sensor::GET_TERMO_FLAGS,
                                  sensor::GET_REP_MODE_3, sensor::GET_DEVICE_TYPE, sensor::GET_INCL_LAN_ADR,
                                  sensor::GET_TERMO_PARAM};
// Any of these codes resolves to slot 0, so each write's acknowledgement overwrites the one
// before; holds tells them apart by byte 2.
constexpr uint8_t kAckCodes[] = {sensor::SET_CAPDAC_A, sensor::SET_CAPOFF, sensor::SET_SOND_LEN, sensor::SET_SOND_PAR,
                                 sensor::SET_PERIOD, sensor::SET_AUTO_MODE, sensor::SET_ADDR, sensor::SET_KU,
                                 sensor::SET_FF_PER_BIT, sensor::SET_REP_MODE, sensor::SET_FSM_OFFSET,
                                 sensor::SET_FSM_SCALE, sensor::SET_AVRG_TIME, sensor::SET_HUB_DATA,
                                 sensor::SET_HUB_ON, sensor::SET_FSM_CALC_PARAM, sensor::SET_AZIMUTH,
                                 sensor::SET_TERMO_FLAGS, sensor::SET_REP_MODE_3, sensor::SET_INCL_LAN_ADR,
                                 sensor::SET_TERMO_PARAM};
constexpr size_t kAckSlot = 0;
constexpr size_t kFirstReadSlot = 1;
// kReadCodes has 20 entries, so the read slots are 1 to 20, the short READ_SOND_LEN slot is 21 and
// the long one 22; the static_assert keeps 22 inside the 24 slots.
constexpr size_t kSondLenShortSlot = kFirstReadSlot + std::size(kReadCodes);
constexpr size_t kSondLenLongSlot = kSondLenShortSlot + 1;
static_assert(kSondLenLongSlot < 24);

}  // namespace

std::optional<uint8_t> ReplySlots::ReplyLengthTable(uint8_t code, bool longForm)
{
    // READ_SOND_LEN is tested before the tables because its length depends on longForm: 6 long, 5
    // short.
    if (code == sensor::READ_SOND_LEN)
        return longForm ? 6 : 5;
    // Quarvel knows the short (KT) form of 0x51 and nothing of the hub's or Brindor's own codes.
    if (std::find(std::begin(kAckCodes), std::end(kAckCodes), code) != std::end(kAckCodes))
        return sensor::kAckLength;
    // Codes in neither table give nullopt, which makes read return an empty vector.
    if (std::find(std::begin(kReadCodes), std::end(kReadCodes), code) != std::end(kReadCodes))
        return sensor::replyLength(code, sensor::PayloadForm::Short);
    return std::nullopt;
}

std::optional<size_t> ReplySlots::slotOf(uint8_t code, bool longForm)
{
    if (code == sensor::READ_SOND_LEN)
        return longForm ? kSondLenLongSlot : kSondLenShortSlot;
    if (std::find(std::begin(kAckCodes), std::end(kAckCodes), code) != std::end(kAckCodes))
        return kAckSlot;
    const auto it = std::find(std::begin(kReadCodes), std::end(kReadCodes), code);
    if (it == std::end(kReadCodes))
        return std::nullopt;
    // For example READ_PARAM is the third entry, index 2, so its slot is 1 + 2 = 3.
    return kFirstReadSlot + static_cast<size_t>(it - std::begin(kReadCodes));
}

void ReplySlots::clear()
{
    std::lock_guard lock(mutex_);
    for (auto& slot : slots_)
        slot.fill(0);
}

void ReplySlots::store(uint8_t code, bool longForm, const uint8_t* frame, size_t n)
{
    // The slot is found before locking; an unknown code is dropped without touching any slot.
    const auto slot = slotOf(code, longForm);
    if (!slot)
        return;
    std::lock_guard lock(mutex_);
    auto& s = slots_[*slot];
    // Zeroing first means a frame shorter than the slot leaves no bytes of the previous frame
    // behind; a frame longer than kMaxFrame (41) is cut at 41 bytes, and n of 0 leaves a zeroed
    // slot that filled reports as empty.
    s.fill(0);
    std::copy(frame, frame + std::min(n, s.size()), s.begin());
}

bool ReplySlots::filled(uint8_t code, bool longForm) const
{
    const auto slot = slotOf(code, longForm);
    std::lock_guard lock(mutex_);
    // An unknown code gives false; for an acknowledgement code any write's acknowledgement makes
    // this true.
    return slot && slots_[*slot][0] == sensor::kReplyStart;
}

bool ReplySlots::holds(uint8_t code, bool longForm) const
{
    const auto slot = slotOf(code, longForm);
    std::lock_guard lock(mutex_);
    // The code at byte 2 tells whose frame is in the shared acknowledgement slot.
    return slot && slots_[*slot][0] == sensor::kReplyStart && slots_[*slot][2] == code;
}

std::vector<uint8_t> ReplySlots::read(uint8_t code, bool longForm) const
{
    const auto slot = slotOf(code, longForm);
    const auto length = ReplyLengthTable(code, longForm);
    if (!slot || !length)
        return {};
    std::lock_guard lock(mutex_);
    const auto& s = slots_[*slot];
    // A slot and a length exist for exactly the same codes, so both checks pass or fail together;
    // a code never stored reads back as zeros of the expected length.
    return std::vector<uint8_t>(s.begin(), s.begin() + *length);
}

}  // namespace quarvel
