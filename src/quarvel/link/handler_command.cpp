/*
 * Implements the sensor command layer on the port. Every accessor goes through request(), which
 * clears the assembler, sends the code to netAddres_ and waits in awaitReply until one of three
 * things happens: this code's slot holds a reply, the deadline passes or a withheld reply is
 * reported. Reads decode fields from reply byte 3 onward, and a write counts as acknowledged only
 * when byte 3 equals kStatusDone. Cached settings change only after an acknowledged write or a
 * decoded parameter reply, and ReadLevelData raises LinkErrorEvent once per series of failed
 * polls.
 */
#include "src/quarvel/link/handler_command.h"

#include "src/protocols/sensor/command_family.h"
#include "src/protocols/sensor/sensor_frame.h"

#include "platform/byte_order.h"

#include <algorithm>
#include <chrono>

namespace quarvel {

namespace {

// Factor from the 16-bit reading at reply byte 3 to the float that GetVcc returns.
constexpr double kVccPerBit = 0.0002142336861048031;
// Both masks are the same bit of different bytes: kThermoCompBit is in the thermo-flags byte,
// kHubModeBit is in report mode 2 of the mode frame.
constexpr uint8_t kThermoCompBit = 0x08;
constexpr uint8_t kHubModeBit = 0x08;

}  // namespace

// Loops because ReplyEvent can be set by frames for other codes. Each pass rechecks the slot, the
// withheld flag and the time left, then waits only for what remains. Example: with waitMs 300, an
// unrelated frame 120 ms in leads to a further wait of 180 ms.
bool THandlerCommand1::awaitReply(uint8_t code, bool longForm, int waitMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // Only this code's own frame counts: a late reply or a periodic 0x07 frame also sets the
        // event, and writes share the acknowledgement slot.
        if (replySlots().holds(code, longForm))
            return true;
        if (replyWithheld_)
            return false;
        // Rounding up means a remainder under a millisecond still gets one more wait instead of
        // ending the request early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        ReplyEvent.wait(static_cast<int>(left));
    }
}

// Clearing comes before the connection check, so even a refused request discards stale replies. A
// negative waitMs means DeleyTimeMs as read at call time. A missing reply raises unansweredInRow_,
// and any reply resets it.
std::optional<std::vector<uint8_t>> THandlerCommand1::request(uint8_t code, std::span<const uint8_t> payload,
                                                              int waitMs, bool longForm)
{
    assembler().clearForRequest();
    if (!Conected())
        return std::nullopt;
    // Only READ_SOND_LEN has two reply lengths, so the assembler must know which one to expect
    // before the frame arrives.
    if (code == sensor::READ_SOND_LEN)
        assembler().setLongForm(longForm);
    // Cleared before sending, so that a withheld notice for an earlier request cannot cut this
    // wait short.
    replyWithheld_ = false;
    SendCommand(netAddres_, code, payload);
    ErrorRead = awaitReply(code, longForm, waitMs < 0 ? DeleyTimeMs.load() : waitMs);
    if (!ErrorRead) {
        ++unansweredInRow_;
        return std::nullopt;
    }
    unansweredInRow_ = 0;
    return replySlots().read(code, longForm);
}

// Setting ReplyEvent wakes awaitReply at once; it then sees the flag and returns false.
void THandlerCommand1::replyWithheld()
{
    replyWithheld_ = true;
    ReplyEvent.set();
}

bool THandlerCommand1::write(uint8_t code, std::span<const uint8_t> payload, int waitMs)
{
    const auto ack = request(code, payload, waitMs);
    // Byte 3 of the acknowledgement holds the status. A missing reply also leaves ErrorWrite
    // false.
    ErrorWrite = ack && (*ack)[3] == sensor::kStatusDone;
    return ErrorWrite;
}

bool THandlerCommand1::writeByte(uint8_t code, uint8_t value)
{
    const uint8_t payload[] = {value};
    return write(code, payload);
}

bool THandlerCommand1::writeU16(uint8_t code, uint16_t value)
{
    uint8_t payload[2];
    platform::putU16(payload, value);
    return write(code, payload);
}

uint8_t THandlerCommand1::readByte(uint8_t code)
{
    const auto reply = request(code);
    return reply ? (*reply)[3] : 0;
}

