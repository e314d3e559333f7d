/*
 * Routes each sensor reply, identified by its command code, to the next step of the request
 * machine. That step is one of three things: decoding the reply into the view, sending a follow-up
 * command to the current sensor, or starting one of the machine's timers. Because most branches
 * start a timer rather than sending at once, a calibration runs as a chain of replies and timers.
 * Which way a reply leads depends on shared state: ParamKT's model and firmware version,
 * AvtoCalibration, ProbeDetectActive, the shown page and the view's scale settings. A code that no
 * branch lists is ignored.
 */
#include "request_machine.h"

#include "comander.h"
#include "ui_texts.h"

#include "src/link/sensor_frame.h"

namespace brindor {

namespace {

const char* const kSerialWriteFailed =
    "Команда записи серийного номера прошла с ошибкой\nВозможно серийный номер уже записан";
const char* const kWrongPassword = "Пароль введен неверно";

}  // namespace

void RequestMachine::dispatchReply(uint8_t command)
{
    const auto& c = Comander;
    if (command == c.SET_ID) {
        sendToCurrent(c.READ_SN);
    } else if (command == c.CONFIG_READ) {
        view_.decodeReply(command);
        // A configuration reply ends the start phase: the start timer stops and data polling
        // begins.
        TimerStart.stop();
        TimerReadData.start();
    } else if (command == c.DATA_READ || command == c.READ_SN || command == c.READ_VCC ||
               command == c.GET_AZIMUTH || command == c.GET_INCLINOMETER_DATA || command == c.GET_INCL_LAN_ADR) {
        view_.decodeReply(command);
    } else if (command == c.READ_PARAM) {
        onParamReply();
    } else if (command == c.SET_SN || command == c.RESET_SN) {
        // A failed serial write or reset stops searching and polling, tells the user which of the
        // two failed, and restarts the start timer. After a reset, the serial number is read back
        // whether the reset succeeded or not.
        if (ackStatus() != sensor::kStatusDone) {
            stopSearchAndPoll();
            view_.showMessage(QString::fromUtf8(command == c.SET_SN ? kSerialWriteFailed : kWrongPassword));
            TimerStart.start();
        }
        if (command == c.RESET_SN)
            sendToCurrent(c.READ_SN);
    } else if (command == c.SET_CAPDAC_A || command == c.SET_CAPOFF) {
        sendToCurrent(c.READ_PARAM);
    } else if (command == c.READ_SOND_LEN) {
        view_.decodeReply(command);
        if (ParamKT.Version_H >= 5)
            TimerGETEXTPARAM.start();
    } else if (command == c.SET_SOND_LEN) {
        // This request goes to the broadcast address, not to the current sensor.
        link.WriteComand(sensor::kBroadcastAddress, c.READ_PARAM);
    } else if (command == c.SET_SOND_PAR || command == c.SET_AUTO_MODE) {
        writeResult();
    } else if (command == c.READ_CAL_DATA) {
        view_.decodeReply(command);
        // For every firmware version except 8, the reply's byte at offset 4 is sent straight back
        // as the SET_CAPDAC_A value, and the ZL timer starts. Version 8 stops after decoding.
        if (ParamKT.Version_H != 8) {
            const uint8_t refCapDacZL[] = {static_cast<uint8_t>(link.replyValue(4))};
            sendToCurrent(c.SET_CAPDAC_A, refCapDacZL);
            TimerContZL.start();
        }
    } else if (command == c.SET_EMPTY_DATA) {
        sendToCurrent(c.READ_CAL_DATA);
    } else if (command == c.SET_PERIOD) {
        onPeriodAck();
    } else if (command == c.SET_ADDR) {
        onAddressAck();
    } else if (command == c.GET_EXT_PARAM) {
        onExtParamReply();
    } else if (command == c.SET_REP_MODE) {
        onRepModeAck();
    } else if (command == c.SET_FSM_OFFSET) {
        if (view_.fsmReferenceManual())
            TimerSETFSMScale.start();
        else if (view_.fsmReferenceAuto())
            TimerWriteSetFSMCalcParam.start();
    } else if (command == c.SET_FSM_SCALE || command == c.SET_FSM_CALC_PARAM || command == c.SET_AZIMUTH) {
        // These writes complete the result only for firmware version 8. For any other version the
        // chain ends here.
        if (ParamKT.Version_H == 8)
            writeResult();
    } else if (command == c.SET_AVRG_TIME) {
        TimerSetPeriod.start();
    } else if (command == c.GET_AXIS_K) {
        onAxisReply();
    } else if (command == c.GET_FSM_CALC_PARAM) {
        view_.decodeReply(command);
        TimerReadAxsK.start();
    } else if (command == c.GET_REP_MODE_3) {
        view_.decodeReply(command);
        TimerGET_INCL_LAN_ADR.start();
    } else if (command == c.SET_REP_MODE_3) {
        TimerSET_INCL_LAN_ADR.start();
    } else if (command == c.SET_INCL_LAN_ADR) {
        TimerNewAddres.start();
    }
}

void RequestMachine::onParamReply()
{
    view_.decodeReply(Comander.READ_PARAM);
    // The sensor's address comes from byte 18 of the parameter reply.
    SensorAddress = static_cast<uint8_t>(link.replyValue(18));
    if (!AvtoCalibration) {
        // The model must match one of these two names exactly. Any other model falls through to
        // the version test.
        if (ParamKT.Model == QLatin1String("KT4-0800") || ParamKT.Model == QLatin1String("KT2-0800"))
            sendToCurrent(Comander.READ_SOND_LEN);
        else if (ParamKT.Version_H >= 5)
            TimerGETEXTPARAM.start();
    }
    TimerStart.stop();
    // Polling stops on TabSheet1. On any other page it restarts, unless probe detection is
    // running.
    if (view_.shownPage() == Page::TabSheet1)
        TimerReadData.stop();
    else if (!ProbeDetectActive)
        TimerReadData.start();
}

void RequestMachine::onAddressAck()
{
    if (ParamKT.Version_H >= 5)
        TimerSetRepMode.start();
    else
        TimerSetPeriod.start();
}

void RequestMachine::onRepModeAck()
{
    // A reply with any status other than done ends the chain: nothing is decoded and no timer
    // starts.
    if (ackStatus() != sensor::kStatusDone)
        return;
    view_.decodeReply(Comander.SET_REP_MODE);
    const int position = view_.pagePosition();
    // Position 3 is always a scale page. Position 2 is one only when IntModel exceeds 2: with
    // IntModel 3 at position 2 the FSM offset is written, while with IntModel 2 nothing follows
    // there.
    const bool scalePage = position == 3 || (position == 2 && ParamKT.IntModel > 2);
    if (view_.scaleModeOn() && scalePage)
        TimerSETFSMOffset.start();
    else if (position == 1)
        TimerSETAVRGTimer.start();
}

void RequestMachine::onPeriodAck()
{
    TimerErrorWrite.stop();
    // firmware83 decides whether the report mode 3 step comes before the new address.
    if (firmware83())
        TimerSET_REP_MODE_3.start();
    else
        TimerNewAddres.start();
}

void RequestMachine::onExtParamReply()
{
    view_.decodeReply(Comander.GET_EXT_PARAM);
    if (ProbeDetectActive)
        TimerReadDateLenthZond.start();
    else if (!TimerReadData.enabled() && view_.shownPage() != Page::TabSheet1)
        TimerReadData.start();
    // Joins two reply bytes into a little-endian 16-bit word: bytes 0x34 at low and 0x12 at low +
    // 1 give 0x1234.
    const auto word = [this](size_t low) {
        return static_cast<uint16_t>(link.replyValue(low) | (link.replyValue(low + 1) << 8));
    };
    // The two words at offsets 6 and 8, with the view's width12 setting, give the scale edit
    // values.
    view_.fillScaleEdits(scaleEditsFor(word(6), word(8), view_.width12()));
    TimerReadFSM_CALC_PARAM.start();
}

void RequestMachine::onAxisReply()
{
    view_.decodeReply(Comander.GET_AXIS_K);
    const Page page = view_.shownPage();
    // With firmware83, pages 3 and 1 go on to report mode 3. Otherwise page 2 reads calibration
    // data and page 5 reads the azimuth; any other page stops here.
    if (firmware83() && (page == Page::TabSheet3 || page == Page::TabSheet1))
        TimerGET_REP_MODE_3.start();
    else if (page == Page::TabSheet2)
        TimerReadCalData.start();
    else if (page == Page::TabSheet5)
        TimerReadAzimuth.start();
}

}  // namespace brindor
