/*
 * Decodes the parameter and identification replies into ParamKT and ParametrSDA, configures the
 * pages for the identified firmware and model, and sends the general page's writes. Connect takes
 * the address, period and mode byte. ReadSN sets the firmware that firmware() and every
 * control-state table rely on. identityChanged and forgetSensor track whether a parameter reply
 * comes from the same sensor as before.
 */
#include "src/brindor/core/general_parameters.h"

#include "src/brindor/core/request_machine.h"
#include "src/brindor/link/comander.h"

#include <QStringList>

namespace brindor {

GeneralParameters::GeneralParameters(RequestMachine& machine, const MachineViews& views)
    : machine_(machine), views_(views)
{
}

// Built from ParamKT, so it reflects the last firmware ReadSN decoded.
Firmware GeneralParameters::firmware() const { return {machine_.ParamKT.Version_H, machine_.ParamKT.Version_L}; }

void GeneralParameters::Connect()
{
    const ReplyFields reply = machine_.link.fields();
    // Fields 18, 20 and 21 hold the address, period and mode byte; the address fills both the
    // current and the new-address edits.
    const int address = reply.at(18);
    views_.general.setCurrentAddress(address);
    views_.general.setNewAddress(address);
    machine_.ParamKT.NETADDR = address;

    const uint8_t mode = reply.at(21);
    // When no mode data came, the stored settings and DigitData keep their previous values.
    if (mode != kNoModeData) {
        const ModeSettings s = decodeModeByte(mode);
        views_.general.showModeSettings(s);
        // Width index 1 means 12-bit output, any other index 10-bit; codeRange later reads this
        // text.
        machine_.ParamKT.DigitData = s.widthIndex == 1 ? QStringLiteral("12") : QStringLiteral("10");
        // Firmware 8.3 too: the index must follow the sensor, or a changed width reads back wrong.
        machine_.ParametrSDA.RadioGrupIndex = s.widthIndex;
        machine_.ParamKT.Centre = s.averaging ? 1 : 0;
        machine_.ParamKT.FormatDate = s.textFormat ? 1 : 0;
        machine_.ParamKT.SetPeriodDate = s.periodic ? 1 : 0;
    }
    // The period is zero-based on the wire and one-based in the spin; periodData subtracts the 1
    // again.
    views_.general.showPeriodPosition(reply.at(20) + 1);
}

void GeneralParameters::ReadCAPSET()
{
    const ReplyFields reply = machine_.link.fields();
    views_.calibration.showOffsets(reply.at(12), reply.u16(14));
}

void GeneralParameters::ReadSN()
{
    const Identity id = decodeIdentity(machine_.link.fields());
    TParamKT& kt = machine_.ParamKT;
    TParametrSDA& sda = machine_.ParametrSDA;
    views_.general.showIdentity(id.date, id.serial);
    sda.SN_DA = id.serial;
    sda.Date_Year_Manufact = id.date.year();
    sda.Date_month_Manufact = id.date.month();
    sda.Date_Day_Manufact = id.date.day();

    kt.Version = firmwareText(id.firmware);
    views_.general.showVersion(kt.Version);
    // With the firmware byte missing or 0xFF, Version becomes "Error" and Version_H/L keep their
    // earlier values, which the tables below then use.
    if (id.firmware) {
        kt.Version_H = sda.Version_DA_Up = id.firmware->major;
        kt.Version_L = sda.Version_DA_Down = id.firmware->minor;
    }
    views_.pages.applyControlStates(configurationForVersion(firmware()));

    kt.Model = modelName(id.modelCode);
    kt.IntModel = id.modelCode;
    views_.general.showModel(kt.Model);

    // Unknown generations keep the current page order.
    if (const auto order = pageOrder(kt.Version_H, kt.IntModel))
        views_.pages.applyPageOrder(*order);

    views_.general.setWideOutput(wideOutput(firmware()));
    views_.pages.applyControlStates(outputWidthStates(firmware()));
    views_.general.showWidthItem(sda.RadioGrupIndex);

    const ModelSetup setup = modelSetup(kt.IntModel, firmware());
    machine_.link.ProbeSetupLocked = setup.probeSetupLocked;
    views_.pages.applyControlStates(setup.states);
    views_.pages.setFormHeight(kIdentifiedFormHeight);

    // A new firmware or model hides every sensor page; the texts are then stored for the next
    // comparison.
    if (kt.Version != previousFirmwareText_ || kt.Model != previousModelText_) {
        for (const Page page : sensorPages())
            views_.pages.setPageVisible(page, false);
        // The open protocol is the previous sensor's; the first sensor after start keeps one
        // opened before it, such as the one named on the command line.
        if (!previousModelText_.isEmpty())
            views_.pages.closeProtocol();
    }
    previousFirmwareText_ = kt.Version;
    previousModelText_ = kt.Model;
}

void GeneralParameters::bbPeriodClick()
{
    machine_.TimerNewAddres.stop();
    // The mode byte is encoded for the current firmware, which keeps averaging on for old
    // generation 1 and 4 firmware.
    const uint8_t mode[] = {encodeModeByte(views_.general.modeSettings(), firmware())};
    machine_.sendToCurrent(Comander.SET_AUTO_MODE, mode);
}

void GeneralParameters::bbReadSNClick() { machine_.sendToCurrent(Comander.READ_SN); }

void GeneralParameters::bbWriteSNClick()
{
    const SerialWrite w = serialWriteData(views_.general.manufactureDate(), views_.general.serialText());
    if (!w.error.isEmpty()) {
        views_.link.showMessage(w.error);
        return;
    }
    machine_.sendToCurrent(Comander.SET_SN, w.data);
}

void GeneralParameters::bbOutputClick()
{
    QString typed;
    // A cancelled dialog sends nothing.
    if (!views_.general.askPassword(typed))
        return;
    const PasswordData p = passwordData(typed);
    if (!p.error.isEmpty()) {
        views_.link.showMessage(p.error);
        return;
    }
    machine_.sendToCurrent(Comander.RESET_SN, p.data);
}

void GeneralParameters::bbResetRefClick()
{
    // The factory values go to the views first, so the write chain that bbNewAdresClick starts
    // sends them.
    machine_.TimerReset.start();
    ModeSettings factory;
    factory.averaging = true;
    factory.textFormat = false;
    factory.periodic = false;
    factory.speedIndex = kFactorySpeedIndex;
    factory.widthIndex = 1;  // 12 bit
    views_.general.showModeSettings(factory);
    views_.general.setNewAddress(1);
    views_.general.showAveragingTime(8);
    machine_.bbNewAdresClick();
}

std::vector<uint8_t> GeneralParameters::periodData() const
{
    return {static_cast<uint8_t>(views_.general.periodPosition() - 1)};
}

bool GeneralParameters::identityChanged()
{
    const ReplyFields reply = machine_.link.fields();
    // Date, serial, model and firmware: a sensor swapped at the same address differs in them.
    std::vector<uint8_t> key;
    // Reply bytes 4 to 11, eight in all, form the key. The first call compares against an empty
    // optional and so reports a change, as does the first call after forgetSensor.
    for (size_t i = 4; i <= 11; ++i)
        key.push_back(reply.at(i));
    const bool changed = key != identityKey_;
    identityKey_ = key;
    return changed;
}

void GeneralParameters::forgetSensor() { identityKey_.reset(); }

}  // namespace brindor
