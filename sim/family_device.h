#pragma once

#include "sim/device.h"
#include "sim/request_framer.h"

#include "src/protocols/sensor/hub_data.h"
#include "src/protocols/sensor/sensor_frame.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace sim {

// What every device of the sensor command family does alike: it hears requests only at its own
// speed and when addressed; an acknowledged write is answered with its status (or a refusal the
// fault plan injects), a read with its data, a code it does not have with silence; a new address
// or speed is taken up once its acknowledgement has gone out at the old one.
class FamilyDevice : public Device {
public:
    std::vector<Reply> receive(std::span<const uint8_t> bytes, uint32_t programBaud, FaultPlan& faults) final;
    void reseal(std::vector<uint8_t>& frame) final;
    void afterReply(const Reply& reply) final;
    void lineQuiet() final;

    uint32_t baud();
    void setBaud(uint32_t baud);

protected:
    FamilyDevice(uint32_t baud, sensor::FrameForm form, RequestFramer::LengthOf lengthOf);

    // The hooks below run under mutex_.
    // The address to answer from, or nothing when the request is not for this device.
    virtual std::optional<uint8_t> replyAddress(uint8_t target) = 0;
    // A read's data, or nothing for a code (or an argument) the device does not answer.
    virtual std::optional<std::vector<uint8_t>> read(uint8_t code, std::span<const uint8_t> payload) = 0;
    // Applies an acknowledged write other than the address; returns the acknowledgement's status.
    virtual uint8_t write(uint8_t code, std::span<const uint8_t> payload) = 0;
    // The device's address in its state, changed by an acknowledged address write.
    virtual uint8_t& address() = 0;
    // Whether the code is a write the device answers with an acknowledgement; by default the
    // command family's writes. A device that has other writes, or none, says so here.
    virtual bool acknowledges(uint8_t code) const;

    // A speed the write of `code` asks for, taken up once that write's acknowledgement went out.
    void changeBaudAfterAck(uint8_t code, uint32_t baud) { pendingBaud_ = {code, baud}; }
    sensor::FrameForm frameForm() const { return form_; }

    // The identity every read of the date and serial number starts with.
    static std::vector<uint8_t> identityData(uint8_t year, uint8_t month, uint8_t day, uint32_t serial,
                                             uint8_t typeByte, uint8_t firmware);
    // The 0x41 reply's data of a device that keeps nothing in bytes 11 to 16: the identity, six
    // zeros, the address, a zero, the output interval and the settings byte.
    static std::vector<uint8_t> paramData(std::vector<uint8_t> identity, uint8_t address, uint8_t interval,
                                          uint8_t flags);
    // The four identity letters, padded with spaces.
    static std::vector<uint8_t> deviceTypeData(const std::string& identity);
    // One chunk of the table, or nothing for an index past its end.
    static std::optional<std::vector<uint8_t>> hubDataChunk(const sensor::HubDataV2& table, uint8_t index);
    // Stores the chunk the payload carries (index, then the bytes); false for an index past the end.
    static bool storeHubDataChunk(sensor::HubDataV2& table, std::span<const uint8_t> payload);

    std::mutex mutex_;  // guards the device's state between the server's thread and a test

private:
    std::optional<Reply> handle(const std::vector<uint8_t>& request, FaultPlan& faults);

    uint32_t baud_;
    sensor::FrameForm form_;
    RequestFramer framer_;
    std::optional<uint8_t> pendingAddress_;
    std::optional<std::pair<uint8_t, uint32_t>> pendingBaud_;  // the write's code, the speed
};

}  // namespace sim
