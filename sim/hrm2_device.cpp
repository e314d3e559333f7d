/*
 * Simulates an HRM2 hub and up to eight fuel sensors sharing one line. Hrm2Line hands each request
 * to the hub and then to every sensor; each is a FamilyDevice that frames bytes with
 * hubRequestLength and calls replyAddress, read and write under its mutex. The hub's settings
 * block and table buffer start as a pair built from the configured sensors, and each sensor
 * reports a level that is fixed or rises over the fill time. runHrm2 reads the command line into a
 * Hrm2Hub::Config and serves the line until a signal.
 */
#include "sim/hrm2_device.h"

#include "platform/byte_order.h"
#include "src/protocols/sensor/command_family.h"
#include "src/protocols/sensor/sensor_frame.h"
#include "src/protocols/sensor/uart_speed.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace sim {

namespace {

// Acknowledgement statuses: 1 for a write code the device does not apply, 2 for an argument out of
// range.
constexpr uint8_t kStatusNotExecuted = 1;
constexpr uint8_t kStatusInvalidParameter = 2;

// The settings block's read and write codes, used by read, write and acknowledges.
constexpr uint8_t kReadSettings = 0x6B;
constexpr uint8_t kWriteSettings = 0x6C;

// The whole length of each request the hub's line carries, by code.
std::optional<size_t> hubRequestLength(std::span<const uint8_t> pending)
{
    // Lengths count the whole frame, so each is 4 plus the payload: 0x6C carries the 112-byte
    // block (116 in all), 0x6E a chunk index and 64 bytes (69 in all). The code is the frame's
    // third byte.
    switch (pending[2]) {
    case 0x06: case 0x41: case 0x42: case 0x60: case 0x6B: case 0x7B: case 0x7F: case 0x80: case 0x81:
        return 4;
    case 0x54: case 0x55: case 0x56: case 0x62: case 0x6A: case 0x6D: case 0x6F: case 0x7C:
        return 5;
    case 0x7E: case 0x82:
        return 6;
    case 0x83:
        return 10;
    case 0x6C:
        return 4 + Hrm2Hub::kSettingsSize;
    case 0x6E:
        return 5 + Hrm2Hub::kChunkSize;
    default:
        return 0;
    }
}

// The slot's resolution code: 0 = 10 bit, 1 = 12 bit, 2 = 16 bit, 3 = 14 bit.
uint8_t resolutionCode(int bits)
{
    // 14 bits, and any other width, falls to code 3.
    switch (bits) {
    case 10:
        return 0;
    case 12:
        return 1;
    case 16:
        return 2;
    default:
        return 3;
    }
}

// Every sensor's tank is listed as 100 litres; table entries start at byte 160 of the data block,
// just past eight 16-byte names from byte 32.
constexpr float kTankVolume = 100.0f;
constexpr size_t kTableStart = 160;

// A valid block pair listing the sensors in slots 0, 1, ... with a three-point table each: a
// tenth, half and all of the sensor's range for 10, 50 and 100 of 100 litres.
void buildBlocks(const std::vector<Hrm2Sensor::Config>& sensors, Hrm2Hub::State& s)
{
    // Both blocks start zeroed, which the checksum below relies on: bytes 2 and 3 are still zero
    // when the sum is taken.
    s.settings.fill(0);
    s.data.fill(0);
    platform::putU16(&s.settings[0], 0x0100);
    platform::putU16(&s.settings[3], 1);
    uint16_t entries = 0;
    for (size_t i = 0; i < sensors.size(); ++i) {
        const Hrm2Sensor::Config& c = sensors[i];
        // Slot i takes 12 bytes from byte 16, so eight slots end exactly at the block's 112th
        // byte.
        uint8_t* slot = &s.settings[16 + 12 * i];
        slot[0] = 1;
        slot[1] = c.address;
        // Resolution code in bits 0..1, group in bits 2..3: a 12-bit sensor in group 1 gives 1 | 4
        // = 5.
        slot[2] = static_cast<uint8_t>(resolutionCode(c.bits) | (c.group << 2));
        slot[3] = 2;
        platform::putF32(slot + 4, kTankVolume);
        platform::putU16(slot + 8, 3);
        // Where this sensor's first table entry sits in the data block: 160 for slot 0, 172 for
        // slot 1, each entry taking four bytes.
        platform::putU16(slot + 10, static_cast<uint16_t>(kTableStart + 4 * entries));
        const uint32_t max = (1u << c.bits) - 1;
        // For 12 bits, max is 4095 and the points are 409, 2047 and 4095.
        const std::pair<uint32_t, float> points[] = {{max / 10, 10.0f}, {max / 2, 50.0f}, {max, 100.0f}};
        for (const auto& [code, litres] : points) {
            uint8_t* entry = &s.data[kTableStart + 4 * entries++];
            // Each code is scaled to 16 bits and each volume to a share of 65535: for 12 bits the
            // entries are (6544, 6554), (32752, 32768) and (65520, 65535).
            platform::putU16(entry, static_cast<uint16_t>(code << (16 - c.bits)));
            platform::putU16(entry + 2, static_cast<uint16_t>(litres * 65535.0f / kTankVolume + 0.5f));
        }
        const std::string name = "Sensor " + std::to_string(c.address);
        // Names go in 16-byte fields from byte 32; the longest, "Sensor 254", is 10 bytes, so the
        // zero fill follows every name.
        std::copy(name.begin(), name.end(), &s.data[32 + 16 * i]);
    }
    const std::string hubName = "HRM2";
    std::copy(hubName.begin(), hubName.end(), &s.data[16]);
    // The used length, 160 plus four bytes per entry: 172 with one sensor, 256 with eight.
    const uint16_t length = static_cast<uint16_t>(kTableStart + 4 * entries);
    platform::putU16(&s.data[0], length);
    platform::putU16(&s.data[4], 0x0100);
    uint16_t sum = 0;
    // Sums the used length as 16-bit words and stores the negated sum at byte 2, so the finished
    // block's words add up to zero modulo 65536; the length is always even, so no byte is left
    // over.
    for (size_t at = 0; at + 1 < length; at += 2)
        sum = static_cast<uint16_t>(sum + platform::getU16(&s.data[at]));
    platform::putU16(&s.data[2], static_cast<uint16_t>(-sum));
}

}  // namespace

