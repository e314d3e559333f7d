#include "src/brindor/link/comander.h"

namespace brindor {

std::optional<int> expectedReplyLength(uint8_t code)
{
    if ((code >= Comander.SET_ID && code <= Comander.CONFIG_READ) ||
        (code >= Comander.FCURR_FMIN && code <= Comander.PASSW_READ))
        return std::nullopt;
    // Codes only Brindor's table knows, and DATA_CONTIN, for which Brindor's table has always
    // expected the short form.
    if (code == Comander.DATA_CONTIN || code == Comander.SET_ERR_MODE || code == Comander.SET_AXIS_K)
        return static_cast<int>(sensor::kAckLength);
    if (code == Comander.GET_ACLR_DATA)
        return 16;
    if (const auto length = sensor::replyLength(code, sensor::PayloadForm::Short))
        return *length;
    return std::nullopt;
}

bool isProbeSetupCommand(uint8_t code)
{
    return code == Comander.SET_SOND_LEN || code == Comander.SET_SOND_PAR || code == Comander.SET_CAPOFF ||
           code == Comander.SET_CAPDAC_A;
}

}  // namespace brindor
