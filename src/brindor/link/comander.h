#pragma once

#include "src/protocols/sensor/command_family.h"

#include <cstdint>
#include <optional>

// Brindor's table of the sensor commands it knows: one field per command holding its code. Codes
// the family shares come from the family's table; the rest are codes only Brindor's table names.
namespace brindor {

struct TComander {
    uint8_t SET_ID = 0x01;
    uint8_t ID_READ = 0x02;
    uint8_t SET_ADDR = sensor::SET_ADDR;
    uint8_t SET_NET_MODE = 0x04;
    uint8_t CONFIG_READ = 0x05;
    uint8_t DATA_READ = sensor::DATA_READ;
    uint8_t DATA_CONTIN = sensor::DATA_CONTIN;
    uint8_t FCURR_FMIN = 0x08;
    uint8_t FCURR_FMAX = 0x09;
    uint8_t TSLOPE_T0 = 0x0A;
    uint8_t SET_FMIN = 0x0B;
    uint8_t SET_FMAX = 0x0C;
    uint8_t SET_PWM_MAX = 0x0D;
    uint8_t SET_PWM_MOD = 0x0E;
    uint8_t SET_TRL = 0x0F;
    uint8_t SET_FILT_LENG = 0x11;
    uint8_t SET_PASSW = 0x12;
    uint8_t SET_PERIOD = sensor::SET_PERIOD;
    uint8_t FILT_LENG_READ = 0x14;
    uint8_t PASSW_READ = 0x15;
    uint8_t SET_AUTO_MODE = sensor::SET_AUTO_MODE;
    uint8_t SET_CAPDAC_A = sensor::SET_CAPDAC_A;
    uint8_t READ_CAPDAC_A = sensor::READ_CAPDAC_A;
    uint8_t READ_CAPOFF = sensor::READ_CAPOFF;
    uint8_t SET_CAPOFF = sensor::SET_CAPOFF;
    uint8_t READ_PARAM = sensor::READ_PARAM;
    uint8_t SET_SN = sensor::SET_SN;
    uint8_t READ_SN = sensor::READ_SN;
    uint8_t READ_SOND_LEN = sensor::READ_SOND_LEN;
    uint8_t SET_SOND_LEN = sensor::SET_SOND_LEN;
    uint8_t SET_SOND_PAR = sensor::SET_SOND_PAR;
    uint8_t READ_VCC = sensor::READ_VCC;
    uint8_t SET_TEMP_OFFSET = sensor::SET_TEMP_OFFSET;
    uint8_t READ_CAL_DATA = sensor::READ_CAL_DATA;
    uint8_t SET_CAL_DATA = sensor::SET_CAL_DATA;
    uint8_t SET_EMPTY_DATA = sensor::SET_EMPTY_DATA;
    uint8_t RESET_SN = sensor::RESET_SN;
    uint8_t GET_EXT_PARAM = sensor::GET_EXT_PARAM;
    uint8_t SET_ERR_MODE = 0x61;
    uint8_t SET_REP_MODE = sensor::SET_REP_MODE;
    uint8_t SET_FSM_OFFSET = sensor::SET_FSM_OFFSET;
    uint8_t SET_FSM_SCALE = sensor::SET_FSM_SCALE;
    uint8_t SET_AVRG_TIME = sensor::SET_AVRG_TIME;
    uint8_t GET_FSM_CALC_PARAM = sensor::GET_FSM_CALC_PARAM;
    uint8_t SET_FSM_CALC_PARAM = sensor::SET_FSM_CALC_PARAM;
    uint8_t GET_ACLR_DATA = 0x69;
    uint8_t SET_AXIS_K = 0x68;
    uint8_t GET_AXIS_K = sensor::GET_AXIS_K;
    uint8_t GET_AZIMUTH = sensor::GET_AZIMUTH;
    uint8_t SET_AZIMUTH = sensor::SET_AZIMUTH;
    uint8_t GET_INCLINOMETER_DATA = sensor::GET_INCLINOMETER_DATA;
    uint8_t GET_REP_MODE_3 = sensor::GET_REP_MODE_3;
    uint8_t SET_REP_MODE_3 = sensor::SET_REP_MODE_3;
    uint8_t GET_INCL_LAN_ADR = sensor::GET_INCL_LAN_ADR;
    uint8_t SET_INCL_LAN_ADR = sensor::SET_INCL_LAN_ADR;
};

inline constexpr TComander Comander {};

// The whole reply length Brindor waits for after sending the code, start byte and checksum
// included; nothing for a code after which the previous expectation stays.
std::optional<int> expectedReplyLength(uint8_t code);

// The probe set-up writes that are not sent while the probe set-up is locked.
bool isProbeSetupCommand(uint8_t code);

}  // namespace brindor