// Copies the first nine reply bytes and updates Temperature, CodeN and CodeC only on success, so
// these fields keep the last good frame.
std::optional<THandlerCommand1::LevelFrame> THandlerCommand1::requestLevelData()
{
    const auto reply = request(sensor::DATA_READ);
    if (!reply)
        return std::nullopt;
    LevelFrame frame;
    std::copy_n(reply->begin(), frame.size(), frame.begin());
    const auto data = sensor::decodeLevelData(frame.data());
    Temperature = data.temperature;
    CodeN = data.codeN;
    CodeC = data.codeC;
    return frame;
}

uint16_t THandlerCommand1::GetCodeN()
{
    return requestLevelData() ? CodeN : 0;
}

uint16_t THandlerCommand1::GetCodeC()
{
    return requestLevelData() ? CodeC : 0;
}

uint8_t THandlerCommand1::GetTemperature()
{
    return requestLevelData() ? Temperature : 0;
}

uint8_t THandlerCommand1::GetCapDacA() { return readByte(sensor::READ_CAPDAC_A); }
void THandlerCommand1::SetCapDacA(uint8_t value) { writeByte(sensor::SET_CAPDAC_A, value); }

uint16_t THandlerCommand1::GetCapOff()
{
    const auto reply = request(sensor::READ_CAPOFF);
    return reply ? platform::getU16(reply->data() + 3) : 0;
}

void THandlerCommand1::SetCapOff(uint16_t value) { writeU16(sensor::SET_CAPOFF, value); }

uint8_t THandlerCommand1::GetSondLen()
{
    // Both probe-length getters use READ_SOND_LEN. The last argument picks the one-byte short
    // reply here and the 16-bit long reply in GetSondLenLq20.
    const auto reply = request(sensor::READ_SOND_LEN, {}, -1, false);
    return reply ? (*reply)[3] : 0;
}

void THandlerCommand1::SetSondLen(uint8_t value) { writeByte(sensor::SET_SOND_LEN, value); }

uint16_t THandlerCommand1::GetSondLenLq20()
{
    const auto reply = request(sensor::READ_SOND_LEN, {}, -1, true);
    return reply ? platform::getU16(reply->data() + 3) : 0;
}

void THandlerCommand1::SetSondLenLq20(uint16_t value) { writeU16(sensor::SET_SOND_LEN, value); }

// Only 0 and 1 are sent. sondParam_ follows only an acknowledged write, so a failed write leaves
// the cached value unchanged.
void THandlerCommand1::SetSondParam(uint8_t value)
{
    if (value > 1)
        return;
    if (writeByte(sensor::SET_SOND_PAR, value))
        sondParam_ = value;
}

float THandlerCommand1::GetVcc()
{
    const auto reply = request(sensor::READ_VCC);
    return reply ? static_cast<float>(platform::getU16(reply->data() + 3) * kVccPerBit) : 0.0f;
}

void THandlerCommand1::SetPeriodAuto(uint8_t value)
{
    if (writeByte(sensor::SET_PERIOD, value))
        periodAuto_ = value;
}

void THandlerCommand1::SetPReportMode(uint8_t value)
{
    if (writeByte(sensor::SET_AUTO_MODE, value))
        pReportMode_ = value;
}

// The broadcast address retargets without sending anything. Any other value is written to the
// sensor now targeted, and netAddres_ moves only once that sensor acknowledges, so after a failed
// write requests still reach it.
void THandlerCommand1::SetNetAddres(uint8_t value)
{
    if (value == sensor::kBroadcastAddress) {
        netAddres_ = value;
        return;
    }
    if (writeByte(sensor::SET_ADDR, value))
        netAddres_ = value;
}

std::string THandlerCommand1::GetIdentDevise()
{
    const auto reply = request(sensor::GET_DEVICE_TYPE);
    // The four bytes from reply byte 3 form the identity. On failure IdentDevise is overwritten
    // with an empty string.
    IdentDevise = reply ? std::string(reply->begin() + 3, reply->begin() + 7) : std::string();
    return IdentDevise;
}

// ReadModeFrame records success in ErrorWrite, which is tested here, so the zeroed frame is never
// decoded without a reply.
std::optional<sensor::ModeFrame> THandlerCommand1::requestModeFrame()
{
    ModeFrameBytes frame {};
    ReadModeFrame(frame);
    return ErrorWrite ? std::optional(sensor::decodeModeFrame(frame.data())) : std::nullopt;
}

std::optional<uint16_t> THandlerCommand1::GetFMSOffSet()
{
    const auto mode = requestModeFrame();
    return mode ? std::optional(mode->fmsOffset) : std::nullopt;
}

void THandlerCommand1::SetFMSOffSet(uint16_t value) { writeU16(sensor::SET_FSM_OFFSET, value); }

