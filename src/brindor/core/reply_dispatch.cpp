#include "request_machine.h"

#include "comander.h"

#include "src/link/sensor_frame.h"

namespace brindor {

namespace {

const char* const kSerialWriteFailed =
    "Команда записи серийного номера прошла с ошибкой\nВозможно серийный номер уже записан";
const char* const kWrongPassword = "Пароль введен неверно";

}  // namespace

// What a good reply runs, by its command byte; a command without a row runs nothing.
const RequestMachine::DispatchRow RequestMachine::kDispatch[] = {
    {Comander.SET_ID, &RequestMachine::onSerialIdSet},
    {Comander.CONFIG_READ, &RequestMachine::onConfigRead},
    {Comander.DATA_READ, &RequestMachine::decodeOnly},
    {Comander.READ_PARAM, &RequestMachine::onParamReply},
    {Comander.READ_SN, &RequestMachine::decodeOnly},
    {Comander.SET_SN, &RequestMachine::onSerialWriteAck},
    {Comander.SET_CAPDAC_A, &RequestMachine::onOffsetAck},
    {Comander.SET_CAPOFF, &RequestMachine::onOffsetAck},
    {Comander.READ_SOND_LEN, &RequestMachine::onProbeLengthReply},
    {Comander.SET_SOND_LEN, &RequestMachine::onProbeLengthAck},
    {Comander.SET_SOND_PAR, &RequestMachine::onWriteResult},
    {Comander.READ_VCC, &RequestMachine::decodeOnly},
    {Comander.READ_CAL_DATA, &RequestMachine::onCalDataReply},
    {Comander.SET_EMPTY_DATA, &RequestMachine::onEmptyDataAck},
    {Comander.SET_PERIOD, &RequestMachine::onPeriodAck},
    {Comander.SET_AUTO_MODE, &RequestMachine::onWriteResult},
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
    {Comander.GET_AZIMUTH, &RequestMachine::decodeOnly},
    {Comander.SET_AZIMUTH, &RequestMachine::onFirmware8WriteAck},
    {Comander.GET_INCLINOMETER_DATA, &RequestMachine::decodeOnly},
    {Comander.GET_REP_MODE_3, &RequestMachine::onRepMode3Reply},
    {Comander.SET_REP_MODE_3, &RequestMachine::onRepMode3Ack},
    {Comander.GET_INCL_LAN_ADR, &RequestMachine::decodeOnly},
    {Comander.SET_INCL_LAN_ADR, &RequestMachine::onInclAddressAck},
};

void RequestMachine::dispatchReply(uint8_t command)
{
    for (const DispatchRow& row : kDispatch)
        if (row.command == command) {
            (this->*row.handler)(command);
            return;
        }
}

void RequestMachine::decodeOnly(uint8_t command) { views_.hooks.decodeReply(command); }

void RequestMachine::onSerialIdSet(uint8_t) { sendToCurrent(Comander.READ_SN); }

void RequestMachine::onConfigRead(uint8_t command)
{
    views_.hooks.decodeReply(command);
    TimerStart.stop();
    TimerReadData.start();
}

void RequestMachine::onParamReply(uint8_t command)
{
    views_.hooks.decodeReply(command);
    SensorAddress = static_cast<uint8_t>(link.replyValue(18));
    if (!AvtoCalibration) {
        if (ParamKT.Model == QLatin1String("KT4-0800") || ParamKT.Model == QLatin1String("KT2-0800"))
            sendToCurrent(Comander.READ_SOND_LEN);
        else if (ParamKT.Version_H >= 5)
            TimerGETEXTPARAM.start();
    }
    TimerStart.stop();
    if (views_.pages.shownPage() == Page::TabSheet1)
        TimerReadData.stop();
    else if (!ProbeDetectActive)
        TimerReadData.start();
}

void RequestMachine::showRefusal(const QString& text)
{
    stopSearchAndPoll();
    views_.link.showMessage(text);
    TimerStart.start();
}

void RequestMachine::onSerialWriteAck(uint8_t)
{
    if (ackStatus() != sensor::kStatusDone)
        showRefusal(QString::fromUtf8(kSerialWriteFailed));
}

void RequestMachine::onIdentityResetAck(uint8_t)
{
    if (ackStatus() != sensor::kStatusDone)
        showRefusal(QString::fromUtf8(kWrongPassword));
    sendToCurrent(Comander.READ_SN);
}

void RequestMachine::onOffsetAck(uint8_t) { sendToCurrent(Comander.READ_PARAM); }

void RequestMachine::onProbeLengthReply(uint8_t command)
{
    views_.hooks.decodeReply(command);
    if (ParamKT.Version_H >= 5)
        TimerGETEXTPARAM.start();
}

void RequestMachine::onProbeLengthAck(uint8_t) { link.WriteComand(sensor::kBroadcastAddress, Comander.READ_PARAM); }

void RequestMachine::onWriteResult(uint8_t) { writeResult(); }

void RequestMachine::onCalDataReply(uint8_t command)
{
    views_.hooks.decodeReply(command);
    if (ParamKT.Version_H != 8) {
        const uint8_t refCapDacZL[] = {static_cast<uint8_t>(link.replyValue(4))};
        sendToCurrent(Comander.SET_CAPDAC_A, refCapDacZL);
        TimerContZL.start();
    }
}

void RequestMachine::onEmptyDataAck(uint8_t) { sendToCurrent(Comander.READ_CAL_DATA); }

void RequestMachine::onAddressAck(uint8_t)
{
    if (ParamKT.Version_H >= 5)
        TimerSetRepMode.start();
    else
        TimerSetPeriod.start();
}

void RequestMachine::onRepModeAck(uint8_t command)
{
    if (ackStatus() != sensor::kStatusDone)
        return;
    views_.hooks.decodeReply(command);
    const int position = views_.pages.pagePosition();
    const bool scalePage = position == 3 || (position == 2 && ParamKT.IntModel > 2);
    if (views_.hooks.scaleModeOn() && scalePage)
        TimerSETFSMOffset.start();
    else if (position == 1)
        TimerSETAVRGTimer.start();
}

void RequestMachine::onPeriodAck(uint8_t)
{
    TimerErrorWrite.stop();
    if (firmware83())
        TimerSET_REP_MODE_3.start();
    else
        TimerNewAddres.start();
}

void RequestMachine::onExtParamReply(uint8_t command)
{
    views_.hooks.decodeReply(command);
    if (ProbeDetectActive)
        TimerReadDateLenthZond.start();
    else if (!TimerReadData.enabled() && views_.pages.shownPage() != Page::TabSheet1)
        TimerReadData.start();
    const auto word = [this](size_t low) {
        return static_cast<uint16_t>(link.replyValue(low) | (link.replyValue(low + 1) << 8));
    };
    views_.hooks.fillScaleEdits(scaleEditsFor(word(6), word(8), views_.hooks.width12()));
    TimerReadFSM_CALC_PARAM.start();
}

void RequestMachine::onFsmOffsetAck(uint8_t)
{
    if (views_.hooks.fsmReferenceManual())
        TimerSETFSMScale.start();
    else if (views_.hooks.fsmReferenceAuto())
        TimerWriteSetFSMCalcParam.start();
}

void RequestMachine::onFirmware8WriteAck(uint8_t)
{
    if (ParamKT.Version_H == 8)
        writeResult();
}

void RequestMachine::onAveragingAck(uint8_t) { TimerSetPeriod.start(); }

void RequestMachine::onAxisReply(uint8_t command)
{
    views_.hooks.decodeReply(command);
    const Page page = views_.pages.shownPage();
    if (firmware83() && (page == Page::TabSheet3 || page == Page::TabSheet1))
        TimerGET_REP_MODE_3.start();
    else if (page == Page::TabSheet2)
        TimerReadCalData.start();
    else if (page == Page::TabSheet5)
        TimerReadAzimuth.start();
}

void RequestMachine::onFsmCalcReply(uint8_t command)
{
    views_.hooks.decodeReply(command);
    TimerReadAxsK.start();
}

void RequestMachine::onRepMode3Reply(uint8_t command)
{
    views_.hooks.decodeReply(command);
    TimerGET_INCL_LAN_ADR.start();
}

void RequestMachine::onRepMode3Ack(uint8_t) { TimerSET_INCL_LAN_ADR.start(); }

void RequestMachine::onInclAddressAck(uint8_t) { TimerNewAddres.start(); }

}  // namespace brindor
