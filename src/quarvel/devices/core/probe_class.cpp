/*
 * Maps probe classes to rows of the probe list and back, with row = 7 - class, and marks the last
 * two rows as the custom-length ones. It also reads the zero pair from the sensor, keeping each
 * value only when its own request got a reply.
 */
#include "src/quarvel/devices/core/probe_class.h"

namespace quarvel {

namespace {

constexpr uint8_t kLargestClass = 7;
constexpr int kFirstCustomRow = 6;

// A value counts as read only while the link is connected and ErrorRead is set after that read.
bool replied(const THandlerCommand1& link) { return link.Conected() && link.ErrorRead; }

}  // namespace

const std::array<const char*, 8> kProbeRowTexts {
    "710 (635мм < L < 725мм)", "620 (545мм < L < 635мм)", "530 (455мм < L < 545мм)", "440 (365мм < L < 455мм)",
    "350 (275мм < L < 365мм)", "260 (185мм < L < 275мм)", "H (L > 725)",             "L (L < 185) ",
};

std::optional<int> probeRowOf(uint8_t sondLen)
{
    // Classes 0 to 7 give rows 7 to 0; for example, class 2 gives row 5 and class 0 gives row 7.
    // Class 8 or above has no row.
    if (sondLen > kLargestClass)
        return std::nullopt;
    return kLargestClass - sondLen;
}

uint8_t sondLenOfRow(int row) { return static_cast<uint8_t>(kLargestClass - row); }

bool isCustomLengthRow(int row) { return row >= kFirstCustomRow; }

ZeroValues readZeroValues(THandlerCommand1& link)
{
    ZeroValues values;
    const uint8_t capDacA = link.GetCapDacA();
    // Each check follows its own read, so a CapOff read that got no reply does not drop a CapDacA
    // that was answered.
    if (replied(link))
        values.capDacA = capDacA;
    const uint16_t capOff = link.GetCapOff();
    if (replied(link))
        values.capOff = capOff;
    return values;
}

}  // namespace quarvel
