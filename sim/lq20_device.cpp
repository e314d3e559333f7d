/*
 * Simulates an LQ20 or LQ25 level sensor as one FamilyDevice that frames requests by the command
 * family's KM lengths. replyAddress decides whether a request is answered and from which address,
 * read builds each read's data from the State, and write applies each acknowledged write, all
 * under the device's mutex. runLq20 and runLq25 differ only in the name used in messages and the
 * default identity.
 */
#include "sim/lq20_device.h"

#include "platform/byte_order.h"
#include "src/protocols/sensor/command_family.h"
#include "src/protocols/sensor/sensor_frame.h"
#include "src/protocols/sensor/uart_speed.h"

#include <algorithm>
#include <array>
#include <iostream>

namespace sim {

namespace {

// Acknowledgement statuses: 1 for a write the device does not have, 2 for a rejected argument;
// gains run 0 to 4.
constexpr uint8_t kStatusNotExecuted = 1;
constexpr uint8_t kStatusInvalidParameter = 2;
constexpr uint8_t kMaxGain = 4;

}  // namespace

Lq20Device::Lq20Device(Config config)
    : FamilyDevice(config.baud, sensor::FrameForm::Normal, RequestFramer::familyLengths(sensor::PayloadForm::KM)),
      config_(std::move(config))
{
    state_.address = config_.address;
    state_.tableVersion = config_.tableVersion;
    // Only the speed bits of the settings byte are set from the configured baud; its other bits
    // are kept.
    state_.flags = sensor::withSpeedIndex(state_.flags, sensor::uartSpeedIndex(config_.baud));
    // The table buffer is given its full length and sealed before any chunk is read or written.
    state_.hubData.setLength(sensor::HubDataV2::kSize);
    state_.hubData.seal();
}

void Lq20Device::setFirmware(uint8_t firmware)
{
    // Takes the lock because a test may call this while the serving thread reads the identity.
    std::lock_guard lock(mutex_);
    config_.firmware = firmware;
}

std::optional<uint8_t> Lq20Device::replyAddress(uint8_t target)
{
    // A broadcast is ignored when flags2 disables it; otherwise it is answered from the device's
    // own address if the settings flag says so, else from the broadcast address itself.
    if (target == sensor::kBroadcastAddress) {
        if (state_.flags2 & kFlags2BroadcastDisabled)
            return std::nullopt;
        return (state_.flags & kFlagsBroadcastOwnAddress) ? state_.address : sensor::kBroadcastAddress;
    }
    if (target != state_.address)
        return std::nullopt;
    return state_.address;
}

std::optional<std::vector<uint8_t>> Lq20Device::read(uint8_t code, std::span<const uint8_t> payload)
{
    const State& s = state_;
    std::vector<uint8_t> d;
    switch (code) {
    case sensor::DATA_READ:
        // Five bytes: temperature, then the level N and the code C as 16-bit values.
        d.push_back(s.temperature);
        append16(d, s.levelN);
        append16(d, s.codeC);
        break;
    case sensor::READ_PARAM:
        d = paramData(identityData(s.year, s.month, s.day, s.serial, s.model, config_.firmware), s.address,
                      s.interval, s.flags);
        break;
    case sensor::READ_SN:
        d = identityData(s.year, s.month, s.day, s.serial, s.model, config_.firmware);
        break;
    case sensor::GET_EXT_PARAM:
        // Eight bytes: revision, flags2, scale start and end, CPU temperature and averaging.
        d.push_back(s.revision);
        d.push_back(s.flags2);
        append16(d, s.scaleStart);
        append16(d, s.scaleEnd);
        d.push_back(s.cpuTemperature);
        d.push_back(s.averaging);
        break;
    case sensor::READ_SOND_LEN:
        append16(d, s.probeLength);
        break;
    case sensor::READ_VCC:
        append16(d, s.supplyMv);
        break;
    case sensor::GET_HUB_DATA_VER:
        append16(d, s.tableVersion);
        break;
    case sensor::GET_KU:
        d.push_back(s.gain);
        break;
    case sensor::GET_FF_PER_BIT:
        d.push_back(s.ffCode);
        break;
    case sensor::GET_DEVICE_TYPE:
        d = deviceTypeData(config_.identity);
        break;
    case sensor::GET_HUB_DATA:
        // payload[0] is the chunk index; hubDataChunk gives nothing past the table's end, and the
        // request then goes unanswered.
        return hubDataChunk(s.hubData, payload[0]);
    default:
        return std::nullopt;
    }
    return d;
}

uint8_t Lq20Device::write(uint8_t code, std::span<const uint8_t> payload)
{
    State& s = state_;
    const uint8_t* p = payload.data();
    switch (code) {
    case sensor::SET_SOND_LEN:
        // The probe length is the payload's first two bytes.
        s.probeLength = platform::getU16(p);
        break;
    case sensor::SET_PERIOD:
        s.interval = p[0];
        break;
    case sensor::SET_AUTO_MODE:
        s.flags = p[0];
        if (const auto next = sensor::speedIn(p[0]))
            changeBaudAfterAck(code, *next);
        break;
    case sensor::SET_KU:
        // Gains above 4 are refused with status 2 and the old gain is kept.
        if (p[0] > kMaxGain)
            return kStatusInvalidParameter;
        s.gain = p[0];
        break;
    case sensor::SET_FF_PER_BIT:
        s.ffCode = p[0];
        break;
    case sensor::SET_REP_MODE:
        s.flags2 = p[0];
        break;
    case sensor::SET_FSM_OFFSET:
        s.scaleStart = platform::getU16(p);
        break;
    case sensor::SET_FSM_SCALE:
        s.scaleEnd = platform::getU16(p);
        break;
    case sensor::SET_AVRG_TIME:
        s.averaging = p[0];
        break;
    case sensor::SET_HUB_ON:
        // Only 0 or 1, and only the active bit of flags2 changes. Unlike the HRM2 hub, the table
        // write below is taken whether or not that bit is set.
        if (p[0] > 1)
            return kStatusInvalidParameter;
        s.flags2 = static_cast<uint8_t>((s.flags2 & ~kFlags2HubActive) | (p[0] ? kFlags2HubActive : 0));
        break;
    case sensor::SET_HUB_DATA:
        // The payload is the chunk index, then its bytes; an index past the end gives status 2.
        if (!storeHubDataChunk(s.hubData, payload))
            return kStatusInvalidParameter;
        break;
    default:
        return kStatusNotExecuted;  // a write the device does not have
    }
    return sensor::kStatusDone;
}

namespace {

// Shared by both models: the identity defaults to the model's own four letters and must be four
// characters, and bad input returns 2 without serving.
int runLq(Arguments& args, const char* kind, const char* identity)
{
    Lq20Device::Config config;
    config.identity = args.value("--identity").value_or(identity);
    if (config.identity.size() != 4) {
        std::cerr << "devsim " << kind << ": an identity is four letters, such as " << identity << "\n";
        return 2;
    }
    config.firmware = static_cast<uint8_t>(args.number("--firmware").value_or(config.firmware));
    config.address = static_cast<uint8_t>(args.number("--address").value_or(config.address));
    config.baud = static_cast<uint32_t>(args.number("--baud").value_or(config.baud));
    config.tableVersion = static_cast<uint16_t>(args.number("--table-version").value_or(config.tableVersion));
    const CommonOptions common = args.common();
    args.expectEmpty(kind);
    Lq20Device device(config);
    return serveUntilSignal(device, common);
}

}  // namespace

int runLq20(Arguments& args) { return runLq(args, "lq20", "LQ20"); }
int runLq25(Arguments& args) { return runLq(args, "lq25", "LQ25"); }

}  // namespace sim