std::optional<uint16_t> THandlerCommand1::GetFMSScale()
{
    const auto mode = requestModeFrame();
    return mode ? std::optional(mode->fmsScale) : std::nullopt;
}

void THandlerCommand1::SetFMSScale(uint16_t value) { writeU16(sensor::SET_FSM_SCALE, value); }

std::optional<uint8_t> THandlerCommand1::GetTimerAvanteg()
{
    const auto mode = requestModeFrame();
    return mode ? std::optional(mode->timerAvanteg) : std::nullopt;
}

void THandlerCommand1::SetTimerAvanteg(uint8_t value) { writeByte(sensor::SET_AVRG_TIME, value); }

std::optional<uint8_t> THandlerCommand1::GetReportMode2()
{
    const auto mode = requestModeFrame();
    return mode ? std::optional(mode->reportMode2) : std::nullopt;
}

void THandlerCommand1::SetReportMode2(uint8_t value) { writeByte(sensor::SET_REP_MODE, value); }

std::optional<bool> THandlerCommand1::GetHubOnOff()
{
    const auto mode = requestModeFrame();
    // Reads the hub state as kHubModeBit of report mode 2, while SetHubOnOff writes SET_HUB_ON
    // with 0 or 1.
    return mode ? std::optional((mode->reportMode2 & kHubModeBit) != 0) : std::nullopt;
}

void THandlerCommand1::SetHubOnOff(bool on) { writeByte(sensor::SET_HUB_ON, on ? 1 : 0); }

std::optional<uint8_t> THandlerCommand1::GetReportMode3()
{
    ReportMode3Bytes frame {};
    ReadReportMode3Frame(frame);
    return ErrorWrite ? std::optional(frame[3]) : std::nullopt;
}

void THandlerCommand1::SetReportMode3(uint8_t value) { writeByte(sensor::SET_REP_MODE_3, value); }

uint8_t THandlerCommand1::GetInclinometrLanAdr() { return readByte(sensor::GET_INCL_LAN_ADR); }
void THandlerCommand1::SetInclinometrLanAdr(uint8_t value) { writeByte(sensor::SET_INCL_LAN_ADR, value); }

float THandlerCommand1::GetAzimuth()
{
    const auto reply = request(sensor::GET_AZIMUTH);
    return reply ? platform::getF32(reply->data() + 3) : 0.0f;
}

void THandlerCommand1::SetAzimuth(float value)
{
    uint8_t payload[4];
    platform::putF32(payload, value);
    write(sensor::SET_AZIMUTH, payload);
}

bool THandlerCommand1::Geton_off_TermoComp()
{
    const auto reply = request(sensor::GET_TERMO_FLAGS);
    if (!reply)
        return false;
    thermoFlags_ = (*reply)[3];
    return (thermoFlags_ & kThermoCompBit) != 0;
}

void THandlerCommand1::Seton_off_TermoComp(bool on)
{
    // Changes only the compensation bit of the cached flags. Example: with 0x13 cached, on gives
    // (0x13 & ~0x08) | 0x08 = 0x1B and off gives 0x13. The other bits are only as current as the
    // last Geton_off_TermoComp or acknowledged write.
    const auto flags = static_cast<uint8_t>((thermoFlags_ & ~kThermoCompBit) | (on ? kThermoCompBit : 0));
    if (writeByte(sensor::SET_TERMO_FLAGS, flags))
        thermoFlags_ = flags;
}

uint8_t THandlerCommand1::GetKU() { return readByte(sensor::GET_KU); }
void THandlerCommand1::SetKU(uint8_t value) { writeByte(sensor::SET_KU, value); }
uint8_t THandlerCommand1::GetfFPerBitID() { return readByte(sensor::GET_FF_PER_BIT); }
void THandlerCommand1::SetfFPerBitID(uint8_t value) { writeByte(sensor::SET_FF_PER_BIT, value); }

void THandlerCommand1::ReadLevelData(LevelFrame& record)
{
    if (!Conected())
        return;
    const auto frame = requestLevelData();
    if (!frame) {
        // Only the first failed poll of a series wakes the watcher.
        if (!errorShown_.exchange(true))
            LinkErrorEvent.set();
        return;
    }
    // A good poll ends the series, so the next failure wakes the watcher again.
    errorShown_ = false;
    lastMeasurement_ = *frame;
    record = *frame;
}

