/*
 * Simulates a capacitive fuel-level sensor behind FamilyDevice. requestLength sizes each request
 * for the framer, replyAddress decides whether to answer, read builds reply data from State, and
 * write applies the serial-number rules before handing other writes to store. measure refreshes C
 * (and N) from the tank, a fixed capacitance or the probe model, both for data reads and for the
 * calibration writes that capture C. runSensor builds the Config from the command line, ends with
 * exit code 2 on a bad value, and serves until a signal arrives.
 */
#include "sim/sensor_device.h"

#include "platform/byte_order.h"
#include "src/protocols/sensor/command_family.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace sim {

namespace {

constexpr uint8_t kStatusRefused = 1;
constexpr uint8_t kStatusInvalidParameter = 2;
// A password request: start, address, code, at most 32 typed bytes, checksum.
constexpr size_t kMaxPasswordFrame = 36;

// The type byte used when --type is not given, chosen by the family of the identity.
uint8_t defaultTypeByte(const std::string& identity)
{
    switch (sensor::familyOfIdentity(identity)) {
    case sensor::SensorFamily::KW:
        return 176;
    case sensor::SensorFamily::KM:
        return 0;
    default:
        return 1;
    }
}

// The firmware byte used when --firmware is not given, chosen by family.
uint8_t defaultFirmware(const std::string& identity)
{
    switch (sensor::familyOfIdentity(identity)) {
    case sensor::SensorFamily::KW:
        return 0x83;
    case sensor::SensorFamily::KM:
        return 0x19;
    default:
        return 0x54;
    }
}

// A triangle of +-4/16 degree (in 1/256 degree) over 16 reads, starting at 0.
int inclinometerSway(unsigned read)
{
    const int step = static_cast<int>(read % 16);
    // Reads 0 to 4 give steps 0 to 4. Reads 5 to 12 go from 3 down to -4, and reads 13 to 15 give
    // -3 to -1. Read 7 gives 1 * 16 = 16, and read 14 gives -2 * 16 = -32.
    const int triangle = step <= 4 ? step : step <= 12 ? 8 - step : step - 16;
    return triangle * 16;
}

// YYYY-MM-DD into the wire's bytes (year - 2000, month - 1, day - 1).
bool parseDate(const std::string& text, SensorDevice::Config& config)
{
    int year = 0, month = 0, day = 0;
    char tail = 0;
    // The trailing %c catches extra text: "2020-05-01x" fills four fields and is refused. Years
    // stop at 2255 so that year - 2000 fits in a byte.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) != 3 || year < 2000 || year > 2255 ||
        month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    config.year = static_cast<uint8_t>(year - 2000);
    config.month = static_cast<uint8_t>(month - 1);
    config.day = static_cast<uint8_t>(day - 1);
    return true;
}

// X,Y in 1/256 degree, each a signed 16-bit number.
bool parseAngles(const std::string& text, SensorDevice::Config& config)
{
    int x = 0, y = 0;
    char tail = 0;
    // Extra text after Y fills the fourth field, so the parse fails.
    if (std::sscanf(text.c_str(), "%d,%d%c", &x, &y, &tail) != 2 || x < INT16_MIN || x > INT16_MAX || y < INT16_MIN ||
        y > INT16_MAX)
        return false;
    config.angles = std::array<int16_t, 2> {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    return true;
}

}  // namespace

// requestLength frames RESET_SN, whose length depends on the typed password. Every other code gets
// its length from the family table.
SensorDevice::SensorDevice(Config config)
    : FamilyDevice(config.baud, config.kLine ? sensor::FrameForm::KLine : sensor::FrameForm::Normal,
                   [this](std::span<const uint8_t> pending) { return requestLength(pending); }),
      config_(std::move(config))
{
    // The configured identity is copied into State, so a test that changes state leaves config_ as
    // given.
    state_.address = config_.address;
    state_.serial = config_.serial;
    state_.year = config_.year;
    state_.month = config_.month;
    state_.day = config_.day;
    state_.probePicofarads = config_.probePicofarads;
    if (config_.angles) {
        state_.angleX = (*config_.angles)[0];
        state_.angleY = (*config_.angles)[1];
    }
    // The default probe reference is probe type 1, permittivity 2.1, and zero capacitances 10, 11,
    // 12 and so on, one per entry.
    sensor::ProbeReferenceBlock block;
    block.ProbeType = 1;
    block.Permittivity = 2.1f;
    for (size_t i = 0; i < block.ZeroCapacitance.size(); ++i)
        block.ZeroCapacitance[i] = 10.0f + static_cast<float>(i);
    state_.probeReference = sensor::encodeProbeReference(block);
    // A sealed table of full size is the default. A hub table from the config replaces it.
    state_.hubData.setLength(sensor::HubDataV2::kSize);
    state_.hubData.seal();
    if (config_.hubTable)
        state_.hubData = *config_.hubTable;
    makeProbe();
    if (config_.tank)
        tank_.emplace(*config_.tank);
}

sensor::PayloadForm SensorDevice::form() const
{
    return sensor::familyOfIdentity(config_.identity) == sensor::SensorFamily::KM ? sensor::PayloadForm::KM
                                                                                   : sensor::PayloadForm::Short;
}

void SensorDevice::setBroadcastIgnored(bool ignored)
{
    std::lock_guard lock(mutex_);
    config_.broadcastIgnored = ignored;
}

std::optional<uint8_t> SensorDevice::replyAddress(uint8_t target)
{
    // Requests sent to 255 are answered unless broadcast is ignored. The reply always carries the
    // device's own address, never 255.
    const bool forMe = target == state_.address || (target == sensor::kBroadcastAddress && !config_.broadcastIgnored);
    if (!forMe)
        return std::nullopt;
    return state_.address;
}

uint8_t SensorDevice::write(uint8_t code, std::span<const uint8_t> payload)
{
    // A nonzero serial makes the refusal happen here, so store's SET_SN case only runs once
    // RESET_SN has set the serial to 0.
    if (code == sensor::SET_SN && state_.serial != 0)
        return kStatusRefused;  // written once; RESET_SN clears it first
    if (code == sensor::RESET_SN) {
        // The payload must match the password byte for byte. With the default "7777" the request
        // is 8 bytes long.
        if (std::string(payload.begin(), payload.end()) != config_.password)
            return kStatusRefused;
        state_.year = state_.month = state_.day = 0;
        state_.serial = 0;
        return sensor::kStatusDone;
    }
    // A value that store refuses answers with status 2.
    return store(code, payload) ? sensor::kStatusDone : kStatusInvalidParameter;
}

std::optional<size_t> SensorDevice::requestLength(std::span<const uint8_t> pending) const
{
    if (const auto payload = sensor::requestPayloadLength(pending[2], form()))
        return *payload + 4u;
    // An unknown code gives 0, so the framer drops its start byte.
    if (pending[2] != sensor::RESET_SN)
        return 0u;
    // The typed password has no fixed length: the frame ends where its checksum does.
    const size_t last = std::min(pending.size(), kMaxPasswordFrame);
    // Each possible end is tried, shortest first, where n = 4 is an empty password. The first n
    // whose last byte equals frameChecksum of an n-byte frame wins, so for "7777" that is n = 8
    // unless a shorter prefix happens to match.
    for (size_t n = 4; n <= last; ++n)
        if (sensor::frameChecksum(pending.data(), n, frameForm()) == pending[n - 1])
            return n;
    // With no match, fewer than 36 bytes wait for more, and 36 bytes with no match give 0 so the
    // start byte is dropped.
    if (pending.size() < kMaxPasswordFrame)
        return std::nullopt;
    return 0u;
}

std::optional<std::vector<uint8_t>> SensorDevice::read(uint8_t code, std::span<const uint8_t> payload)
{
    State& s = state_;
    std::vector<uint8_t> d;
    switch (code) {
    case sensor::DATA_READ:
        // C is measured on every data read, so a tank that is filling shows up from one read to
        // the next.
        measure();
        d.push_back(s.temperature);
        append16(d, s.codeN);
        append16(d, s.codeC);
        break;
    case sensor::READ_PARAM:
        // The identity bytes come first, followed by the settings. The zero bytes are fixed.
        d = identityData(s.year, s.month, s.day, s.serial, config_.typeByte, config_.firmware);
        d.push_back(s.capDacA);
        d.push_back(s.deviceByte);
        append16(d, s.capOff);
        d.push_back(0);
        d.push_back(0);
        d.push_back(s.address);
        d.push_back(0);
        d.push_back(s.periodAuto);
        d.push_back(s.reportModeA);
        break;
    case sensor::READ_SN:
        d = identityData(s.year, s.month, s.day, s.serial, config_.typeByte, config_.firmware);
        break;
    case sensor::READ_CAPDAC_A:
        d.push_back(s.capDacA);
        break;
    case sensor::READ_CAPOFF:
        append16(d, s.capOff);
        break;
    case sensor::READ_SOND_LEN:
        // KM sensors report the probe length as a 16-bit number. The other families report a class
        // byte.
        if (form() == sensor::PayloadForm::KM)
            append16(d, s.sondLenKM);
        else
            d.push_back(s.sondLenClass);
        break;
    case sensor::READ_VCC:
        append16(d, s.vcc);
        break;
    case sensor::READ_CAL_DATA:
        d.push_back(s.refCapDac);
        append16(d, s.refCapOff);
        append16(d, s.refC);
        append16(d, s.emptyC);
        d.push_back(static_cast<uint8_t>(s.refTemperature));
        // Zeros pad the data to the family's reply length less its four framing bytes.
        d.resize(*sensor::replyLength(code, form()) - 4u, 0);
        break;
    case sensor::GET_KU:
        d.push_back(s.ku);
        break;
    case sensor::GET_FF_PER_BIT:
        d.push_back(s.fFPerBit);
        break;
    case sensor::GET_EXT_PARAM:
        d.push_back(s.revision);
        d.push_back(s.reportMode2);
        append16(d, s.fmsOffset);
        append16(d, s.fmsScale);
        d.push_back(s.processorTemperature);
        d.push_back(s.timerAvanteg);
        break;
    case sensor::GET_AXIS_K:
        // Three axis coefficients, each fixed at 1.0.
        appendF32(d, 1.0f);
        appendF32(d, 1.0f);
        appendF32(d, 1.0f);
        break;
    case sensor::GET_HUB_DATA:
        // The chunk index is the first payload byte, and hubDataChunk's result is returned as it
        // is.
        return hubDataChunk(s.hubData, payload[0]);
    case sensor::GET_FSM_CALC_PARAM:
        d.assign(s.probeReference.begin(), s.probeReference.end());
        break;
    case sensor::GET_AZIMUTH:
        appendF32(d, s.azimuth);
        break;
    case sensor::GET_INCLINOMETER_DATA: {
        // Angles from the config stay steady and leave the counter alone. Default angles sway,
        // with X moving up as Y moves down: on the third read (counter 2) the sway is 32, giving X
        // = 288 and Y = -544.
        const int sway = config_.angles ? 0 : inclinometerSway(inclinometerReads_++);
        // The signed sum goes on the wire as its 16-bit two's complement.
        append16(d, static_cast<uint16_t>(s.angleX + sway));
        append16(d, static_cast<uint16_t>(s.angleY - sway));
        break;
    }
    case sensor::GET_TERMO_FLAGS:
        d.push_back(s.thermoFlags);
        break;
    case sensor::GET_REP_MODE_3:
        d.push_back(s.reportMode3);
        break;
    case sensor::GET_HUB_DATA_VER:
        append16(d, s.hubData.Version());
        break;
    case sensor::GET_DEVICE_TYPE:
        d = deviceTypeData(config_.identity);
        break;
    case sensor::GET_INCL_LAN_ADR:
        d.push_back(s.inclinometerAddress);
        break;
    case sensor::GET_TERMO_PARAM:
        d.assign(s.thermoRecord.begin(), s.thermoRecord.end());
        break;
    default:
        return std::nullopt;
    }
    return d;
}

bool SensorDevice::store(uint8_t code, std::span<const uint8_t> payload)
{
    State& s = state_;
    const uint8_t* p = payload.data();
    switch (code) {
    case sensor::SET_CAPDAC_A:
        s.capDacA = p[0];
        break;
    case sensor::SET_CAPOFF:
        s.capOff = platform::getU16(p);
        break;
    case sensor::SET_CAL_DATA:
        // Measures first, then keeps the current CAPDAC, offset and C as the reference point that
        // READ_CAL_DATA returns.
        measure();
        s.refCapDac = s.capDacA;
        s.refCapOff = s.capOff;
        s.refC = s.codeC;
        break;
    case sensor::SET_EMPTY_DATA:
        measure();
        s.emptyC = s.codeC;
        break;
    case sensor::SET_TEMP_OFFSET:
        // The byte is read as signed, so 0xFE becomes -2.
        s.refTemperature = static_cast<int8_t>(p[0]);
        break;
    case sensor::SET_SOND_LEN:
        if (form() == sensor::PayloadForm::KM)
            s.sondLenKM = platform::getU16(p);
        else if (p[0] > 7)
            return false;
        else
            s.sondLenClass = p[0];
        break;
    case sensor::SET_SOND_PAR:
        if (p[0] > 1)
            return false;
        s.sondParam = p[0];
        break;
    case sensor::SET_PERIOD:
        s.periodAuto = p[0];
        break;
    case sensor::SET_AUTO_MODE:
        s.reportModeA = p[0];
        break;
    case sensor::SET_KU:
        s.ku = p[0];
        break;
    case sensor::SET_FF_PER_BIT:
        s.fFPerBit = p[0];
        break;
    case sensor::SET_REP_MODE:
        s.reportMode2 = p[0];
        break;
    case sensor::SET_FSM_OFFSET:
        s.fmsOffset = platform::getU16(p);
        break;
    case sensor::SET_FSM_SCALE:
        s.fmsScale = platform::getU16(p);
        break;
    case sensor::SET_AVRG_TIME:
        s.timerAvanteg = p[0];
        break;
    case sensor::SET_HUB_DATA:
        return storeHubDataChunk(s.hubData, payload);
    case sensor::SET_HUB_ON:
        if (p[0] > 1)
            return false;
        // Only bit 3 of reportMode2 changes: with reportMode2 0x05 and p[0] 1 the result is 0x0D,
        // and with p[0] 0 it is 0x05.
        s.reportMode2 = static_cast<uint8_t>((s.reportMode2 & ~0x08) | (p[0] << 3));
        break;
    case sensor::SET_FSM_CALC_PARAM:
        std::copy(p, p + sensor::ProbeReferenceBlock::kLength, s.probeReference.begin());
        break;
    case sensor::SET_AZIMUTH:
        s.azimuth = platform::getF32(p);
        break;
    case sensor::SET_TERMO_FLAGS:
        s.thermoFlags = p[0];
        break;
    case sensor::SET_REP_MODE_3:
        s.reportMode3 = p[0];
        break;
    case sensor::SET_INCL_LAN_ADR:
        s.inclinometerAddress = p[0];
        break;
    case sensor::SET_TERMO_PARAM:
        std::copy(p, p + 5, s.thermoRecord.begin());
        break;
    case sensor::SET_SN:
        s.year = p[0];
        s.month = p[1];
        s.day = p[2];
        // The serial is the 24-bit value in the three bytes after the date.
        s.serial = platform::getU24(p + 3);
        break;
    default:
        break;  // the rest are acknowledged without a state the tools read back
    }
    // Every accepted write with a payload reaches the probe model, with its code and first byte.
    // SET_HUB_DATA and refused writes return before this point.
    if (probe_ && !payload.empty())
        probeWritten(code, p[0]);
    return true;
}

void SensorDevice::measure()
{
    State& s = state_;
    // A tank comes first, then a fixed capacitance, then the probe model. With none of these, C
    // and N keep the values State holds.
    if (tank_)
        measureTank();
    else if (s.probePicofarads)
        s.codeC = capacitanceCode(s.capDacA, s.capOff, *s.probePicofarads);
    else if (hasProbe())
        readProbe();
}

int runSensor(Arguments& args)
{
    SensorDevice::Config config;
    config.identity = args.value("--identity").value_or("LQ11");
    // An identity of an unknown family is still taken when it has four letters.
    if (sensor::familyOfIdentity(config.identity) == sensor::SensorFamily::Unknown && config.identity.size() != 4) {
        std::cerr << "devsim sensor: an identity is four letters, such as LQ11\n";
        return 2;
    }
    config.typeByte = static_cast<uint8_t>(args.number("--type").value_or(defaultTypeByte(config.identity)));
    config.firmware = static_cast<uint8_t>(args.number("--firmware").value_or(defaultFirmware(config.identity)));
    config.address = static_cast<uint8_t>(args.number("--address").value_or(1));
    config.baud = static_cast<uint32_t>(args.number("--baud").value_or(19200));
    config.kLine = args.flag("--kline");
    config.broadcastIgnored = args.flag("--no-broadcast");
    // Without --password the default password stays.
    config.password = args.value("--password").value_or(config.password);
    config.serial = static_cast<uint32_t>(args.number("--serial").value_or(config.serial));
    if (const auto date = args.value("--date"); date && !parseDate(*date, config)) {
        std::cerr << "devsim sensor: --date takes YYYY-MM-DD between 2000 and 2255\n";
        return 2;
    }
    if (const auto angles = args.value("--angles"); angles && !parseAngles(*angles, config)) {
        std::cerr << "devsim sensor: --angles takes X,Y in 1/256 degree, each -32768 to 32767\n";
        return 2;
    }
    const bool km = sensor::familyOfIdentity(config.identity) == sensor::SensorFamily::KM;
    config.tank = tankOptions(args);
    // KM sensors default to the KM probe's length, and the other families to ProbeConfig's.
    config.probe = probeOptions(args, km ? KmProbe::kDefaultLengthMm : ProbeConfig {}.lengthMm);
    config.hubTable = hubTableOption(args);
    if (const auto pf = args.value("--probe-pf")) {
        char* end = nullptr;
        const double picofarads = std::strtod(pf->c_str(), &end);
        // A trailing character leaves end off the terminator, and the negated range test also
        // refuses NaN.
        if (pf->empty() || *end != '\0' || !(picofarads >= 0 && picofarads <= 16.384)) {
            std::cerr << "devsim sensor: --probe-pf takes picofarads from 0 to 16.384\n";
            return 2;
        }
        config.probePicofarads = picofarads;
        config.probe.reset();  // the capacitance stands in for the probe
    }
    const CommonOptions common = args.common();
    args.expectEmpty("sensor");
    // The device is built only after every option has been read and checked.
    SensorDevice device(config);
    return serveUntilSignal(device, common);
}

}  // namespace sim
