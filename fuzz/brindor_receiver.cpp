// Brindor's receiver: the serial component's chunks, cut anywhere, reassembled by the link against
// the reply length its last request set, and every good reply decoded and dispatched by the request
// machine, with the identified sensor and the shown page the input chooses. The buffer never
// outgrows its limit and each reply entry reads as one byte.
//
// Input: the firmware byte (major in bits 0-3, minor in 4-7), an options byte (bit 0 automatic
// calibration, bit 1 probe detection, bit 2 probe set-up locked, bit 3 a KT4-0800, bits 4-6 the
// shown page), then steps of a control byte: bit 7 sends the request whose code follows, else
// bits 0-5 are the length of the chunk that follows.

#include "fuzz/fuzz_input.h"

#include "tests/brindor/core/machine_fixture.h"

#include <QCoreApplication>

#include <memory>

namespace {

void checkLink(const brindor::SensorLink& link)
{
    if (link.ReceiveBuffer.size() > brindor::SensorLink::kMaxBuffer)
        fuzzinput::fail("the receive buffer stays within its limit");
    for (size_t i = 0; i <= brindor::SensorLink::kReplyEntries + 1; ++i) {
        const int value = link.replyValue(i);
        if (value < 0 || value > 255)
            fuzzinput::fail("a reply entry reads as one byte");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The request machine's timers need the application's event dispatcher.
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzinput::ByteStream input(data, size);
    // The main form's views as the tests fake them, on a port that is never opened.
    const auto bare = std::make_unique<brindortest::BareMachine>();
    brindor::RequestMachine& machine = bare->machine;
    const uint8_t firmware = input.byte();
    bare->firmware(firmware & 0x0F, firmware >> 4);
    const uint8_t options = input.byte();
    machine.AvtoCalibration = options & 0x01;
    machine.ProbeDetectActive = options & 0x02;
    machine.link.ProbeSetupLocked = options & 0x04;
    machine.ParamKT.Model = (options & 0x08) ? QStringLiteral("KT4-0800") : QStringLiteral("KT2-0400");
    const auto page = static_cast<brindor::Page>(((options >> 4) & 0x07) % 7);
    bare->view.onPages({brindor::Page::TabSheet3, brindor::Page::TabSheet1, brindor::Page::TabSheet2, page}, page);

    while (!input.empty()) {
        const uint8_t control = input.byte();
        if (control & 0x80) {
            machine.sendToCurrent(input.byte());
            continue;
        }
        const auto chunk = input.take(control & 0x3F);
        bare->port.OnReadPacket(chunk.data(), static_cast<int>(chunk.size()), 0);
        checkLink(machine.link);
    }
    return 0;
}
