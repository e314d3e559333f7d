#pragma once

#include "src/brindor/core/capacitance_calibration.h"
#include "src/brindor/core/engineering_checks.h"
#include "src/brindor/core/extended_parameters.h"
#include "src/brindor/core/general_parameters.h"
#include "src/brindor/core/live_measurement.h"
#include "src/brindor/core/page_views.h"
#include "src/brindor/core/page_walk.h"
#include "src/brindor/core/probe_setup.h"
#include "src/brindor/link/com_port.h"
#include "src/brindor/link/program_timer.h"
#include "src/brindor/link/sensor_link.h"
#include "src/brindor/link/sensor_records.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// Brindor's exchanges with the sensor: one state machine of timers that each send one request,
// and the dispatch that runs when the receiver has accepted a reply and starts the next step.
namespace brindor {

// How a write that awaited its acknowledgement ended without one.
enum class AwaitEnd {
    Unanswered,  // its wait ran out
    PortClosed,  // the port closed under it
};

class RequestMachine : public QObject, private LinkObserver {
    Q_OBJECT
public:
    RequestMachine(TComPort& port, const MachineViews& views, QObject* parent = nullptr);

    SensorLink link;
    TParamKT ParamKT;
    TParametrSDA ParametrSDA;
    TFsmCalcParams FsmCalcParams;
    TInclinometerValues InclinometerValues;
    CapReference Reference;
    // C of the last genuine measurement.
    int MeasuredC = 0;
    ReadsSinceIdentified reads;
    // The address the sensor reported in its last parameter reply; address writes go there.
    std::optional<uint8_t> SensorAddress;
    bool AvtoCalibration = false;  // cbAvtoCalibration, the zero search's hidden switch
    bool ProbeDetectActive = false;
    uint8_t ResetCountdown = 6;
    QString countdownLabel;

    ProgramTimer TimerStart {QStringLiteral("TimerStart"), 1000};
    ProgramTimer TimerReset {QStringLiteral("TimerReset"), 3000};
    ProgramTimer TimerErrorWrite {QStringLiteral("TimerErrorWrite"), 800};
    ProgramTimer TimerReadData {QStringLiteral("TimerReadData"), 1000};
    ProgramTimer TimerSetPeriod {QStringLiteral("TimerSetPeriod"), 100};
    ProgramTimer TimerNewAddres {QStringLiteral("TimerNewAddres"), 100};
    ProgramTimer TimerGETEXTPARAM {QStringLiteral("TimerGETEXTPARAM"), 100};
    ProgramTimer TimerSetRepMode {QStringLiteral("TimerSetRepMode"), 100};
    ProgramTimer TimerSETAVRGTimer {QStringLiteral("TimerSETAVRGTimer"), 100};
    ProgramTimer TimerSETFSMOffset {QStringLiteral("TimerSETFSMOffset"), 100};
    ProgramTimer TimerSETFSMScale {QStringLiteral("TimerSETFSMScale"), 100};
    ProgramTimer TimerWriteSetFSMCalcParam {QStringLiteral("TimerWriteSetFSMCalcParam"), 100};
    ProgramTimer TimerReadFSM_CALC_PARAM {QStringLiteral("TimerReadFSM_CALC_PARAM"), 100};
    ProgramTimer TimerReadAxsK {QStringLiteral("TimerReadAxsK"), 100};
    ProgramTimer TimerReadCalData {QStringLiteral("TimerReadCalData"), 100};
    ProgramTimer TimerReadAzimuth {QStringLiteral("TimerReadAzimuth"), 100};
    ProgramTimer TimerReadInclinometerData {QStringLiteral("TimerReadInclinometerData"), 250};
    ProgramTimer TimerGET_REP_MODE_3 {QStringLiteral("TimerGET_REP_MODE_3"), 100};
    ProgramTimer TimerSET_REP_MODE_3 {QStringLiteral("TimerSET_REP_MODE_3"), 100};
    ProgramTimer TimerGET_INCL_LAN_ADR {QStringLiteral("TimerGET_INCL_LAN_ADR"), 100};
    ProgramTimer TimerSET_INCL_LAN_ADR {QStringLiteral("TimerSET_INCL_LAN_ADR"), 100};
    ProgramTimer TimerStartReadDate {QStringLiteral("TimerStartReadDate"), 500};
    ProgramTimer TimerReadDateLenthZond {QStringLiteral("TimerReadDateLenthZond"), 100};
    ProgramTimer TimerControlZond {QStringLiteral("TimerControlZond"), 1000};
    ProgramTimer TimerReadCallDate {QStringLiteral("TimerReadCallDate"), 1500};
    ProgramTimer TimerDACOFF {QStringLiteral("TimerDACOFF"), 300};
    ProgramTimer TimerContZH {QStringLiteral("TimerContZH"), 300};
    ProgramTimer TimerContZL {QStringLiteral("TimerContZL"), 500};
    ProgramTimer TimerAbsolute {QStringLiteral("TimerAbsolute"), 300};
    ProgramTimer TimerRepeat {QStringLiteral("TimerRepeat"), 900};
    ProgramTimer TimerStopedDAC {QStringLiteral("TimerStopedDAC"), 150};
    ProgramTimer TimerSETCAPSET {QStringLiteral("TimerSETCAPSET"), 1000};
    ProgramTimer TimerWriteDataParam {QStringLiteral("TimerWriteDataParam"), 500};
    ProgramTimer TimerlbRuhProc {QStringLiteral("TimerlbRuhProc"), 500};
    // Timer1: the caption, the protocol menu items and the carrier check.
    ProgramTimer Timer1 {QStringLiteral("Timer1"), 10};
    ProgramTimer TimerSystemTime {QStringLiteral("TimerSystemTime"), 1000};
    ProgramTimer TimerStartWindows {QStringLiteral("TimerStartWindows"), 100};
    ProgramTimer TimerSetProtocol {QStringLiteral("TimerSetProtocol"), 1000};
    ProgramTimer TimerReadSN {QStringLiteral("TimerReadSN"), 200};
    // The wait for the acknowledgement of a write sent with sendAwaited.
    ProgramTimer awaitedAckWait {QStringLiteral("awaitedAckWait"), 800};

