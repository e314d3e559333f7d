#pragma once

#include "src/protocols/sensor/hub_data.h"
#include "src/protocols/sensor/sensor_reply_layouts.h"
#include "src/quarvel/link/com_port.h"

#include "platform/event.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quarvel {

// THandlerCommand1: Quarvel's sensor command layer, one object for the program. Every accessor is
// one request to the sensor at NetAddres and the wait for its reply (at most DeleyTimeMs); the caller
// then looks at ErrorRead (a reply came) and, after a write, ErrorWrite (acknowledged with status 0).
// With the port closed nothing is sent, reads give 0 and writes count as failed.
// One requester at a time: the GUI thread or the scan thread.
class THandlerCommand1 : public TComPort {
public:
    using LevelFrame = std::array<uint8_t, 9>;
    using ModeFrameBytes = std::array<uint8_t, 12>;
    using ReportMode3Bytes = std::array<uint8_t, 5>;
    using ThermoRecordBytes = std::array<uint8_t, sensor::ThermoCompRecord::kLength>;

    struct InclinometerAngles {
        int16_t x = 0;  // 1/256 degree
        int16_t y = 0;
    };

    static constexpr int kTableChunkWaitMs = 500;

    THandlerCommand1() = default;

    // Set by ReadLevelData when a poll gets no reply, once per series of failed polls.
    platform::Event LinkErrorEvent {false};

    // Despite its name ErrorWrite tells that the last write was acknowledged with status 0.
    bool ErrorWrite = false;
    bool ErrorRead = false;
    // Written by the open handler and by the address scan, read by every request.
    std::atomic<uint16_t> DeleyTimeMs {0};
    // Word from a line that knows its device will not answer the request under way (a simulated
    // one; a real line cannot tell): the wait ends at once, as at its deadline. Any thread.
    void replyWithheld();
    // Requests in a row that got no reply, since the last reply or the last clear (with the port
    // closed nothing is sent and nothing counted): a series of exchanges tells a dead line by it.
    uint32_t unansweredInRow() const { return unansweredInRow_; }
    void clearUnansweredInRow() { unansweredInRow_ = 0; }

    // The values of the last good data frame (writing them sends nothing).
    uint16_t CodeN = 0;
    uint16_t CodeC = 0;
    uint8_t Temperature = 0;
    std::string IdentDevise;
    float Vcc = 0;

    uint16_t GetCodeN();
    uint16_t GetCodeC();
    uint8_t GetTemperature();

    uint8_t GetCapDacA();
    void SetCapDacA(uint8_t value);
    uint16_t GetCapOff();
    void SetCapOff(uint16_t value);

    // KT and KW: the probe-length class; KM: the length in its 16-bit form.
    uint8_t GetSondLen();
    void SetSondLen(uint8_t value);
    uint16_t GetSondLenLq20();
    void SetSondLenLq20(uint16_t value);

    uint8_t SondParam() const { return sondParam_; }
    // Values above 1 are ignored.
    void SetSondParam(uint8_t value);

    float GetVcc();

    uint8_t PeriodAuto() const { return periodAuto_; }
    void SetPeriodAuto(uint8_t value);
    uint8_t PReportMode() const { return pReportMode_; }
    void SetPReportMode(uint8_t value);

    // The target of every request. SetNetAddres(255) only retargets; any other value asks the sensor
    // at the current target to take the new address and retargets once it acknowledged.
    uint8_t NetAddres() const { return netAddres_; }
    void SetNetAddres(uint8_t value);
    uint8_t ScanNetAddres() const { return netAddres_; }
    void setScanNetAddres(uint8_t value) { netAddres_ = value; }

    // The four identity letters, empty without a reply.
    std::string GetIdentDevise();

