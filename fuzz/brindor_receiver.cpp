// Brindor's receiver: the serial component's chunks, cut anywhere, reassembled by the link against
// the reply length its last request set, and every good reply dispatched to the request machine
// with the identified sensor and the shown page the input chooses. The buffer never outgrows its
// limit and each reply entry reads as one byte.
//
// Input: the firmware byte (major in bits 0-3, minor in 4-7), an options byte (bit 0 automatic
// calibration, bit 1 probe detection, bit 2 probe set-up locked, bit 3 a KT4-0800, bits 4-6 the
// shown page), then steps of a control byte: bit 7 sends the request whose code follows, else
// bits 0-5 are the length of the chunk that follows.

#include "fuzz_input.h"

#include "src/brindor/core/com_port.h"
#include "src/brindor/core/request_machine.h"

#include <QCoreApplication>

#include <memory>

namespace {

// The main form and its pages, answering as a form with the sensor found would.
struct Form : brindor::MachineView,
              brindor::PagesView,
              brindor::GeneralView,
              brindor::CalibrationView,
              brindor::PageHooks {
    brindor::Page page = brindor::Page::TabSheet3;
    int position = 0;

    brindor::MachineViews views() { return {*this, *this, *this, *this, *this}; }

    void traceLine(const QString&) override {}
    void showReplyAccepted() override {}
    void showLinkAlive() override {}
    void showSearching() override {}
    void showMessage(const QString&) override {}
    int pagePosition() const override { return position; }
    brindor::Page shownPage() const override { return page; }
    void selectPosition(int p) override { position = p; }
    bool protocolOpen() const override { return false; }
    void askForProtocol() override {}
    int currentAddress() const override { return 1; }
    int newAddress() const override { return 2; }
    void setCurrentAddress(int) override {}
    void setCountdownLabel(const QString&) override {}
    int probeVariantIndex() const override { return 0; }
    std::optional<std::vector<uint8_t>> writeData(uint8_t) override { return std::vector<uint8_t> {0}; }
};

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
    Form form;
    brindor::TComPort port;  // never opened: requests go nowhere
    const auto machine = std::make_unique<brindor::RequestMachine>(port, form.views());
    const uint8_t firmware = input.byte();
    machine->ParamKT.Version_H = firmware & 0x0F;
    machine->ParamKT.Version_L = firmware >> 4;
    const uint8_t options = input.byte();
    machine->AvtoCalibration = options & 0x01;
    machine->ProbeDetectActive = options & 0x02;
    machine->link.ProbeSetupLocked = options & 0x04;
    machine->ParamKT.Model = (options & 0x08) ? QStringLiteral("KT4-0800") : QStringLiteral("KT2-0400");
    form.page = static_cast<brindor::Page>(((options >> 4) & 0x07) % 7);
    form.position = (options >> 4) & 0x07;

    while (!input.empty()) {
        const uint8_t control = input.byte();
        if (control & 0x80) {
            machine->sendToCurrent(input.byte());
            continue;
        }
        const auto chunk = input.take(control & 0x3F);
        port.OnReadPacket(chunk.data(), static_cast<int>(chunk.size()), 0);
        checkLink(machine->link);
    }
    return 0;
}