    GeneralParameters general;
    LiveMeasurement measurement;
    ExtendedParameters extended;
    PageWalk walk;
    CapacitanceCalibration calibration;
    EngineeringChecks checks;
    ProbeSetup probe;

    // Handlers of the search, the poll and the no-reply wait.
    void TimerStartTimer();
    void TimerResetTimer();
    void TimerReadDataTimer();

    void bbConnectClick();
    void bbReadAvtomodClick();
    // "Применить": the write chain of the general parameters.
    void bbNewAdresClick();
    void cbSetingAdresClick();
    void NextTab();
    void PageControlChange();

    // The countdown step of the status-bar clock.
    void countdownTick();
    // The port closed: stop the machine and forget the sensor; an estimate under way ends, and a
    // write still awaiting its acknowledgement, or the variant write due after a search, ends as
    // one left unanswered, without the search.
    void portClosed();

    // Sends to the address of the address list; false when the request did not go out (a probe
    // set-up command to a sensor whose probe set-up is locked).
    bool sendToCurrent(uint8_t command, std::span<const uint8_t> data = {});
    // A write whose acknowledgement must come: without one within awaitedAckWait the search looks
    // for the sensor again and the fitter is told `unconfirmed`, what the sensor may now hold; a
    // port closed before it came tells the same. The acknowledgement's own handler looks at its
    // status. False when the write did not go out.
    bool sendAwaited(uint8_t command, std::span<const uint8_t> data, const QString& unconfirmed);
    // The same, with what runs in place of the search and the message.
    bool sendAwaited(uint8_t command, std::span<const uint8_t> data, std::function<void(AwaitEnd)> missing);
    // What an awaited write left without its acknowledgement does by default: the message, after
    // the search where the port is still open.
    void awaitedWriteUnanswered(const QString& unconfirmed, AwaitEnd end);
    // Whether a write of this command still awaits its acknowledgement.
    bool awaiting(uint8_t command) const { return awaited_ && awaited_->command == command; }
    // The poll stopped for a write, at this interval once it starts again.
    void stopPollFor(int intervalMs);
    // A write that cannot go (a value this sensor never sent, or out of range) or that the sensor
    // refused ends its chain with "Ошибка записи."; nothing more is sent.
    void refuseWrite();
    // The end of a write chain: the message of its result, then the search reads the sensor again.
    void writeResult(bool acknowledged);
    // The same with a message of the caller's.
    void reportWrite(const QString& text);
    void stopSearchAndPoll();
    // The last reply is a write acknowledged with status 0.
    bool acknowledged() const { return link.replyValue(4) == 0; }

    bool firmware8() const { return ParamKT.Version_H == 8; }
    bool firmware83() const { return ParamKT.Version_H == 8 && ParamKT.Version_L >= 3; }

private:
    using WriteData = std::function<std::optional<std::vector<uint8_t>>()>;

    void traceLine(const QString& line) override;
    void replyAccepted() override;
    void sensorHeard() override;
    void dispatchReply(uint8_t command) override;

    // One row of the reply dispatch: the command of a good reply and what it runs.
    struct DispatchRow {
        uint8_t command;
        void (RequestMachine::*handler)();
    };
    static const DispatchRow kDispatch[];

    void awaitedAckMissing();
    void oneShotRequest(ProgramTimer& timer, uint8_t command);
    void oneShotWrite(ProgramTimer& timer, uint8_t command, const WriteData& data);
    void oneShot(ProgramTimer& timer, const std::function<void()>& action);
    // The reads the general write chain writes back, for this sensor's firmware.
    bool chainValuesRead() const;
    // The probe set-up controls follow the probe variant unless the monitor is playing.
    void enableProbeSetupControls(bool withBitBtn1);

    // The handlers of the dispatch rows.
    void onSerialIdSet();
    void onConfigRead();
    void onDataRead();
    void onParamReply();
    void onSerialReply();
    void onSerialWriteAck();
    void onIdentityResetAck();
    void onCapDacAck();
    void onCapOffAck();
    void onOffsetAck(uint8_t command);
    void onProbeLengthReply();
    void onProbeLengthAck();
    void onProbeParamAck();
    void onSupplyReply();
    void onCalDataReply();
    void onCalDataAck();
    void onEmptyDataAck();
    void onTempOffsetAck();
    void onPeriodAck();
    void onAutoModeAck();
    void onAddressAck();
    void onExtParamReply();
    void onRepModeAck();
    void onFsmOffsetAck();
    void onFirmware8WriteAck();
    void onAveragingAck();
    void onAxisReply();
    void onFsmCalcReply();
    void onAzimuthReply();
    void onInclinometerReply();
    void onRepMode3Reply();
    void onRepMode3Ack();
    void onInclAddressReply();
    void onInclAddressAck();
    // A refused serial-number write or identity reset: the search stops for the message.
    void showRefusal(const QString& text);
    void setCountdownLabel(const QString& text);

    TComPort& port_;
    MachineViews views_;
    // The write sendAwaited sent, until its acknowledgement comes, the wait runs out or the port
    // closes.
    struct AwaitedWrite {
        uint8_t command;
        std::function<void(AwaitEnd)> missing;
    };
    std::optional<AwaitedWrite> awaited_;
};

}  // namespace brindor