void THandlerCommand1::ReadDeviceInfo(sensor::DeviceInfo& info)
{
    const auto reply = request(sensor::READ_PARAM);
    if (!reply)
        return;
    info = sensor::decodeDeviceInfo(reply->data());
    // A decoded parameter reply refreshes the cached address, period and report mode from the
    // device's own values.
    netAddres_ = info.netAddress();
    periodAuto_ = info.periodAuto();
    pReportMode_ = info.reportModeA();
}

void THandlerCommand1::ReadModeFrame(ModeFrameBytes& frame)
{
    const auto reply = request(sensor::GET_EXT_PARAM);
    ErrorWrite = reply.has_value();
    if (reply)
        std::copy_n(reply->begin(), frame.size(), frame.begin());
}

void THandlerCommand1::ReadReportMode3Frame(ReportMode3Bytes& frame)
{
    const auto reply = request(sensor::GET_REP_MODE_3);
    ErrorWrite = reply.has_value();
    if (reply)
        std::copy_n(reply->begin(), frame.size(), frame.begin());
}

void THandlerCommand1::GetTermoCompParam(ThermoRecordBytes& record)
{
    const auto reply = request(sensor::GET_TERMO_PARAM);
    // Zeroed before the check, so a failed read gives back zeros and not the previous record.
    record.fill(0);
    if (!reply) {
        ErrorWrite = false;
        return;
    }
    std::copy_n(reply->begin() + 3, record.size(), record.begin());
}

void THandlerCommand1::SetTermoCompParam(const ThermoRecordBytes& record) { write(sensor::SET_TERMO_PARAM, record); }

THandlerCommand1::InclinometerAngles THandlerCommand1::GetInclinometrAngles()
{
    const auto reply = request(sensor::GET_INCLINOMETER_DATA);
    if (!reply) {
        ErrorWrite = false;
        return {};
    }
    // The 16-bit words at bytes 3 and 5 are taken as signed. Example: a raw 0xFF00 becomes -256,
    // which is -1 degree at 1/256 degree.
    return {static_cast<int16_t>(platform::getU16(reply->data() + 3)), static_cast<int16_t>(platform::getU16(reply->data() + 5))};
}

void THandlerCommand1::GetFMSRefParam(sensor::ProbeReferenceBlock& block)
{
    const auto reply = request(sensor::GET_FSM_CALC_PARAM);
    if (!reply) {
        ErrorWrite = false;
        block = {};
        return;
    }
    block = sensor::decodeProbeReference(reply->data() + 3);
}

void THandlerCommand1::SetFMSRefParam(const sensor::ProbeReferenceBlock& block)
{
    write(sensor::SET_FSM_CALC_PARAM, sensor::encodeProbeReference(block));
}

// Reading into a local buffer keeps the caller's table untouched while the chunks, each requested
// by its one-byte index, are still arriving.
void THandlerCommand1::ReadTarTabl(sensor::HubDataV2& table)
{
    if (!Conected())
        return;
    sensor::HubDataV2 buffer;
    for (size_t i = 0; i < sensor::HubDataV2::kChunkCount; ++i) {
        const uint8_t index[] = {static_cast<uint8_t>(i)};
        const auto reply = request(sensor::GET_HUB_DATA, index);
        if (!reply) {
            // A table with a hole would pass for read; the rest is not worth waiting for.
            table = {};
            return;
        }
        std::copy_n(reply->begin() + 3, sensor::HubDataV2::kChunkSize, buffer.chunk(i));
    }
    table = buffer;
}

bool THandlerCommand1::WriteTarTabl(sensor::HubDataV2& table)
{
    // Sealing comes before the connection check, so the caller's table is sealed even when nothing
    // is sent.
    table.seal();
    if (!Conected()) {
        assembler().clearForRequest();
        ErrorWrite = false;
        return false;
    }
    // Each chunk waits max(500, DeleyTimeMs): 500 ms when DeleyTimeMs is 300, and 800 ms when it
    // is 800. The first chunk not acknowledged returns false, and no later chunk is sent.
    for (size_t i = 0; i < sensor::HubDataV2::kChunkCount; ++i) {
        std::array<uint8_t, 1 + sensor::HubDataV2::kChunkSize> payload;
        payload[0] = static_cast<uint8_t>(i);
        std::copy_n(table.chunk(i), sensor::HubDataV2::kChunkSize, payload.begin() + 1);
        // The sensor takes longer to store a chunk than a setting: never a shorter wait than theirs.
        if (!write(sensor::SET_HUB_DATA, payload, std::max<int>(kTableChunkWaitMs, DeleyTimeMs)))
            return false;
    }
    return true;
}

}  // namespace quarvel
