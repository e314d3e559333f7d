/*
 * Wires the sensor's request machine: port writes and received packets pass through SensorLink,
 * and each ProgramTimer gets the handler it runs. Most timers are one-shot steps that stop
 * themselves and send one request or write. TimerStart broadcasts READ_PARAM to find the sensor.
 * TimerReadData polls DATA_READ. TimerReset fires when nothing was heard in time and sends the
 * machine back to the search; sensorHeard stops it on any reply. Writes whose acknowledgement must
 * come are recorded by sendAwaited and released by dispatchReply, by awaitedAckMissing after
 * awaitedAckWait runs out, or by portClosed, and only the most recent one is tracked.
 */
#include "src/brindor/core/request_machine.h"

#include "src/brindor/link/comander.h"
#include "src/brindor/texts/ui_text_ids.h"
#include "src/brindor/texts/ui_texts.h"

#include "src/protocols/sensor/sensor_frame.h"

#include <utility>

namespace brindor {

namespace {

// The poll interval used on the parameter pages and after an address write.
constexpr int kPagePollMs = 2000;

}  // namespace

RequestMachine::RequestMachine(TComPort& port, const MachineViews& views, QObject* parent)
    : QObject(parent),
      link(*this,
           [&port](const std::vector<uint8_t>& frame) {
               return port.WriteBuffer(frame.data(), static_cast<int>(frame.size()));
           }),
      general(*this, views),
      measurement(*this, views),
      extended(*this, views),
      walk(*this, views),
      calibration(*this, views),
      checks(*this, views),
      probe(*this, views),
      port_(port),
      views_(views)
{
    // Each received packet goes to the link's parser. The third callback argument is not used.
    port_.OnReadPacket = [this](const uint8_t* packet, int size, uint32_t) { link.FPortReadPacket(packet, size); };

    TimerStart.setHandler([this] { TimerStartTimer(); });
    TimerReset.setHandler([this] { TimerResetTimer(); });
    // The guard of the address write chain, started in bbNewAdresClick and stopped by onPeriodAck
    // or reportWrite. If it runs out, the chain is treated like a sensor that went quiet.
    TimerErrorWrite.setHandler([this] { TimerResetTimer(); });
    TimerReadData.setHandler([this] { TimerReadDataTimer(); });

    // oneShotWrite builds the bytes only when the timer fires. A builder that returns nothing
    // refuses the write instead of sending it.
    TimerSetPeriod.setHandler(
        [this] { oneShotWrite(TimerSetPeriod, Comander.SET_PERIOD, [this] { return general.periodData(); }); });
    TimerNewAddres.setHandler([this] { general.bbPeriodClick(); });
    TimerSetRepMode.setHandler(
        [this] { oneShotWrite(TimerSetRepMode, Comander.SET_REP_MODE, [this] { return extended.repModeData(); }); });
    TimerSETAVRGTimer.setHandler([this] {
        oneShotWrite(TimerSETAVRGTimer, Comander.SET_AVRG_TIME, [this] { return extended.averagingData(); });
    });
    TimerSETFSMOffset.setHandler([this] {
        oneShotWrite(TimerSETFSMOffset, Comander.SET_FSM_OFFSET, [this] { return extended.fsmOffsetData(); });
    });
    TimerSETFSMScale.setHandler([this] {
        oneShotWrite(TimerSETFSMScale, Comander.SET_FSM_SCALE, [this] { return extended.fsmScaleData(); });
    });
    TimerWriteSetFSMCalcParam.setHandler([this] {
        oneShotWrite(TimerWriteSetFSMCalcParam, Comander.SET_FSM_CALC_PARAM,
                     [this] { return extended.fsmCalcParamData(); });
    });
    TimerSET_REP_MODE_3.setHandler([this] {
        // The report-mode-3 write also stops TimerSetRepMode, so the older report-mode write
        // cannot go out in the same chain.
        TimerSetRepMode.stop();
        oneShotWrite(TimerSET_REP_MODE_3, Comander.SET_REP_MODE_3, [this] { return extended.repMode3Data(); });
    });
    TimerSET_INCL_LAN_ADR.setHandler([this] {
        oneShotWrite(TimerSET_INCL_LAN_ADR, Comander.SET_INCL_LAN_ADR,
                     [this] { return extended.inclinometerAddressData(); });
    });

    TimerGETEXTPARAM.setHandler([this] { oneShotRequest(TimerGETEXTPARAM, Comander.GET_EXT_PARAM); });
    TimerReadFSM_CALC_PARAM.setHandler(
        [this] { oneShotRequest(TimerReadFSM_CALC_PARAM, Comander.GET_FSM_CALC_PARAM); });
    TimerReadAxsK.setHandler([this] { oneShotRequest(TimerReadAxsK, Comander.GET_AXIS_K); });
    TimerReadCalData.setHandler([this] { oneShot(TimerReadCalData, [this] { checks.requestCalData(false); }); });
    TimerReadAzimuth.setHandler([this] { oneShotRequest(TimerReadAzimuth, Comander.GET_AZIMUTH); });
    TimerGET_REP_MODE_3.setHandler([this] { oneShotRequest(TimerGET_REP_MODE_3, Comander.GET_REP_MODE_3); });
    TimerGET_INCL_LAN_ADR.setHandler([this] { oneShotRequest(TimerGET_INCL_LAN_ADR, Comander.GET_INCL_LAN_ADR); });
    // The estimate's reading is a poll like any other: unanswered, it is lost.
    TimerReadDateLenthZond.setHandler([this] {
        // Stopped first so the estimate's reading is sent once. TimerReset guards it like any
        // poll.
        TimerReadDateLenthZond.stop();
        TimerReadDataTimer();
    });
    // This timer does not stop itself: while enabled it asks every 250 ms, and each request rearms
    // the no-reply wait.
    TimerReadInclinometerData.setHandler([this] {
        sendToCurrent(Comander.GET_INCLINOMETER_DATA);
        TimerReset.start();
    });
    TimerDACOFF.setHandler([this] { calibration.TimerDACOFFTimer(); });
    TimerRepeat.setHandler([this] { calibration.TimerRepeatTimer(); });
    TimerStopedDAC.setHandler([this] { calibration.TimerStopedDACTimer(); });
    TimerSETCAPSET.setHandler([this] { oneShot(TimerSETCAPSET, [this] { probe.TimerSETCAPSETTimer(); }); });
    awaitedAckWait.setHandler([this] { awaitedAckMissing(); });
    TimerContZH.setHandler([this] { checks.TimerContZHTimer(); });
    TimerContZL.setHandler([this] { checks.TimerContZLTimer(); });
    TimerAbsolute.setHandler([this] { checks.TimerAbsoluteTimer(); });
    TimerControlZond.setHandler([this] { probe.TimerControlZondTimer(); });
    TimerStartReadDate.setHandler([this] {
        // Half a second after a page change, the poll is back at one second and the probe estimate
        // flag is cleared.
        TimerStartReadDate.stop();
        TimerReadData.setInterval(1000);
        TimerReadData.start();
        ProbeDetectActive = false;
    });
}

bool RequestMachine::sendToCurrent(uint8_t command, std::span<const uint8_t> data)
{
    return link.WriteComand(static_cast<uint8_t>(views_.general.currentAddress()), command, data);
}

bool RequestMachine::sendAwaited(uint8_t command, std::span<const uint8_t> data, const QString& unconfirmed)
{
    // The message is wrapped into the default handler for a missing acknowledgement.
    return sendAwaited(command, data, [this, unconfirmed](AwaitEnd end) { awaitedWriteUnanswered(unconfirmed, end); });
}

void RequestMachine::awaitedWriteUnanswered(const QString& unconfirmed, AwaitEnd end)
{
    // A sensor that does not answer: the readouts give up its last values and the search looks for
    // it while the fitter reads what it may hold. A closed port has stopped all that already.
    if (end == AwaitEnd::Unanswered)
        TimerResetTimer();
    views_.link.showMessage(unconfirmed);
}

bool RequestMachine::sendAwaited(uint8_t command, std::span<const uint8_t> data, std::function<void(AwaitEnd)> missing)
{
    if (!sendToCurrent(command, data))
        return false;
    // Replaces any write still awaited, so only the latest one can run its handler for a missing
    // acknowledgement.
    awaited_ = AwaitedWrite {command, std::move(missing)};
    // Stopped and started so the full 800 ms counts from this write.
    awaitedAckWait.stop();
    awaitedAckWait.start();
    return true;
}

void RequestMachine::awaitedAckMissing()
{
    awaitedAckWait.stop();
    // The awaited write is taken out before its handler runs, so the handler may send another
    // awaited write.
    if (const std::optional<AwaitedWrite> awaited = std::exchange(awaited_, std::nullopt); awaited && awaited->missing)
        awaited->missing(AwaitEnd::Unanswered);
}

void RequestMachine::oneShotRequest(ProgramTimer& timer, uint8_t command)
{
    timer.stop();
    sendToCurrent(command);
}

void RequestMachine::oneShot(ProgramTimer& timer, const std::function<void()>& action)
{
    timer.stop();
    action();
}

void RequestMachine::oneShotWrite(ProgramTimer& timer, uint8_t command, const WriteData& data)
{
    timer.stop();
    if (const auto bytes = data())
        sendToCurrent(command, *bytes);
    else
        refuseWrite();
}

void RequestMachine::stopPollFor(int intervalMs)
{
    TimerReadData.setInterval(intervalMs);
    TimerReadData.stop();
}

void RequestMachine::TimerStartTimer()
{
    // The search broadcasts, so any sensor on the line can answer. TimerReset restarts the search
    // if none does.
    link.WriteComand(sensor::kBroadcastAddress, Comander.READ_PARAM);
    TimerReset.start();
    TimerStart.setInterval(1000);
}

void RequestMachine::TimerResetTimer()
{
    // No reply came in time. The readouts are marked lost, an open progress form is closed through
    // the calibration, and a pending check read is dropped. The search then starts again, with a 3
    // s wait.
    measurement.replyLost();
    if (views_.progress.progressShown())
        calibration.FormClose();
    checks.forgetPendingRead();
    TimerErrorWrite.stop();
    TimerReset.setInterval(3000);
    TimerReadData.stop();
    TimerStart.start();
    // The sensor may be another one when the link comes back.
    reads = {};
    general.forgetSensor();
    views_.link.showSearching();
}

void RequestMachine::TimerReadDataTimer()
{
    // Every poll arms TimerReset, and the link's reply bytes are cleared after each request.
    measurement.pollSent();
    sendToCurrent(Comander.DATA_READ);
    TimerReset.start();
    link.clearReplyBytes();
}

void RequestMachine::bbConnectClick() { link.WriteComand(sensor::kBroadcastAddress, Comander.READ_PARAM); }

void RequestMachine::bbReadAvtomodClick()
{
    TimerReset.start();
    link.WriteComand(sensor::kBroadcastAddress, Comander.READ_PARAM);
}

bool RequestMachine::chainValuesRead() const
{
    // Example: firmware 8.3 needs the extended parameters, report mode 3 and the inclinometer
    // address read since identification. Firmware 4 needs none of them.
    if (ParamKT.Version_H >= 5 && !reads.extParam)
        return false;
    return !firmware83() || (reads.repMode3 && reads.inclAddress);
}

void RequestMachine::bbNewAdresClick()
{
    // The chain writes back flags2, report-mode byte 3 and the inclinometer address: all of them
    // must come from this sensor, or nothing goes out.
    if (!chainValuesRead()) {
        refuseWrite();
        return;
    }
    TimerReset.start();
    const int newAddress = views_.general.newAddress();
    // The address list switches to the new address before the write, so the requests that follow
    // go to it.
    views_.general.setCurrentAddress(newAddress);
    TimerReadData.setInterval(kPagePollMs);
    setCountdownLabel({});
    // Resets the countdown that countdownTick steps down.
    ResetCountdown = 6;
    TimerErrorWrite.start();
    // Sent to the sensor's own address once it is known: at 255 every sensor on a shared line
    // would take the new address.
    const uint8_t data[] = {static_cast<uint8_t>(newAddress)};
    link.WriteComand(SensorAddress.value_or(sensor::kBroadcastAddress), Comander.SET_ADDR, data);
}

void RequestMachine::cbSetingAdresClick()
{
    // The no-reply wait is lengthened to 5 s and shown as a five-second countdown.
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
    // The countdown runs only while its label shows. Starting at 6, ticks show 4, 3, 2, 1, 0; the
    // next tick brings the count to 0, restores 6 and clears the label.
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
    // Read before the timers are stopped, because stopping clears this state.
    const bool variantLater = TimerSETCAPSET.enabled();
    TimerStart.stop();
    TimerWriteDataParam.stop();
    TimerReadData.stop();
    TimerReset.stop();
    TimerErrorWrite.stop();
    TimerReadInclinometerData.stop();
    TimerSETCAPSET.stop();
    awaitedAckWait.stop();
    // The sensor is forgotten, so its address and reads must come again after reopening.
    SensorAddress.reset();
    reads = {};
    general.forgetSensor();
    measurement.portClosed();
    // Nothing more can be written or acknowledged: the fitter learns what the sensor may hold.
    probe.portClosed(variantLater);
    // Ended last, as PortClosed, so its handler shows the message without starting the search.
    if (const std::optional<AwaitedWrite> awaited = std::exchange(awaited_, std::nullopt); awaited && awaited->missing)
        awaited->missing(AwaitEnd::PortClosed);
}

void RequestMachine::enableProbeSetupControls(bool withBitBtn1)
{
    const int variant = views_.calibration.probeVariantIndex();
    std::optional<bool> on;
    // Variants below kUserVariantH disable the manual controls. A user variant enables them unless
    // the monitor is playing. Any other case leaves them as they are.
    if (variant >= 0 && variant < kUserVariantH)
        on = false;
    else if (userVariant(variant) && !views_.pages.monitorPlaying())
        on = true;
    if (on)
        views_.pages.applyControlStates(ProbeSetup::manualControls(*on, withBitBtn1));
}

void RequestMachine::NextTab()
{
    // Position 1 stops the search and the no-reply wait. Other pages restart the poll, and
    // TimerStartReadDate brings it back to one second.
    if (views_.pages.pagePosition() == 1) {
        TimerStart.stop();
        TimerReset.stop();
        // A check of the page follows the sensor: its poll goes on.
        if (!checks.anyCheckDown())
            TimerReadData.stop();
    } else {
        TimerReadData.start();
        TimerStartReadDate.start();
    }
    // While the no-reply wait runs, the sensor has not been heard, so the selection goes back to
    // position 0.
    if (TimerReset.enabled())
        views_.pages.selectPosition(0);
    const int position = views_.pages.pagePosition();
    // These pages read the parameters at once and poll every two seconds.
    if (position == 0 || position == 2 || position == 3 || position == 4) {
        TimerReadData.setInterval(kPagePollMs);
        sendToCurrent(Comander.READ_PARAM);
    }
    enableProbeSetupControls(true);
}

void RequestMachine::PageControlChange()
{
    int position = views_.pages.pagePosition();
    if (position == 1 && views_.pages.monitorHidden()) {
        TimerStart.stop();
        TimerReset.stop();
    }
    const bool probeModel = ParamKT.IntModel == 1 || ParamKT.IntModel == 2;
    bool protocolPage = false;
    // Firmware up to 5 treats position 4 as the protocol page for IntModel 1 or 2 and position 3
    // otherwise. For example, IntModel 3 gives position 3. Firmware 8 always uses position 4.
    if (ParamKT.Version_H <= 5)
        protocolPage = position == (probeModel ? 4 : 3);
    else if (ParamKT.Version_H == 8)
        protocolPage = position == 4;
    if (firmware8())
        extended.Button10Click();
    if (protocolPage && !views_.pages.protocolOpen())
        walk.askForProtocol(ProtocolQuestion::Ask);
    if (TimerReset.enabled())
        views_.pages.selectPosition(0);
    position = views_.pages.pagePosition();
    if (position == 0 || position == 2 || position == 3) {
        TimerReadData.setInterval(kPagePollMs);
        sendToCurrent(Comander.READ_PARAM);
    }
    enableProbeSetupControls(false);
    TimerReadData.start();
    TimerStartReadDate.start();
}

void RequestMachine::stopSearchAndPoll()
{
    TimerStart.stop();
    TimerReadData.stop();
    TimerReset.stop();
}

void RequestMachine::writeResult(bool acknowledged)
{
    // Every write chain ends here with a fixed message for success or failure.
    reportWrite(uiText(acknowledged ? texts::WriteDone : texts::WriteFailed));
}

void RequestMachine::reportWrite(const QString& text)
{
    // The poll and the chain guard stop while the message shows. The search then reads the sensor
    // again.
    stopSearchAndPoll();
    TimerErrorWrite.stop();
    views_.link.showMessage(text);
    TimerStart.start();
}

void RequestMachine::refuseWrite() { writeResult(false); }

void RequestMachine::traceLine(const QString& line) { views_.link.traceLine(line); }

void RequestMachine::replyAccepted() { views_.link.showReplyAccepted(); }

void RequestMachine::sensorHeard()
{
    // Any reply heard cancels the no-reply wait, whether or not it is dispatched.
    TimerReset.stop();
    views_.link.showLinkAlive();
}

}  // namespace brindor