    // The mode-frame and report-mode-3 values: nothing when no reply came, so that a failed read can
    // never be taken for a value of 0.
    std::optional<uint16_t> GetFMSOffSet();
    void SetFMSOffSet(uint16_t value);
    std::optional<uint16_t> GetFMSScale();
    void SetFMSScale(uint16_t value);
    std::optional<uint8_t> GetTimerAvanteg();
    void SetTimerAvanteg(uint8_t value);
    std::optional<uint8_t> GetReportMode2();
    void SetReportMode2(uint8_t value);
    std::optional<uint8_t> GetReportMode3();
    void SetReportMode3(uint8_t value);
    std::optional<bool> GetHubOnOff();
    void SetHubOnOff(bool on);

    uint8_t GetInclinometrLanAdr();
    void SetInclinometrLanAdr(uint8_t value);
    float GetAzimuth();
    void SetAzimuth(float value);
    bool Geton_off_TermoComp();
    void Seton_off_TermoComp(bool on);
    uint8_t GetKU();
    void SetKU(uint8_t value);
    uint8_t GetfFPerBitID();
    void SetfFPerBitID(uint8_t value);

    // The data frame into the record and the last measurement; without a reply both, and CodeN,
    // CodeC and Temperature, keep what they held (ErrorRead false) and the link watcher is told once
    // per series of failed polls.
    void ReadLevelData(LevelFrame& record);
    LevelFrame lastMeasurement() const { return lastMeasurement_; }
    // Without a reply the record, NetAddres, PeriodAuto and PReportMode keep what they held.
    void ReadDeviceInfo(sensor::DeviceInfo& info);
    // The frame as received; without a reply the caller's frame is left as it was. Both also set
    // ErrorWrite to whether the reply came.
    void ReadModeFrame(ModeFrameBytes& frame);
    void ReadReportMode3Frame(ReportMode3Bytes& frame);

    // Without a reply these give zeros and clear ErrorWrite.
    void GetTermoCompParam(ThermoRecordBytes& record);
    void SetTermoCompParam(const ThermoRecordBytes& record);
    InclinometerAngles GetInclinometrAngles();
    void GetFMSRefParam(sensor::ProbeReferenceBlock& block);
    void SetFMSRefParam(const sensor::ProbeReferenceBlock& block);

    // Reads the 16 chunks of the device's table; ErrorRead tells whether every chunk came. A table
    // with a missing chunk is never handed out: the caller's table then becomes zeros.
    void ReadTarTabl(sensor::HubDataV2& table);
    // Seals the table (Version and CheckWord) and writes it in 16 chunks, each acknowledged before
    // the next is sent; true only when all sixteen were acknowledged with status 0.
    bool WriteTarTabl(sensor::HubDataV2& table);

private:
    // The request cycle: clears the slots, sends, waits at most waitMs for this code's own reply.
    // Nothing when the port is closed (ErrorRead unchanged) or no reply came (ErrorRead false).
    std::optional<std::vector<uint8_t>> request(uint8_t code, std::span<const uint8_t> payload = {},
                                                int waitMs = -1, bool longForm = false);
    // A write: ErrorWrite := acknowledged with status 0.
    bool write(uint8_t code, std::span<const uint8_t> payload, int waitMs = -1);
    bool writeByte(uint8_t code, uint8_t value);
    bool writeU16(uint8_t code, uint16_t value);
    bool awaitReply(uint8_t code, bool longForm, int waitMs);
    // A one-byte read at reply byte 3; 0 without a reply.
    uint8_t readByte(uint8_t code);
    std::optional<LevelFrame> requestLevelData();
    std::optional<sensor::ModeFrame> requestModeFrame();

    uint8_t netAddres_ = 0;
    uint8_t sondParam_ = 0;
    uint8_t periodAuto_ = 0;
    uint8_t pReportMode_ = 0;
    uint8_t thermoFlags_ = 0;
    LevelFrame lastMeasurement_ {};
    // The link watcher has been told of the current series of failed polls.
    std::atomic<bool> errorShown_ {false};
    std::atomic<uint32_t> unansweredInRow_ {0};
    // Set by replyWithheld() for the request under way; cleared before each request goes out.
    std::atomic<bool> replyWithheld_ {false};
};

}  // namespace quarvel