Hrm2Sensor::Hrm2Sensor(Config config, uint32_t baud, uint32_t fillSeconds)
    : FamilyDevice(baud, sensor::FrameForm::Normal, hubRequestLength),
      config_(config),
      address_(config.address),
      level_(fillSeconds ? 0 : static_cast<uint16_t>(maxLevel() / 2)),
      fillSeconds_(fillSeconds),
      fillStart_(std::chrono::steady_clock::now())
{
}

void Hrm2Sensor::setLevel(uint16_t level)
{
    std::lock_guard lock(mutex_);
    level_ = std::min(level, maxLevel());
    // A set level ends the filling, so currentLevel returns it as it stands.
    fillSeconds_ = 0;
}

uint16_t Hrm2Sensor::level()
{
    std::lock_guard lock(mutex_);
    return currentLevel();
}

uint16_t Hrm2Sensor::currentLevel() const
{
    if (fillSeconds_ == 0)
        return level_;
    const std::chrono::duration<double> filling = std::chrono::steady_clock::now() - fillStart_;
    // The elapsed share of the fill time, capped at one, scales the full range: 30 s into a 60 s
    // fill at 12 bits gives 0.5 × 4095 = 2047.5, truncated to 2047.
    return static_cast<uint16_t>(std::min(1.0, filling.count() / fillSeconds_) * maxLevel());
}

std::optional<uint8_t> Hrm2Sensor::replyAddress(uint8_t target)
{
    // Sensors answer only at their own address, never at the broadcast one.
    return target == address_ ? std::optional<uint8_t>(address_) : std::nullopt;
}

std::optional<std::vector<uint8_t>> Hrm2Sensor::read(uint8_t code, std::span<const uint8_t>)
{
    if (code != sensor::DATA_READ)
        return std::nullopt;
    const uint16_t level = currentLevel();
    // 20 fills the first byte, where Lq20Device puts its temperature; then N and the code C, which
    // is N shifted up to 16 bits: 2047 at 12 bits gives C = 32752.
    std::vector<uint8_t> d = {20};
    append16(d, level);
    append16(d, static_cast<uint16_t>(level << (16 - config_.bits)));
    return d;
}

uint8_t Hrm2Sensor::write(uint8_t, std::span<const uint8_t>) { return kStatusNotExecuted; }

Hrm2Hub::Hrm2Hub(Config config)
    : FamilyDevice(config.baud, sensor::FrameForm::Normal, hubRequestLength), config_(std::move(config))
{
    state_.address = config_.address;
    state_.tableVersion = config_.tableVersion;
    // The speed bits of the settings byte start matching the configured baud, so a 0x41 read
    // reports the speed the hub starts at.
    state_.flags = sensor::withSpeedIndex(0, sensor::uartSpeedIndex(config_.baud));
    buildBlocks(config_.sensors, state_);
}

