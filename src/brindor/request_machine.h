#pragma once

#include "com_port.h"
#include "program_timer.h"
#include "sensor_link.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Brindor's exchanges with the sensor: one state machine of timers that each send one request,
// and the dispatch that runs when the receiver has accepted a reply and starts the next step.
namespace brindor {

// The main form's pages, by name; their positions depend on the sensor.
enum class Page { TabSheet3, TabSheet1, TabSheet2, TabSheet5, TabSheet6, TabSheet7, TabSheet4 };

// The identified sensor, as the identification fills it.
struct TParamKT {
    QString Model;
    int IntModel = 0;
    int Version_H = 0;  // firmware major
    int Version_L = 0;  // firmware minor
};

// The scale page's edits after the extended parameters arrive; every value rounded down.
struct ScaleEdits {
    int upVal = 0, downVal = 0;
    int upCode = 0, downCode = 0;
    int upPercent = 0, downPercent = 0;
    int upFreq = 0, downFreq = 0;
};
ScaleEdits scaleEditsFor(uint16_t fsmOffset, uint16_t fsmScale, bool width12);

// What the machine needs of the main form. The pages that decode replies and hold the values of
// the writes override the hooks with defaults; until a page exists its hook does nothing.
class MachineView {
public:
    virtual ~MachineView() = default;

    virtual void traceLine(const QString& line) = 0;
    virtual void toggleIndicator() = 0;
    // The sensor answers: animation stopped and hidden, pages shown, port group and picture hidden.
    virtual void showLinkAlive() = 0;
    // No reply: animation shown, information page selected, pages hidden, port group and picture
    // shown, the zero-search progress closed.
    virtual void showSearching() = 0;
    // A message box; returns once it is closed.
    virtual void showMessage(const QString& text) = 0;
    virtual void setCountdownLabel(const QString& text) = 0;

    // The address list (the current address) and the new-address list.
    virtual int currentAddress() const = 0;
    virtual int newAddress() const = 0;
    // Selects the entry without running the list's own handler.
    virtual void setCurrentAddress(int address) = 0;

    virtual int pagePosition() const = 0;
    virtual Page shownPage() const = 0;
    virtual void selectPosition(int position) = 0;

    // The data of a write, read from the page that holds the value; nothing sends nothing.
    virtual std::optional<std::vector<uint8_t>> writeData(uint8_t) { return std::nullopt; }
    // The pages' decoders of a good reply (ReplyBytes hold it).
    virtual void decodeReply(uint8_t) {}
    virtual void fillScaleEdits(const ScaleEdits&) {}
    virtual bool scaleModeOn() const { return false; }
    virtual bool fsmReferenceManual() const { return false; }  // rbFRMRef
    virtual bool fsmReferenceAuto() const { return false; }    // rbFRMAutoRef
    virtual bool width12() const { return false; }             // output width text "12"
    virtual int probeVariantIndex() const { return 0; }        // cbFlesh
    virtual bool monitorPlaying() const { return false; }
    virtual bool monitorHidden() const { return true; }
    virtual void enableProbeSetupControls(bool, bool /*withBitBtn1*/) {}
    virtual bool protocolOpen() const { return false; }
    // The warning that a protocol must be loaded: Yes opens the protocol selection, No selects the
    // information page and hides the protocol page.
    virtual void askForProtocol() {}
    // Button10: stops the inclinometer poll.
    virtual void clickButton10() {}
};

class RequestMachine : public QObject, private LinkObserver {
    Q_OBJECT
public:
    RequestMachine(ComPort::TComPort& port, MachineView& view, QObject* parent = nullptr);

    SensorLink link;
    TParamKT ParamKT;
    // The address the sensor reported in its last parameter reply; address writes go there.
    std::optional<uint8_t> SensorAddress;
    bool AvtoCalibration = false;   // cbAvtoCalibration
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
    ProgramTimer Timer1 {QStringLiteral("Timer1"), 10};
    ProgramTimer TimerSystemTime {QStringLiteral("TimerSystemTime"), 1000};
    ProgramTimer TimerStartWindows {QStringLiteral("TimerStartWindows"), 100};
    ProgramTimer TimerSetProtocol {QStringLiteral("TimerSetProtocol"), 1000};
    ProgramTimer TimerReadSN {QStringLiteral("TimerReadSN"), 200};

    // Handlers of the search, the poll and the no-reply wait.
    void TimerStartTimer();
    void TimerResetTimer();
    void TimerReadDataTimer();
    void TimerSetPeriodTimer();

    void bbConnectClick();
    void bbReadAvtomodClick();
    void bbNewAdresClick();
    void cbSetingAdresClick();
    void NextTab();
    void PageControlChange();

    // The countdown step of the status-bar clock.
    void countdownTick();
    // The port closed: stop the machine and forget the sensor.
    void portClosed();

    // Sends to the address of the address list.
    void sendToCurrent(uint8_t command, std::span<const uint8_t> data = {});

private:
    void traceLine(const QString& line) override;
    void replyAccepted() override;
    void sensorHeard() override;
    void dispatchReply(uint8_t command) override;

    void oneShotRequest(ProgramTimer& timer, uint8_t command);
    void oneShotWrite(ProgramTimer& timer, uint8_t command);
    void writeResult();
    void stopSearchAndPoll();
    int ackStatus() const { return link.replyValue(4); }
    bool firmware83() const { return ParamKT.Version_H == 8 && ParamKT.Version_L >= 3; }
    void onAddressAck();
    void onRepModeAck();
    void onPeriodAck();
    void onParamReply();
    void onExtParamReply();
    void onAxisReply();
    void setCountdownLabel(const QString& text);

    ComPort::TComPort& port_;
    MachineView& view_;
};

}  // namespace brindor
