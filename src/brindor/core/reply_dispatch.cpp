/*
 * Routes each reply the receiver accepted to a handler chosen by its command byte from kDispatch.
 * Before the handler runs, a write that sendAwaited registered is taken off the wait when this
 * reply answers it. Handlers then start the next one-shot timer of their chain, so each request
 * goes out on its own tick and replies do not collide on the line, or end the chain through
 * writeResult or refuseWrite. The address chain runs SET_ADDR, then SET_REP_MODE or SET_PERIOD,
 * then on firmware 8.3 SET_REP_MODE_3 and SET_INCL_LAN_ADR, and ends in TimerNewAddres.
 */
#include "src/brindor/core/request_machine.h"

#include "src/brindor/link/comander.h"

#include "src/protocols/sensor/sensor_frame.h"

namespace brindor {

namespace {

const char* const kSerialWriteFailed =
    "Команда записи серийного номера прошла с ошибкой\nВозможно серийный номер уже записан";
const char* const kWrongPassword = "Пароль введен неверно";

// The reply value at this position is stored as SensorAddress, which is the address
// bbNewAdresClick writes to.
constexpr int kAddressByte = 18;

}  // namespace

// What a good reply runs, by its command byte; a command without a row runs nothing. Every write
// of a chain goes on only when the sensor acknowledged it with status 0.
const RequestMachine::DispatchRow RequestMachine::kDispatch[] = {
    {Comander.SET_ID, &RequestMachine::onSerialIdSet},
    {Comander.CONFIG_READ, &RequestMachine::onConfigRead},
    {Comander.DATA_READ, &RequestMachine::onDataRead},
    {Comander.READ_PARAM, &RequestMachine::onParamReply},
    {Comander.READ_SN, &RequestMachine::onSerialReply},
    {Comander.SET_SN, &RequestMachine::onSerialWriteAck},
    {Comander.SET_CAPDAC_A, &RequestMachine::onCapDacAck},
    {Comander.SET_CAPOFF, &RequestMachine::onCapOffAck},
    {Comander.READ_SOND_LEN, &RequestMachine::onProbeLengthReply},
    {Comander.SET_SOND_LEN, &RequestMachine::onProbeLengthAck},
    {Comander.SET_SOND_PAR, &RequestMachine::onProbeParamAck},
    {Comander.READ_VCC, &RequestMachine::onSupplyReply},
    {Comander.READ_CAL_DATA, &RequestMachine::onCalDataReply},
    {Comander.SET_CAL_DATA, &RequestMachine::onCalDataAck},
    {Comander.SET_EMPTY_DATA, &RequestMachine::onEmptyDataAck},
    {Comander.SET_TEMP_OFFSET, &RequestMachine::onTempOffsetAck},
    {Comander.SET_PERIOD, &RequestMachine::onPeriodAck},
    {Comander.SET_AUTO_MODE, &RequestMachine::onAutoModeAck},
    {Comander.SET_ADDR, &RequestMachine::onAddressAck},
    {Comander.RESET_SN, &RequestMachine::onIdentityResetAck},
    {Comander.GET_EXT_PARAM, &RequestMachine::onExtParamReply},
    {Comander.SET_REP_MODE, &RequestMachine::onRepModeAck},
    {Comander.SET_FSM_OFFSET, &RequestMachine::onFsmOffsetAck},
    {Comander.SET_FSM_SCALE, &RequestMachine::onFirmware8WriteAck},
    {Comander.SET_AVRG_TIME, &RequestMachine::onAveragingAck},
    {Comander.GET_AXIS_K, &RequestMachine::onAxisReply},
    {Comander.GET_FSM_CALC_PARAM, &RequestMachine::onFsmCalcReply},
    {Comander.SET_FSM_CALC_PARAM, &RequestMachine::onFirmware8WriteAck},
    {Comander.GET_AZIMUTH, &RequestMachine::onAzimuthReply},
    {Comander.SET_AZIMUTH, &RequestMachine::onFirmware8WriteAck},
    {Comander.GET_INCLINOMETER_DATA, &RequestMachine::onInclinometerReply},
    {Comander.GET_REP_MODE_3, &RequestMachine::onRepMode3Reply},
    {Comander.SET_REP_MODE_3, &RequestMachine::onRepMode3Ack},
    {Comander.GET_INCL_LAN_ADR, &RequestMachine::onInclAddressReply},
    {Comander.SET_INCL_LAN_ADR, &RequestMachine::onInclAddressAck},
};

// Only the first row whose command matches runs. A reply to a command with no row still clears a
// matching awaited write.
void RequestMachine::dispatchReply(uint8_t command)
{
    // This is cleared before the handler runs. A handler that sends a new awaited write, as
    // onProbeLengthAck can through the next queued variant, then registers it fresh, and that new
    // write is not erased after the handler returns.
    if (awaited_ && awaited_->command == command) {
        awaitedAckWait.stop();
        awaited_.reset();
    }
    for (const DispatchRow& row : kDispatch)
        if (row.command == command) {
            (this->*row.handler)();
            return;
        }
}

// The serial number is read again through bbReadSNClick. The reply's status is not looked at here.
void RequestMachine::onSerialIdSet() { general.bbReadSNClick(); }

// The configuration reply counts as the sensor found, so the search stops and the poll takes over.
void RequestMachine::onConfigRead()
{
    general.Connect();
    general.ReadCAPSET();
    TimerStart.stop();
    TimerReadData.start();
}

// While AvtoCalibration is set, each data reply also feeds one step of the capacitance search.
void RequestMachine::onDataRead()
{
    measurement.ReadData();
    if (!AvtoCalibration)
        return;
    calibration.CalibrationCap();
    stepTaken(calibration.Search);
}

void RequestMachine::onParamReply()
{
    // A different sensor invalidates the reads collected so far. chainValuesRead then refuses the
    // write chain until they are read again.
    if (general.identityChanged())
        reads = {};
    if (!AvtoCalibration)
        general.Connect();
    general.ReadCAPSET();
    general.ReadSN();
    SensorAddress = static_cast<uint8_t>(link.replyValue(kAddressByte));
    if (!AvtoCalibration) {
        // KT 0800 models read their probe length first. onProbeLengthReply continues to
        // GET_EXT_PARAM on firmware 5 and later, so both branches reach the extended parameters
        // when the version allows.
        if (ParamKT.Model == QLatin1String("KT4-0800") || ParamKT.Model == QLatin1String("KT2-0800"))
            sendToCurrent(Comander.READ_SOND_LEN);
        else if (ParamKT.Version_H >= 5)
            TimerGETEXTPARAM.start();
    }
    // The sensor answered, so the broadcast search stops.
    TimerStart.stop();
    // The general-parameters page stops the poll, unless one of its checks follows the sensor.
    if (views_.pages.shownPage() == Page::TabSheet1 && !checks.anyCheckDown())
        TimerReadData.stop();
    else if (!ProbeDetectActive)
        TimerReadData.start();
}

void RequestMachine::onSerialReply() { general.ReadSN(); }

// The search and the poll stay stopped while the message is shown. TimerStart then searches again.
void RequestMachine::showRefusal(const QString& text)
{
    stopSearchAndPoll();
    views_.link.showMessage(text);
    TimerStart.start();
}

void RequestMachine::onSerialWriteAck()
{
    if (!acknowledged())
        showRefusal(QString::fromUtf8(kSerialWriteFailed));
}

void RequestMachine::onIdentityResetAck()
{
    if (!acknowledged())
        showRefusal(QString::fromUtf8(kWrongPassword));
    // The serial number is re-read whether or not the reset was refused.
    general.bbReadSNClick();
}

void RequestMachine::onCapDacAck() { onOffsetAck(Comander.SET_CAPDAC_A); }

void RequestMachine::onCapOffAck() { onOffsetAck(Comander.SET_CAPOFF); }

// SET_CAPDAC_A and SET_CAPOFF share this handler. The estimate hears of each answer, then
// READ_PARAM runs the parameter chain again.
void RequestMachine::onOffsetAck(uint8_t command)
{
    if (ProbeDetectActive)
        probe.offsetAnswered(command, acknowledged());
    sendToCurrent(Comander.READ_PARAM);
}

void RequestMachine::onProbeLengthReply()
{
    probe.ReadSounLen();
    // On firmware 5 and later the chain goes on to GET_EXT_PARAM, and onExtParamReply starts the
    // estimate's reading there.
    if (ParamKT.Version_H >= 5)
        TimerGETEXTPARAM.start();
    else if (ProbeDetectActive)
        TimerReadDateLenthZond.start();  // the estimate's reading: this chain reads nothing more
}

// onVariantAck returns true when a variant queued meanwhile went out. The broadcast READ_PARAM
// then waits for that write's own acknowledgement.
void RequestMachine::onProbeLengthAck()
{
    // A variant chosen meanwhile goes out first: the parameters are read once it is answered.
    if (!probe.onVariantAck(acknowledged()))
        link.WriteComand(sensor::kBroadcastAddress, Comander.READ_PARAM);
}

void RequestMachine::onProbeParamAck() { writeResult(acknowledged()); }

void RequestMachine::onSupplyReply() { measurement.ReadDC(); }

void RequestMachine::onCalDataReply()
{
    // pointBRead runs only while the estimate is active and READCALDATA accepts the reply.
    if (checks.READCALDATA() && ProbeDetectActive)
        probe.pointBRead();
}

void RequestMachine::onCalDataAck() { calibration.onCalDataAck(acknowledged()); }

void RequestMachine::onEmptyDataAck() { checks.onEmptyDataAck(); }

void RequestMachine::onTempOffsetAck() { checks.onTempOffsetAck(); }

// Each acknowledgement of the address chain checks status 0 first. A refusal ends the chain with
// "Ошибка записи." and nothing more is sent.
void RequestMachine::onAddressAck()
{
    if (!acknowledged())
        return refuseWrite();
    if (ParamKT.Version_H >= 5)
        TimerSetRepMode.start();
    else
        TimerSetPeriod.start();
}

void RequestMachine::onRepModeAck()
{
    if (!acknowledged())
        return refuseWrite();
    extended.storeRepModeSwitches();
    const int position = views_.pages.pagePosition();
    // A scale page is position 3, or position 2 on models with IntModel above 2. For example,
    // IntModel 3 at position 2 counts, while IntModel 2 at position 2 does not. Position 1 goes on
    // with the averaging write, which leads to SET_PERIOD. On other positions no timer starts.
    const bool scalePage = position == 3 || (position == 2 && ParamKT.IntModel > 2);
    if (extended.scaleModeOn() && scalePage)
        TimerSETFSMOffset.start();
    else if (position == 1)
        TimerSETAVRGTimer.start();
}

void RequestMachine::onAveragingAck()
{
    if (!acknowledged())
        return refuseWrite();
    TimerSetPeriod.start();
}

void RequestMachine::onPeriodAck()
{
    if (!acknowledged())
        return refuseWrite();
    // The period write answered, so the chain's no-reply guard is stopped. Without that,
    // TimerErrorWrite would run TimerResetTimer and restart the search.
    TimerErrorWrite.stop();
    if (firmware83())
        TimerSET_REP_MODE_3.start();
    else
        TimerNewAddres.start();
}

void RequestMachine::onRepMode3Ack()
{
    if (!acknowledged())
        return refuseWrite();
    // Firmware 8.3 goes on from report mode 3 to the inclinometer address, and only then to the
    // new address.
    TimerSET_INCL_LAN_ADR.start();
}

void RequestMachine::onInclAddressAck()
{
    if (!acknowledged())
        return refuseWrite();
    TimerNewAddres.start();
}

void RequestMachine::onAutoModeAck() { writeResult(acknowledged()); }

void RequestMachine::onFsmOffsetAck()
{
    if (!acknowledged())
        return refuseWrite();
    // A manual reference goes on to SET_FSM_SCALE, and an automatic one to SET_FSM_CALC_PARAM.
    // With neither, no timer starts.
    if (views_.fsm.manualReference())
        TimerSETFSMScale.start();
    else if (views_.fsm.autoReference())
        TimerWriteSetFSMCalcParam.start();
}

// Shared by SET_FSM_SCALE, SET_FSM_CALC_PARAM and SET_AZIMUTH. On firmware 8 an acknowledged write
// ends its chain with the success message.
void RequestMachine::onFirmware8WriteAck()
{
    if (!acknowledged())
        return refuseWrite();
    if (firmware8())
        writeResult(true);
}

void RequestMachine::onExtParamReply()
{
    extended.ReadExtParam();
    // The poll restarts only when it is not already running, no estimate holds it and the general
    // page, which stops the poll, is not shown.
    if (!ProbeDetectActive && !TimerReadData.enabled() && views_.pages.shownPage() != Page::TabSheet1)
        TimerReadData.start();
    extended.fillScaleEdits();
    // The probe-length estimate takes its reading here; the rest of the chain would go out at the
    // same moment and the reading would be lost on the line.
    if (ProbeDetectActive)
        TimerReadDateLenthZond.start();
    else
        TimerReadFSM_CALC_PARAM.start();
}

void RequestMachine::onAxisReply()
{
    extended.ReadAxisK();
    // Which read follows the axis coefficients depends on the shown page. Firmware 8.3 on
    // TabSheet3 or TabSheet1 reads report mode 3 (then the inclinometer address), TabSheet2 reads
    // the calibration data, and TabSheet5 reads the azimuth.
    const Page page = views_.pages.shownPage();
    if (firmware83() && (page == Page::TabSheet3 || page == Page::TabSheet1))
        TimerGET_REP_MODE_3.start();
    else if (page == Page::TabSheet2)
        TimerReadCalData.start();
    else if (page == Page::TabSheet5)
        TimerReadAzimuth.start();
}

void RequestMachine::onFsmCalcReply()
{
    extended.ReadFSMCalcParam();
    // The calculation parameters lead on to the axis coefficients, whose reply picks the page's
    // next read.
    TimerReadAxsK.start();
}

void RequestMachine::onAzimuthReply() { extended.ReadAzimuth(); }

void RequestMachine::onInclinometerReply() { extended.ReadInclinometerData(); }

void RequestMachine::onRepMode3Reply()
{
    extended.ReadREPMODE3();
    TimerGET_INCL_LAN_ADR.start();
}

void RequestMachine::onInclAddressReply() { extended.ReadINCLLANADR(); }

}  // namespace brindor