// Exactly the codes write applies; any other code is not taken as an acknowledged write.
bool Hrm2Hub::acknowledges(uint8_t code) const
{
    switch (code) {
    case sensor::SET_PERIOD:
    case sensor::SET_AUTO_MODE:
    case sensor::SET_ADDR:
    case sensor::SET_REP_MODE:
    case kWriteSettings:
    case sensor::SET_HUB_DATA:
    case sensor::SET_HUB_ON:
    case sensor::SET_REP_MODE_3:
        return true;
    default:
        return false;
    }
}

std::optional<uint8_t> Hrm2Hub::replyAddress(uint8_t target)
{
    // Answers a request to the broadcast address or to its own, always from its own address.
    if (target != sensor::kBroadcastAddress && target != state_.address)
        return std::nullopt;
    return state_.address;
}

std::optional<std::vector<uint8_t>> Hrm2Hub::read(uint8_t code, std::span<const uint8_t> payload)
{
    const State& s = state_;
    std::vector<uint8_t> d;
    switch (code) {
    case sensor::DATA_READ:
        d = {20, 0, 0, 0, 0};
        break;
    case sensor::READ_PARAM:
        d = paramData(identityData(s.year, s.month, s.day, s.serial, s.model, config_.firmware), s.address,
                      s.interval, s.flags);
        break;
    case sensor::READ_SN:
        d = identityData(s.year, s.month, s.day, s.serial, s.model, config_.firmware);
        break;
    case sensor::GET_EXT_PARAM:
        // The 0x60 reply: revision, state flags (bit 3 the active mode), then six zero bytes.
        d = {s.revision, s.stateFlags};
        d.insert(d.end(), 6, 0);
        break;
    case kReadSettings:
        d.assign(s.settings.begin(), s.settings.end());
        break;
    case sensor::GET_HUB_DATA:
        // payload[0] is the chunk index; index 62, the last, covers bytes 3968 to 4031, and 63 or
        // more goes unanswered.
        if (payload[0] >= kChunkCount)
            return std::nullopt;
        d.assign(s.data.begin() + kChunkSize * payload[0], s.data.begin() + kChunkSize * (payload[0] + 1u));
        break;
    case sensor::GET_REP_MODE_3:
        d = {s.mode};
        break;
    case sensor::GET_HUB_DATA_VER:
        append16(d, s.tableVersion);
        break;
    case sensor::GET_DEVICE_TYPE:
        d = deviceTypeData(config_.identity);
        break;
    default:
        return std::nullopt;
    }
    return d;
}

uint8_t Hrm2Hub::write(uint8_t code, std::span<const uint8_t> p)
{
    State& s = state_;
    switch (code) {
    case sensor::SET_PERIOD:
        s.interval = p[0];
        break;
    case sensor::SET_AUTO_MODE:
        // The settings byte is stored whole; if its speed bits name a speed, the hub moves to it
        // only after this acknowledgement has gone out at the current one.
        s.flags = p[0];
        if (const auto next = sensor::speedIn(p[0]))
            changeBaudAfterAck(code, *next);
        break;
    case sensor::SET_REP_MODE:
        s.stateFlags = p[0];
        break;
    case kWriteSettings:
        // While the active bit is set, both block writes are refused with 229 and the blocks stay
        // as they were.
        if (active())
            return kStatusHubActive;
        std::copy_n(p.begin(), kSettingsSize, s.settings.begin());
        break;
    case sensor::SET_HUB_DATA:
        if (active())
            return kStatusHubActive;
        if (p[0] >= kChunkCount)
            return kStatusInvalidParameter;
        std::copy_n(p.begin() + 1, kChunkSize, s.data.begin() + kChunkSize * p[0]);
        break;
    case sensor::SET_HUB_ON:
        // Only 0 and 1 are accepted, and only bit 3 of the state flags changes: 1 sets active
        // mode, 0 clears it.
        if (p[0] > 1)
            return kStatusInvalidParameter;
        s.stateFlags = static_cast<uint8_t>((s.stateFlags & ~kStateFlagsActive) | (p[0] ? kStateFlagsActive : 0));
        break;
    case sensor::SET_REP_MODE_3:
        s.mode = p[0];
        break;
    default:
        return kStatusNotExecuted;
    }
    return sensor::kStatusDone;
}

