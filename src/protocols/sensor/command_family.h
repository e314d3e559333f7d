#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The one family of command codes that every sensor tool and the hub speak, named as in the
// command table of the tools.
namespace sensor {

enum Command : uint8_t {
    DATA_READ = 0x06,
    DATA_CONTIN = 0x07,
    SET_TEMP_OFFSET = 0x40,
    READ_PARAM = 0x41,
    READ_SN = 0x42,
    SET_SN = 0x43,
    READ_CAPDAC_A = 0x44,
    SET_CAPDAC_A = 0x45,
    READ_CAPOFF = 0x48,
    SET_CAPOFF = 0x49,
    READ_SOND_LEN = 0x4D,
    SET_SOND_LEN = 0x4E,
    SET_SOND_PAR = 0x4F,
    READ_VCC = 0x50,
    READ_CAL_DATA = 0x51,
    SET_CAL_DATA = 0x52,
    SET_EMPTY_DATA = 0x53,
    SET_PERIOD = 0x54,
    SET_AUTO_MODE = 0x55,
    SET_ADDR = 0x56,
    GET_KU = 0x57,
    SET_KU = 0x58,
    GET_FF_PER_BIT = 0x5A,
    SET_FF_PER_BIT = 0x5B,
    RESET_SN = 0x5F,
    GET_EXT_PARAM = 0x60,
    SET_REP_MODE = 0x62,
    SET_FSM_OFFSET = 0x63,
    SET_FSM_SCALE = 0x64,
    SET_AVRG_TIME = 0x66,
    GET_AXIS_K = 0x67,
    GET_HUB_DATA = 0x6D,
    SET_HUB_DATA = 0x6E,
    SET_HUB_ON = 0x6F,
    GET_FSM_CALC_PARAM = 0x70,
    SET_FSM_CALC_PARAM = 0x71,
    GET_AZIMUTH = 0x72,
    SET_AZIMUTH = 0x73,
    GET_INCLINOMETER_DATA = 0x74,
    GET_TERMO_FLAGS = 0x77,
    SET_TERMO_FLAGS = 0x78,
    GET_REP_MODE_3 = 0x7B,
    SET_REP_MODE_3 = 0x7C,
    GET_HUB_DATA_VER = 0x7F,
    GET_DEVICE_TYPE = 0x80,
    GET_INCL_LAN_ADR = 0x85,
    SET_INCL_LAN_ADR = 0x86,
    GET_TERMO_PARAM = 0x88,
    SET_TERMO_PARAM = 0x89,
};

// Which payload and reply forms a device uses: KT and KW sensors share one, KM sensors (and the
// LQ20/LQ25 devices) the long forms of the probe-length commands.
enum class PayloadForm { Short, KM };

// The whole length of the reply frame to a code, or nothing for a code without a reply entry.
// Acknowledged writes answer with the 5-byte acknowledgement.
std::optional<uint8_t> replyLength(uint8_t code, PayloadForm form);

// The payload length of a request; nothing for a code that has no fixed payload.
std::optional<uint8_t> requestPayloadLength(uint8_t code, PayloadForm form);

// Whether the code is a write answered by the 5-byte acknowledgement.
bool isAcknowledgedWrite(uint8_t code);

std::string_view commandName(uint8_t code);

constexpr size_t kAckLength = 5;
constexpr uint8_t kStatusDone = 0;

}  // namespace sensor
