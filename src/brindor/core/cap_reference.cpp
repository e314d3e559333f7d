/*
 * Decodes the READ_CAL_DATA reply into CalData and turns the stored reference points into the
 * texts the engineering checks show: the empty probe's nominal capacitance, the offset hint, the
 * scale check and the sensor's temperature byte.
 */
#include "src/brindor/core/cap_reference.h"

#include "src/brindor/texts/number_format.h"

namespace brindor {

CalData readCalData(const ReplyFields& reply)
{
    CalData d;
    d.capDac = reply.at(4);
    d.capOff = reply.u16(5);
    d.c = reply.u16(7);
    d.emptyC = reply.u16(9);
    // Byte 11 is read as signed, so 0xF6 gives -10.
    d.temperature = static_cast<int8_t>(reply.at(11));
    return d;
}

QString nominalCapacitance(int refCZL, int emptyC) { return formatNumber(8.192 - (refCZL - emptyC) * 0.00025, 3); }

QString referenceHint(int capDac, int capOff)
{
    return QStringLiteral("CAPDAC=%1\nCAPOFF=%2").arg(capDac).arg(capOff);
}

std::optional<ScaleCheck> scaleCheck(const CapReference& r)
{
    // Returning nothing unless point "А" has the higher CAPDAC also keeps the divisor below from
    // being zero.
    if (r.RefCapDacZH <= r.RefCapDacZL)
        return std::nullopt;
    const double range = ((r.RefCZH - r.RefCZL) * 65535 * 0.00025 - r.RefCapOffZL + r.RefCapOffZH) * 63 / 65535 /
                         (r.RefCapDacZL - r.RefCapDacZH);
    return ScaleCheck {formatNumber(range, 2), QStringLiteral("1:") + formatNumber(range / 21, 2)};
}

std::optional<uint8_t> temperatureOffsetByte(int degrees)
{
    if (degrees < -127 || degrees > 127)
        return std::nullopt;
    return static_cast<uint8_t>(static_cast<int8_t>(degrees));
}

}  // namespace brindor
