/*
 * Implements the device side shared by the sensor family: bytes arriving at the device's speed are
 * cut into requests by the framer, and handle answers each request, or stays silent. A change of
 * address or of speed that a request asks for is held pending and applied by afterReply only once
 * the acknowledgement has gone out. Fault plan entries can silence a request or make its write
 * refused. receive, lineQuiet, baud, setBaud and afterReply each take the mutex; handle runs under
 * receive's lock.
 */
#include "sim/family_device.h"

#include "sim/fault_plan.h"

#include "src/protocols/sensor/command_family.h"

#include <algorithm>

namespace sim {

FamilyDevice::FamilyDevice(uint32_t baud, sensor::FrameForm form, RequestFramer::LengthOf lengthOf)
    : baud_(baud), form_(form), framer_(std::move(lengthOf), form)
{
}

uint32_t FamilyDevice::baud()
{
    std::lock_guard lock(mutex_);
    return baud_;
}

void FamilyDevice::setBaud(uint32_t baud)
{
    std::lock_guard lock(mutex_);
    baud_ = baud;
}

std::vector<Reply> FamilyDevice::receive(std::span<const uint8_t> bytes, uint32_t programBaud, FaultPlan& faults)
{
    std::lock_guard lock(mutex_);
    std::vector<Reply> replies;
    // Dropping the framer's partial request here also keeps stray bytes from joining the next
    // request heard at the right speed.
    if (programBaud != baud_) {
        framer_.clear();  // at another speed the device sees only garbage
        return replies;
    }
    for (const auto& frame : framer_.feed(bytes))
        if (auto r = handle(frame, faults))
            replies.push_back(std::move(*r));
    return replies;
}

void FamilyDevice::lineQuiet()
{
    std::lock_guard lock(mutex_);
    framer_.clear();
}

std::optional<Reply> FamilyDevice::handle(const std::vector<uint8_t>& request, FaultPlan& faults)
{
    // Byte 1 is the address asked for; a request for another device gets no reply at all.
    const auto from = replyAddress(request[1]);
    if (!from)
        return std::nullopt;
    const uint8_t code = request[2];
    // An Unheard fault makes the device silent, as if the request never arrived.
    if (faults.takeKind(FaultKind::Unheard, code))
        return std::nullopt;
    // The payload lies between the code and the final checksum byte: e.g. a 5-byte request has one
    // payload byte.
    const std::span<const uint8_t> payload(request.data() + 3, request.size() - 4);
    std::vector<uint8_t> data;
    if (acknowledges(code)) {
        uint8_t status = sensor::kStatusDone;
        // A refused write answers with the fault's status byte and changes nothing.
        if (const auto refusal = faults.takeKind(FaultKind::Refuse, code)) {
            status = static_cast<uint8_t>(refusal->param);
        } else if (code == sensor::SET_ADDR) {
            // The new address is only noted: the acknowledgement still goes out from the old one,
            // and afterReply applies it.
            pendingAddress_ = payload[0];
        } else {
            status = write(code, payload);
        }
        data = {status};
    } else if (auto values = read(code, payload)) {
        data = std::move(*values);
    } else {
        return std::nullopt;
    }
    return Reply {sensor::buildReply(*from, code, data, form_), code};
}

void FamilyDevice::afterReply(const Reply& reply)
{
    std::lock_guard lock(mutex_);
    // Only a write that was done changes anything; a refused one drops what it asked for.
    const bool done = reply.bytes.size() == sensor::kAckLength && reply.bytes[3] == sensor::kStatusDone;
    // A reply with another code leaves the pending address in place for its own acknowledgement.
    if (pendingAddress_ && reply.code == sensor::SET_ADDR) {
        if (done)
            address() = *pendingAddress_;
        pendingAddress_.reset();
    }
    // pendingBaud_ pairs the code whose acknowledgement applies it with the new speed; replies
    // with other codes leave it pending.
    if (pendingBaud_ && reply.code == pendingBaud_->first) {
        if (done)
            baud_ = pendingBaud_->second;
        pendingBaud_.reset();
    }
}

void FamilyDevice::reseal(std::vector<uint8_t>& frame)
{
    frame.back() = sensor::frameChecksum(frame.data(), frame.size(), form_);
}

bool FamilyDevice::acknowledges(uint8_t code) const { return sensor::isAcknowledgedWrite(code); }

std::vector<uint8_t> FamilyDevice::identityData(uint8_t year, uint8_t month, uint8_t day, uint32_t serial,
                                                uint8_t typeByte, uint8_t firmware)
{
    // Year, month, day, then the serial through append24, the type byte and the firmware byte.
    std::vector<uint8_t> d = {year, month, day};
    append24(d, serial);
    d.push_back(typeByte);
    d.push_back(firmware);
    return d;
}

std::vector<uint8_t> FamilyDevice::paramData(std::vector<uint8_t> identity, uint8_t address, uint8_t interval,
                                              uint8_t flags)
{
    // The identity, six zero bytes, then the address, a zero byte, the interval and the flags.
    identity.insert(identity.end(), 6, 0);
    identity.insert(identity.end(), {address, 0, interval, flags});
    return identity;
}

std::vector<uint8_t> FamilyDevice::deviceTypeData(const std::string& identity)
{
    std::vector<uint8_t> d(identity.begin(), identity.end());
    // Pads a short identity with spaces and cuts a longer one to 4 bytes: "LQ2" gives "LQ2 ",
    // "LQ250" gives "LQ25".
    d.resize(4, ' ');
    return d;
}

std::optional<std::vector<uint8_t>> FamilyDevice::hubDataChunk(const sensor::HubDataV2& table, uint8_t index)
{
    // An index past the table's chunks gets no data.
    if (index >= sensor::HubDataV2::kChunkCount)
        return std::nullopt;
    return std::vector<uint8_t>(table.chunk(index), table.chunk(index) + sensor::HubDataV2::kChunkSize);
}

bool FamilyDevice::storeHubDataChunk(sensor::HubDataV2& table, std::span<const uint8_t> payload)
{
    // Byte 0 of the payload is the chunk index, followed by the chunk; an index out of range
    // leaves the table unchanged and returns false.
    if (payload[0] >= sensor::HubDataV2::kChunkCount)
        return false;
    std::copy(payload.begin() + 1, payload.begin() + 1 + sensor::HubDataV2::kChunkSize, table.chunk(payload[0]));
    return true;
}

}  // namespace sim
