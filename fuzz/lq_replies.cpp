// The reply decoders of the LQ tool's serial layer, reached as its receiver reaches them, for both
// tables on it (the LQ20 device's and the HRM2 hub's, chosen by the input's first byte): the
// command byte of the frame picks the entry of the reply table, and the decoder gets the frame once
// it is as long as the entry says. A decoder must stay inside its frame, and the status it passes
// on must have its place in the status texts.
//
// Input: a table byte (bit 0: the hub's), then the frame as received.

#include "fuzz/fuzz_input.h"

#include "src/hrm2/core/uart_hub.h"
#include "src/lqtool/core/uart_common_tables.h"
#include "src/lqtool/shared/uart_status.h"
#include "src/lqtool/shared/uart_traffic_log.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const lqtool::UartProtocol& protocol = (data[0] & 1) ? hrm2::UartHubProtocol() : lqtool::UartCommonProtocol();
    ++data;
    --size;
    const lqtool::UartReplyEntry* entry = protocol.findReply(data[2]);
    if (!entry || size < entry->length)
        return 0;
    if (entry->length >= lqtool::kUartFrameMax)
        fuzzinput::fail("a reply completes before the receive buffer is full");
    // A vector exactly as long as the reply, so a decoder reading past it is caught.
    const std::vector<uint8_t> frame(data, data + entry->length);
    lqtool::UartReplyFields reply;
    const lqtool::UartStatus status = entry->decode(frame.data(), frame.size(), reply);
    static const lqtool::StatusTexts texts;
    (void)texts[status];
    lqtool::UartTrafficLog log;
    log.add(lqtool::UartTrafficLog::kReceived, status, frame.data(), frame.size());
    return 0;
}