Hrm2Line::Hrm2Line(Hrm2Hub::Config config) : hub_(config)
{
    // Each sensor starts at the hub's configured speed and shares its fill time.
    for (const Hrm2Sensor::Config& c : config.sensors)
        sensors_.push_back(std::make_unique<Hrm2Sensor>(c, config.baud, config.fillSeconds));
}

std::vector<Reply> Hrm2Line::receive(std::span<const uint8_t> bytes, uint32_t programBaud, FaultPlan& faults)
{
    // The hub hears the request first, so its replies come before the sensors'; each sensor is
    // then set to the hub's current speed, so a speed the hub has taken up carries over to the
    // whole line.
    std::vector<Reply> replies = hub_.receive(bytes, programBaud, faults);
    for (auto& sensor : sensors_) {
        sensor->setBaud(hub_.baud());
        for (Reply& r : sensor->receive(bytes, programBaud, faults))
            replies.push_back(std::move(r));
    }
    return replies;
}

// Only the hub is told of a sent reply; the sensors acknowledge no code.
void Hrm2Line::afterReply(const Reply& reply) { hub_.afterReply(reply); }

void Hrm2Line::lineQuiet()
{
    hub_.lineQuiet();
    for (auto& sensor : sensors_)
        sensor->lineQuiet();
}

namespace {

// ADDR[:BITS[:GROUP]]
std::optional<Hrm2Sensor::Config> parseSensor(const std::string& text)
{
    // Splits at each colon and reads every field with strtol base 0: "3:16:2" gives address 3, 16
    // bits, group 2, and "5" gives address 5 with 12 bits and group 0. An empty field or a
    // trailing colon fails.
    std::vector<long> fields;
    size_t from = 0;
    for (;;) {
        const size_t colon = text.find(':', from);
        const std::string field = text.substr(from, colon == std::string::npos ? std::string::npos : colon - from);
        char* end = nullptr;
        const long v = std::strtol(field.c_str(), &end, 0);
        if (field.empty() || *end != '\0')
            return std::nullopt;
        fields.push_back(v);
        if (colon == std::string::npos)
            break;
        from = colon + 1;
    }
    Hrm2Sensor::Config c;
    if (fields.size() > 3)
        return std::nullopt;
    const long bits = fields.size() > 1 ? fields[1] : c.bits;
    const long group = fields.size() > 2 ? fields[2] : c.group;
    // Addresses run 0 to 254 and groups 0 to 3, as the slot holds the group in two bits.
    if (fields[0] < 0 || fields[0] > 254 || group < 0 || group > 3)
        return std::nullopt;
    if (bits != 10 && bits != 12 && bits != 14 && bits != 16)
        return std::nullopt;
    c.address = static_cast<uint8_t>(fields[0]);
    c.bits = static_cast<int>(bits);
    c.group = static_cast<uint8_t>(group);
    return c;
}

}  // namespace

int runHrm2(Arguments& args)
{
    Hrm2Hub::Config config;
    config.identity = args.value("--identity").value_or(config.identity);
    // A bad option prints a message on stderr and returns 2 instead of serving.
    if (config.identity.size() != 4) {
        std::cerr << "devsim hrm2: an identity is four letters, such as HRM2\n";
        return 2;
    }
    config.firmware = static_cast<uint8_t>(args.number("--firmware").value_or(config.firmware));
    config.address = static_cast<uint8_t>(args.number("--address").value_or(config.address));
    config.baud = static_cast<uint32_t>(args.number("--baud").value_or(config.baud));
    config.tableVersion = static_cast<uint16_t>(args.number("--table-version").value_or(config.tableVersion));
    const long fill = args.number("--fill-seconds").value_or(0);
    if (fill < 0 || fill > 86400) {
        std::cerr << "devsim hrm2: --fill-seconds takes 0 to 86400\n";
        return 2;
    }
    config.fillSeconds = static_cast<uint32_t>(fill);
    while (const auto text = args.value("--sensor")) {
        const auto sensor = parseSensor(*text);
        // At most eight sensors, matching the settings block's eight 12-byte slots and the eight
        // names before byte 160; no sensor may share the hub's address.
        if (!sensor || sensor->address == config.address || config.sensors.size() == 8) {
            std::cerr << "devsim hrm2: --sensor takes ADDR[:BITS[:GROUP]] (BITS 10, 12, 14 or 16, GROUP 0..3), "
                         "at most eight, none at the hub's address; not "
                      << *text << "\n";
            return 2;
        }
        config.sensors.push_back(*sensor);
    }
    const CommonOptions common = args.common();
    args.expectEmpty("hrm2");
    Hrm2Line line(config);
    return serveUntilSignal(line, common);
}

}  // namespace sim
