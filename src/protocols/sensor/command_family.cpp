/*
 * Maps each sensor command code to its name, request payload length, reply frame length and
 * whether it is an acknowledged write. Every public lookup goes through find(), a linear scan of
 * one constant table. Each lookup returns nothing, false or an empty name for a code the table
 * lacks. The lengths that depend on the device's payload form are not taken from the table but
 * chosen in code from the form.
 */
#include "src/protocols/sensor/command_family.h"

#include <array>

namespace sensor {

namespace {

struct Entry {
    uint8_t code;
    std::string_view name;
    int8_t payload;  // -1: depends on the form (0x4E) or has no fixed size
    uint8_t reply;   // 0: depends on the form (0x4D); 5 for acknowledged writes
    // True in every row whose reply is the 5-byte acknowledgement of a write; reads that also
    // reply with 5 bytes, such as GET_KU, keep it false.
    bool ack;
};

// The codes here are distinct, so the first row find() meets for a code is the only one; a code
// listed twice would only ever show its first row.
constexpr std::array kEntries = {
    Entry {DATA_READ, "DATA_READ", 0, 9, false},
    Entry {DATA_CONTIN, "DATA_CONTIN", 0, 9, false},
    Entry {SET_TEMP_OFFSET, "SET_TEMP_OFFSET", 1, 5, true},
    Entry {READ_PARAM, "READ_PARAM", 0, 22, false},
    Entry {READ_SN, "READ_SN", 0, 12, false},
    Entry {SET_SN, "SET_SN", 6, 5, true},
    Entry {READ_CAPDAC_A, "READ_CAPDAC_A", 0, 5, false},
    Entry {SET_CAPDAC_A, "SET_CAPDAC_A", 1, 5, true},
    Entry {READ_CAPOFF, "READ_CAPOFF", 0, 6, false},
    Entry {SET_CAPOFF, "SET_CAPOFF", 2, 5, true},
    Entry {READ_SOND_LEN, "READ_SOND_LEN", 0, 0, false},
    Entry {SET_SOND_LEN, "SET_SOND_LEN", -1, 5, true},
    Entry {SET_SOND_PAR, "SET_SOND_PAR", 1, 5, true},
    Entry {READ_VCC, "READ_VCC", 0, 6, false},
    Entry {READ_CAL_DATA, "READ_CAL_DATA", 0, 12, false},
    Entry {SET_CAL_DATA, "SET_CAL_DATA", 0, 5, true},
    Entry {SET_EMPTY_DATA, "SET_EMPTY_DATA", 0, 5, true},
    Entry {SET_PERIOD, "SET_PERIOD", 1, 5, true},
    Entry {SET_AUTO_MODE, "SET_AUTO_MODE", 1, 5, true},
    Entry {SET_ADDR, "SET_ADDR", 1, 5, true},
    Entry {GET_KU, "GET_KU", 0, 5, false},
    Entry {SET_KU, "SET_KU", 1, 5, true},
    Entry {GET_FF_PER_BIT, "GET_FF_PER_BIT", 0, 5, false},
    Entry {SET_FF_PER_BIT, "SET_FF_PER_BIT", 1, 5, true},
    Entry {RESET_SN, "RESET_SN", -1, 5, true},
    Entry {GET_EXT_PARAM, "GET_EXT_PARAM", 0, 12, false},
    Entry {SET_REP_MODE, "SET_REP_MODE", 1, 5, true},
    Entry {SET_FSM_OFFSET, "SET_FSM_OFFSET", 2, 5, true},
    Entry {SET_FSM_SCALE, "SET_FSM_SCALE", 2, 5, true},
    Entry {SET_AVRG_TIME, "SET_AVRG_TIME", 1, 5, true},
    Entry {GET_AXIS_K, "GET_AXIS_K", 0, 16, false},
    Entry {GET_HUB_DATA, "GET_HUB_DATA", 1, 36, false},
    Entry {SET_HUB_DATA, "SET_HUB_DATA", 33, 5, true},
    Entry {SET_HUB_ON, "SET_HUB_ON", 1, 5, true},
    Entry {GET_FSM_CALC_PARAM, "GET_FSM_CALC_PARAM", 0, 41, false},
    Entry {SET_FSM_CALC_PARAM, "SET_FSM_CALC_PARAM", 37, 5, true},
    Entry {GET_AZIMUTH, "GET_AZIMUTH", 0, 8, false},
    Entry {SET_AZIMUTH, "SET_AZIMUTH", 4, 5, true},
    Entry {GET_INCLINOMETER_DATA, "GET_INCLINOMETER_DATA", 0, 8, false},
    Entry {GET_TERMO_FLAGS, "GET_TERMO_FLAGS", 0, 5, false},
    Entry {SET_TERMO_FLAGS, "SET_TERMO_FLAGS", 1, 5, true},
    Entry {GET_REP_MODE_3, "GET_REP_MODE_3", 0, 5, false},
    Entry {SET_REP_MODE_3, "SET_REP_MODE_3", 1, 5, true},
    Entry {GET_HUB_DATA_VER, "GET_HUB_DATA_VER", 0, 6, false},
    Entry {GET_DEVICE_TYPE, "GET_DEVICE_TYPE", 0, 8, false},
    Entry {GET_INCL_LAN_ADR, "GET_INCL_LAN_ADR", 0, 5, false},
    Entry {SET_INCL_LAN_ADR, "SET_INCL_LAN_ADR", 1, 5, true},
    Entry {GET_TERMO_PARAM, "GET_TERMO_PARAM", 0, 9, false},
    Entry {SET_TERMO_PARAM, "SET_TERMO_PARAM", 5, 5, true},
};

// Returns a pointer into the static table, which lives for the whole program, so callers may keep
// it.
const Entry* find(uint8_t code)
{
    for (const auto& e : kEntries)
        if (e.code == code)
            return &e;
    return nullptr;
}

}  // namespace

// The two form-dependent reads are answered before the table value: READ_SOND_LEN gives 6 for KM
// and 5 otherwise, and READ_CAL_DATA gives 17 for KM and 12 otherwise, so their table values are
// never returned.
std::optional<uint8_t> replyLength(uint8_t code, PayloadForm form)
{
    const Entry* e = find(code);
    if (!e)
        return std::nullopt;
    if (code == READ_SOND_LEN)
        return form == PayloadForm::KM ? 6 : 5;
    if (code == READ_CAL_DATA)
        return form == PayloadForm::KM ? 17 : 12;
    return e->reply;
}

std::optional<uint8_t> requestPayloadLength(uint8_t code, PayloadForm form)
{
    const Entry* e = find(code);
    if (!e)
        return std::nullopt;
    // SET_SOND_LEN is tested before the -1 check because its row holds -1 yet its length follows
    // from the form: 2 bytes for KM, 1 otherwise. Any other -1 row, such as RESET_SN, yields
    // nothing, and the cast is reached only for non-negative values.
    if (code == SET_SOND_LEN)
        return form == PayloadForm::KM ? 2 : 1;
    if (e->payload < 0)
        return std::nullopt;
    return static_cast<uint8_t>(e->payload);
}

bool isAcknowledgedWrite(uint8_t code)
{
    // An unknown code has no row and counts as not acknowledged.
    const Entry* e = find(code);
    return e && e->ack;
}

std::string_view commandName(uint8_t code)
{
    const Entry* e = find(code);
    return e ? e->name : std::string_view {};
}

}  // namespace sensor
