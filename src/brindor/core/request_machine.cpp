#include "request_machine.h"

#include "comander.h"
#include "ui_text_ids.h"
#include "ui_texts.h"

#include "src/link/sensor_frame.h"

#include <cmath>

namespace brindor {

ScaleEdits scaleEditsFor(uint16_t fsmOffset, uint16_t fsmScale, bool width12)
{
    const double codeRange = width12 ? 4095.0 : 1023.0;
    const auto code = [&](double v) { return static_cast<int>(std::floor(v / 65535.0 * codeRange)); };
    const auto percent = [](double v) { return static_cast<int>(std::floor(v / 65535.0 * 100.0)); };
    const auto freq = [](double v) { return static_cast<int>(std::floor(v / 65.535 + 500.0)); };
    ScaleEdits e;
    e.upVal = fsmOffset;
    e.downVal = fsmScale;
    e.upCode = code(fsmOffset);
    e.downCode = code(fsmScale);
    e.upPercent = percent(fsmOffset);
    e.downPercent = percent(fsmScale);
    e.upFreq = freq(fsmOffset);
    e.downFreq = freq(fsmScale);
    return e;
}

RequestMachine::RequestMachine(TComPort& port, const MachineViews& views, QObject* parent)
    : QObject(parent),
      link(*this,
           [&port](const std::vector<uint8_t>& frame) {
               return port.WriteBuffer(frame.data(), static_cast<int>(frame.size()));
           }),
      port_(port),
      views_(views)
{
    port_.OnReadPacket = [this](const uint8_t* packet, int size, uint32_t) { link.FPortReadPacket(packet, size); };

    TimerStart.setHandler([this] { TimerStartTimer(); });
    TimerReset.setHandler([this] { TimerResetTimer(); });
    TimerErrorWrite.setHandler([this] { TimerResetTimer(); });
    TimerReadData.setHandler([this] { TimerReadDataTimer(); });
    TimerSetPeriod.setHandler([this] { TimerSetPeriodTimer(); });

    TimerNewAddres.setHandler([this] { oneShotWrite(TimerNewAddres, Comander.SET_AUTO_MODE); });
    TimerSetRepMode.setHandler([this] { oneShotWrite(TimerSetRepMode, Comander.SET_REP_MODE); });
    TimerSETAVRGTimer.setHandler([this] { oneShotWrite(TimerSETAVRGTimer, Comander.SET_AVRG_TIME); });
    TimerSETFSMOffset.setHandler([this] { oneShotWrite(TimerSETFSMOffset, Comander.SET_FSM_OFFSET); });
    TimerSETFSMScale.setHandler([this] { oneShotWrite(TimerSETFSMScale, Comander.SET_FSM_SCALE); });
    TimerWriteSetFSMCalcParam.setHandler(
        [this] { oneShotWrite(TimerWriteSetFSMCalcParam, Comander.SET_FSM_CALC_PARAM); });
    TimerSET_REP_MODE_3.setHandler([this] {
        TimerSetRepMode.stop();
        oneShotWrite(TimerSET_REP_MODE_3, Comander.SET_REP_MODE_3);
    });
    TimerSET_INCL_LAN_ADR.setHandler([this] { oneShotWrite(TimerSET_INCL_LAN_ADR, Comander.SET_INCL_LAN_ADR); });

    TimerGETEXTPARAM.setHandler([this] { oneShotRequest(TimerGETEXTPARAM, Comander.GET_EXT_PARAM); });
    TimerReadFSM_CALC_PARAM.setHandler(
        [this] { oneShotRequest(TimerReadFSM_CALC_PARAM, Comander.GET_FSM_CALC_PARAM); });
    TimerReadAxsK.setHandler([this] { oneShotRequest(TimerReadAxsK, Comander.GET_AXIS_K); });
    TimerReadCalData.setHandler([this] { oneShotRequest(TimerReadCalData, Comander.READ_CAL_DATA); });
    TimerReadAzimuth.setHandler([this] { oneShotRequest(TimerReadAzimuth, Comander.GET_AZIMUTH); });
    TimerGET_REP_MODE_3.setHandler([this] { oneShotRequest(TimerGET_REP_MODE_3, Comander.GET_REP_MODE_3); });
    TimerGET_INCL_LAN_ADR.setHandler([this] { oneShotRequest(TimerGET_INCL_LAN_ADR, Comander.GET_INCL_LAN_ADR); });
    TimerReadDateLenthZond.setHandler([this] { oneShotRequest(TimerReadDateLenthZond, Comander.DATA_READ); });
    TimerReadInclinometerData.setHandler([this] { sendToCurrent(Comander.GET_INCLINOMETER_DATA); });
    TimerStartReadDate.setHandler([this] {
        TimerStartReadDate.stop();
        TimerReadData.setInterval(1000);
        TimerReadData.start();
        ProbeDetectActive = false;
    });
}

void RequestMachine::sendToCurrent(uint8_t command, std::span<const uint8_t> data)
{
    link.WriteComand(static_cast<uint8_t>(views_.general.currentAddress()), command, data);
}

void RequestMachine::oneShotRequest(ProgramTimer& timer, uint8_t command)
{
    timer.stop();
    sendToCurrent(command);
}

void RequestMachine::oneShotWrite(ProgramTimer& timer, uint8_t command)
{
    timer.stop();
    if (const auto data = views_.hooks.writeData(command))
        sendToCurrent(command, *data);
}

void RequestMachine::TimerStartTimer()
{
    link.WriteComand(sensor::kBroadcastAddress, Comander.READ_PARAM);
    TimerReset.start();
    TimerStart.setInterval(1000);
}

void RequestMachine::TimerResetTimer()
{
    views_.hooks.decodeReply(Comander.DATA_READ);
    TimerErrorWrite.stop();
    TimerReset.setInterval(3000);
    TimerReadData.stop();
    TimerStart.start();
    views_.link.showSearching();
}

void RequestMachine::TimerReadDataTimer()
{
    sendToCurrent(Comander.DATA_READ);
    TimerReset.start();
    link.clearReplyBytes();
}

void RequestMachine::TimerSetPeriodTimer()
{
    TimerSetPeriod.stop();
    if (const auto data = views_.hooks.writeData(Comander.SET_PERIOD))
        sendToCurrent(Comander.SET_PERIOD, *data);
}

void RequestMachine::bbConnectClick() { link.WriteComand(sensor::kBroadcastAddress, Comander.READ_PARAM); }

void RequestMachine::bbReadAvtomodClick()
{
    TimerReset.start();
    link.WriteComand(sensor::kBroadcastAddress, Comander.READ_PARAM);
}

void RequestMachine::bbNewAdresClick()
{
    TimerReset.start();
    const int newAddress = views_.general.newAddress();
    views_.general.setCurrentAddress(newAddress);
    TimerReadData.setInterval(2000);
    setCountdownLabel({});
    ResetCountdown = 6;
    TimerErrorWrite.start();
    // Sent to the sensor's own address once it is known: at 255 every sensor on a shared line
    // would take the new address.
    const uint8_t data[] = {static_cast<uint8_t>(newAddress)};
    link.WriteComand(SensorAddress.value_or(sensor::kBroadcastAddress), Comander.SET_ADDR, data);
}

void RequestMachine::cbSetingAdresClick()
{
    TimerReset.setInterval(5000);
    setCountdownLabel(QStringLiteral("5") + uiText(texts::Seconds));
}

void RequestMachine::setCountdownLabel(const QString& text)
{
    countdownLabel = text;
    views_.general.setCountdownLabel(text);
}

void RequestMachine::countdownTick()
{
    if (countdownLabel.isEmpty())
        return;
    --ResetCountdown;
    if (ResetCountdown == 0) {
        ResetCountdown = 6;
        setCountdownLabel({});
        return;
    }
    setCountdownLabel(QString::number(ResetCountdown - 1) + uiText(texts::Seconds));
}

void RequestMachine::portClosed()
{
    TimerStart.stop();
    TimerWriteDataParam.stop();
    TimerReadData.stop();
    TimerReset.stop();
    TimerErrorWrite.stop();
    SensorAddress.reset();
}

void RequestMachine::NextTab()
{
    if (views_.pages.pagePosition() == 1) {
        stopSearchAndPoll();
    } else {
        TimerReadData.start();
        TimerStartReadDate.start();
    }
    if (TimerReset.enabled())
        views_.pages.selectPosition(0);
    const int position = views_.pages.pagePosition();
    if (position == 0 || position == 2 || position == 3 || position == 4) {
        TimerReadData.setInterval(2000);
        sendToCurrent(Comander.READ_PARAM);
    }
    const int variant = views_.calibration.probeVariantIndex();
    if (variant >= 0 && variant <= 5)
        views_.hooks.enableProbeSetupControls(false, true);
    else if ((variant == 6 || variant == 7) && !views_.hooks.monitorPlaying())
        views_.hooks.enableProbeSetupControls(true, true);
}

void RequestMachine::PageControlChange()
{
    int position = views_.pages.pagePosition();
    if (position == 1 && views_.hooks.monitorHidden()) {
        TimerStart.stop();
        TimerReset.stop();
    }
    const bool probeModel = ParamKT.IntModel == 1 || ParamKT.IntModel == 2;
    bool protocolPage = false;
    if (ParamKT.Version_H <= 5)
        protocolPage = position == (probeModel ? 4 : 3);
    else if (ParamKT.Version_H == 8)
        protocolPage = position == 4;
    if (ParamKT.Version_H == 8)
        views_.hooks.clickButton10();
    if (protocolPage && !views_.pages.protocolOpen())
        views_.pages.askForProtocol();
    if (TimerReset.enabled())
        views_.pages.selectPosition(0);
    position = views_.pages.pagePosition();
    if (position == 0 || position == 2 || position == 3) {
        TimerReadData.setInterval(2000);
        sendToCurrent(Comander.READ_PARAM);
    }
    const int variant = views_.calibration.probeVariantIndex();
    if (variant >= 0 && variant <= 5)
        views_.hooks.enableProbeSetupControls(false, false);
    else if ((variant == 6 || variant == 7) && !views_.hooks.monitorPlaying())
        views_.hooks.enableProbeSetupControls(true, false);
    TimerReadData.start();
    TimerStartReadDate.start();
}

void RequestMachine::stopSearchAndPoll()
{
    TimerStart.stop();
    TimerReadData.stop();
    TimerReset.stop();
}

void RequestMachine::writeResult()
{
    stopSearchAndPoll();
    // Only status 0 means the sensor took the values; every other status is a refusal.
    views_.link.showMessage(ackStatus() == sensor::kStatusDone ? uiText(texts::WriteDone) : uiText(texts::WriteFailed));
    TimerStart.start();
}

void RequestMachine::traceLine(const QString& line) { views_.link.traceLine(line); }

void RequestMachine::replyAccepted() { views_.link.showReplyAccepted(); }

void RequestMachine::sensorHeard()
{
    TimerReset.stop();
    views_.link.showLinkAlive();
}

}  // namespace brindor
