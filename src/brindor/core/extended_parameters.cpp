/*
 * Turns the extended sensors' replies into RequestMachine state and page views, builds the data of
 * their writes, and handles the scale, full-scale and coordination page controls. Each Read*
 * decoder takes the current reply from machine_.link, stores it in ParametrSDA, FsmCalcParams,
 * ParamKT or InclinometerValues, refreshes the views and, for most replies, sets a flag in
 * machine_.reads. The *Data builders return nothing until their flag is set, so a value is written
 * only after it was read from this sensor. The click handlers pause polling with stopPollFor, send
 * or schedule a command, and restart TimerReadData so the next poll reads the result back.
 */
#include "src/brindor/core/extended_parameters.h"

#include "src/brindor/core/request_machine.h"
#include "src/brindor/link/comander.h"
#include "src/brindor/texts/number_format.h"
#include "src/brindor/texts/ui_text_ids.h"
#include "src/brindor/texts/ui_texts.h"

#include <cmath>

namespace brindor {

namespace {

// Shown by sbModeFSMClick when the scale end is not above its start; SpeedButton1Click shows the
// localized ScaleOrder text instead.
const char* const kScaleOrderRefused = "Значение конца шкалы должно быть больше значения начала шкалы";

// Poll pauses passed to stopPollFor: the longer one before writes, the shorter one before the
// GET_EXT_PARAM reread of BitBtn18Click.
constexpr int kWritePollMs = 2500;
constexpr int kReadPollMs = 2000;
// The scale-page switches write flags2 at once only on this page position.
constexpr int kScalePagePosition = 2;

}  // namespace

// Keeps a reference to the machine and its own copy of the views, since views_ is held by value.
ExtendedParameters::ExtendedParameters(RequestMachine& machine, const MachineViews& views)
    : machine_(machine), views_(views)
{
}

// The code range follows the output width in DigitData, which ReadREPMODE3 and
// GeneralParameters::Connect set, so every bound conversion uses the width last read from the
// sensor.
int ExtendedParameters::codeRange() const { return brindor::codeRange(machine_.ParamKT.DigitData); }

// Reply field 5 is the flags2 byte, whose autoreference, hub and port-assignment bits are shown
// here, while readExtParam fills the other SDA fields. Setting reads.extParam last unlocks
// averagingData, fsmOffsetData, fsmScaleData and every flags2 write through flags2Data.
void ExtendedParameters::ReadExtParam()
{
    const ReplyFields reply = machine_.link.fields();
    TParametrSDA& sda = machine_.ParametrSDA;
    readExtParam(reply, sda);
    const Flags2Controls controls = flags2Controls(reply.at(5));
    // AutoRef lives in FsmCalcParams, so ReadFSMCalcParam must carry it over when it replaces that
    // struct.
    machine_.FsmCalcParams.AutoRef = controls.autoReference;
    views_.general.showAveragingTime(sda.AvrgTime);
    views_.general.showExtendedSwitches(sda.ModeFreqOut, sda.CurMode, sda.ModeSeting, controls.portAssignment);
    views_.fsm.showModeFsm(sda.ModeFSM);
    views_.calibration.showSbModeFSM(sda.ModeFSM);
    views_.scale.showSpeedButton1(sda.ModeFSM);
    views_.fsm.showHub(controls.hub);
    views_.fsm.showAutoReference(controls.autoReference);
    machine_.reads.extParam = true;
}

// Both bounds are converted with the same code range, and the FSM page gets the raw offset and
// scale values.
void ExtendedParameters::fillScaleEdits()
{
    const TParametrSDA& sda = machine_.ParametrSDA;
    views_.scale.showBound(ScaleEnd::Start, brindor::boundFromValue(sda.FSMOffset, codeRange()));
    views_.scale.showBound(ScaleEnd::End, brindor::boundFromValue(sda.FSMScale, codeRange()));
    views_.fsm.showFsmBounds(sda.FSMOffset, sda.FSMScale);
}

void ExtendedParameters::ReadFSMCalcParam()
{
    // The whole struct is replaced, and AutoRef is passed in because it comes from the flags2 byte
    // of ReadExtParam rather than from this reply.
    machine_.FsmCalcParams = readFsmCalcParam(machine_.link.fields(), machine_.FsmCalcParams.AutoRef);
    views_.fsm.showFsmCalc(machine_.FsmCalcParams);
    machine_.reads.fsmCalc = true;
}

// Only stores the axis factors in InclinometerValues; no view is updated.
void ExtendedParameters::ReadAxisK() { readAxisK(machine_.link.fields(), machine_.InclinometerValues); }

void ExtendedParameters::ReadAzimuth()
{
    readAzimuth(machine_.link.fields(), machine_.InclinometerValues);
    views_.coordination.showAzimuth(machine_.InclinometerValues.Azimuth);
}

void ExtendedParameters::ReadInclinometerData()
{
    TInclinometerValues& v = machine_.InclinometerValues;
    readInclinometerData(machine_.link.fields(), v);
    // The raw angles are divided by 256 before formatting, so a raw 640 shows as 2.5.
    views_.coordination.showAngles(formatNumber(v.InclX / 256.0, 2, 5), formatNumber(v.InclY / 256.0, 2, 5));
}

void ExtendedParameters::ReadREPMODE3()
{
    TParametrSDA& sda = machine_.ParametrSDA;
    // Field 4 is kept raw in RepMode3 so repMode3Data can build its write from the stored byte and
    // the two page settings.
    sda.RepMode3 = machine_.link.fields().at(4);
    const RepMode3Reading r = readRepMode3(sda.RepMode3, sda.RadioGrupIndex);
    views_.general.showWidthItem(r.widthItem);
    // DigitData set here changes codeRange for every later bound conversion.
    machine_.ParamKT.DigitData = r.digitData;
    sda.RadioGrupIndex2 = r.widthItem;
    views_.general.showInclinometerOutput(r.inclinometerOutput);
    machine_.reads.repMode3 = true;
}

void ExtendedParameters::ReadINCLLANADR()
{
    // The address is only shown; the value written back comes from the view, and the flag set next
    // gates inclinometerAddressData.
    views_.general.showInclinometerAddress(machine_.link.fields().at(4));
    machine_.reads.inclAddress = true;
}

// Run once SET_REP_MODE is acknowledged, so the stored switches match what was written;
// WriteFullTanck and scalePageFlags2Write send these stored values rather than the views'.
void ExtendedParameters::storeRepModeSwitches()
{
    TParametrSDA& sda = machine_.ParametrSDA;
    sda.ModeFreqOut = views_.general.freqOutput();
    sda.ModeSeting = views_.general.networkMode();
    sda.CurMode = views_.general.errorMode();
}

bool ExtendedParameters::scaleModeOn() const
{
    // On firmware 8 the TabSheet6 switch is the source; other firmware use the flag last read or
    // set by the full-scale switches.
    return machine_.firmware8() ? views_.fsm.modeFsm() : machine_.ParametrSDA.ModeFSM;
}

// The one gate for every flags2 write: nothing until ReadExtParam has run, because the bits not
// taken from the views would otherwise come from values never read.
std::optional<std::vector<uint8_t>> ExtendedParameters::flags2Data(const Flags2& bits) const
{
    if (!machine_.reads.extParam)
        return std::nullopt;
    return std::vector<uint8_t> {encodeFlags2(bits)};
}

// Takes the frequency, error and network switches from the general page, so pending edits go out,
// but the full-scale and scale flags from the stored SDA values.
std::optional<std::vector<uint8_t>> ExtendedParameters::repModeData() const
{
    const TParametrSDA& sda = machine_.ParametrSDA;
    Flags2 f;
    f.freqOut = views_.general.freqOutput();
    f.fsm = sda.ModeFSM;
    f.errMode = views_.general.errorMode();
    f.hub = views_.fsm.hub();
    // A negative port index, as from a view with no selection, is sent as 0.
    f.portAssignment = std::max(views_.general.portAssignment(), 0);
    f.scaleFlag = sda.MashtabAXLS;
    f.autoReference = machine_.FsmCalcParams.AutoRef;
    f.networkMode = views_.general.networkMode();
    return flags2Data(f);
}

std::optional<std::vector<uint8_t>> ExtendedParameters::averagingData() const
{
    if (!machine_.reads.extParam)
        return std::nullopt;
    // The cast keeps only the low byte of the averaging time.
    return std::vector<uint8_t> {static_cast<uint8_t>(views_.general.averagingTime())};
}

std::optional<std::vector<uint8_t>> ExtendedParameters::fsmOffsetData() const
{
    if (!machine_.reads.extParam)
        return std::nullopt;
    // Firmware 8 takes the offset from TabSheet6, other firmware the scale page's start edit;
    // scaleBoundData gives nothing for a value out of range.
    return scaleBoundData(machine_.firmware8() ? views_.fsm.fsmOffset() : views_.scale.boundValue(ScaleEnd::Start));
}

std::optional<std::vector<uint8_t>> ExtendedParameters::fsmScaleData() const
{
    if (!machine_.reads.extParam)
        return std::nullopt;
    // Same source choice as fsmOffsetData, with the scale end edit for other firmware.
    return scaleBoundData(machine_.firmware8() ? views_.fsm.fsmScale() : views_.scale.boundValue(ScaleEnd::End));
}

std::optional<std::vector<uint8_t>> ExtendedParameters::fsmCalcParamData() const
{
    if (!machine_.reads.fsmCalc)
        return std::nullopt;
    // The permittivity spin holds hundredths: position 250 is sent as 2.5. ZeroLen is sent back as
    // it was read.
    const float permittivity = static_cast<float>(views_.fsm.permittivityPosition() / 100.0);
    return brindor::fsmCalcParamData(views_.fsm.probeType(), permittivity, machine_.FsmCalcParams.ZeroLen);
}

std::optional<std::vector<uint8_t>> ExtendedParameters::repMode3Data() const
{
    if (!machine_.reads.repMode3)
        return std::nullopt;
    return std::vector<uint8_t> {buildRepMode3(machine_.ParametrSDA.RepMode3, views_.general.modeSettings().widthIndex,
                                               views_.general.inclinometerOutput())};
}

std::optional<std::vector<uint8_t>> ExtendedParameters::inclinometerAddressData() const
{
    if (!machine_.reads.inclAddress)
        return std::nullopt;
    // The cast keeps only the low byte of the address.
    return std::vector<uint8_t> {static_cast<uint8_t>(views_.general.inclinometerAddress())};
}

void ExtendedParameters::sbModeFSMClick()
{
    // The fixed message text is passed here, while SpeedButton1Click passes the localized one.
    fullScaleSwitch(views_.calibration.sbModeFSMDown(), QString::fromUtf8(kScaleOrderRefused));
}

void ExtendedParameters::SpeedButton1Click() { fullScaleSwitch(views_.scale.speedButton1Down(), uiText(texts::ScaleOrder)); }

// The mode is set and written only when the scale start lies strictly below its end. With equal
// bounds, such as both 0, ModeFSM stays unchanged, the refusal is shown, and both full-scale
// buttons are released together so the two pages agree.
void ExtendedParameters::fullScaleSwitch(bool down, const QString& refusal)
{
    if (views_.scale.boundValue(ScaleEnd::Start) < views_.scale.boundValue(ScaleEnd::End)) {
        machine_.ParametrSDA.ModeFSM = down;
        WriteFullTanck();
        return;
    }
    views_.link.showMessage(refusal);
    views_.calibration.showSbModeFSM(false);
    views_.scale.showSpeedButton1(false);
}

void ExtendedParameters::WriteFullTanck()
{
    // Unlike repModeData, the frequency, error and network switches come from the stored SDA
    // values, so pending general-page edits are not sent along with the full-scale mode.
    const TParametrSDA& sda = machine_.ParametrSDA;
    Flags2 f;
    f.freqOut = sda.ModeFreqOut;
    f.fsm = sda.ModeFSM;
    f.errMode = sda.CurMode;
    f.hub = views_.fsm.hub();
    f.portAssignment = std::max(views_.general.portAssignment(), 0);
    f.scaleFlag = sda.MashtabAXLS;
    f.autoReference = machine_.FsmCalcParams.AutoRef;
    f.networkMode = sda.ModeSeting;
    const auto data = flags2Data(f);
    // On refusal, the machine's refuseWrite handles it and polling is not paused.
    if (!data) {
        machine_.refuseWrite();
        return;
    }
    machine_.stopPollFor(kWritePollMs);
    machine_.sendToCurrent(Comander.SET_REP_MODE, *data);
    machine_.TimerReadData.start();
    // TimerStartReadDate starts here besides TimerReadData.
    machine_.TimerStartReadDate.start();
}

void ExtendedParameters::BitBtn13Click() { showCurrentBound(ScaleEnd::Start); }

void ExtendedParameters::BitBtn14Click() { showCurrentBound(ScaleEnd::End); }

void ExtendedParameters::showCurrentBound(ScaleEnd end)
{
    // Does nothing while no reading is at hand.
    if (!machine_.measurement.readingAtHand())
        return;
    const TParamKT& kt = machine_.ParamKT;
    // Converts the last reading's value with the current code range, then puts the reading's own
    // Val_N in as the code, so the shown code is the sensor's, not a recomputed one.
    ScaleBound b = brindor::boundFromValue(kt.Val_C, codeRange());
    b.code = kt.Val_N;
    views_.scale.showBound(end, b);
}

// Each converter takes an edit in one form and returns the bound the other edits show, all with
// the current code range.
ScaleBound ExtendedParameters::boundFromValue(int value) const { return brindor::boundFromValue(value, codeRange()); }
ScaleBound ExtendedParameters::boundFromCode(int code) const { return brindor::boundFromCode(code, codeRange()); }
ScaleBound ExtendedParameters::boundFromPercent(int percent) const
{
    return brindor::boundFromPercent(percent, codeRange());
}
ScaleBound ExtendedParameters::boundFromFrequency(int frequency) const
{
    return brindor::boundFromFrequency(frequency, codeRange());
}

// Sends nothing itself: TimerSETFSMOffset runs the write while polling pauses for the write time.
void ExtendedParameters::BitBtn17Click()
{
    machine_.stopPollFor(kWritePollMs);
    machine_.TimerSETFSMOffset.start();
    machine_.TimerReadData.start();
}

// Rereads the sensor's extended parameters, so ReadExtParam then overwrites the page's values with
// the sensor's.
void ExtendedParameters::BitBtn18Click()
{
    machine_.stopPollFor(kReadPollMs);
    machine_.sendToCurrent(Comander.GET_EXT_PARAM);
    machine_.TimerReadData.start();
}

void ExtendedParameters::rbFRMAutoRefClick() { scalePageFlags2Write(); }

void ExtendedParameters::rbFRMRefClick() { scalePageFlags2Write(); }

void ExtendedParameters::cbModeFSMClick() { scalePageFlags2Write(); }

void ExtendedParameters::cbHUBonOffClick()
{
    // The warning appears only on the page where the write goes out at once.
    if (views_.pages.pagePosition() == kScalePagePosition)
        views_.link.showMessage(uiText(texts::Attention) + QLatin1Char('\n') + uiText(texts::PowerCycleNeeded));
    scalePageFlags2Write();
}

// AutoRef is stored from the view before the page check, so it changes even where nothing is sent.
// The full-scale bit comes from TabSheet6's switch, not from ParametrSDA. Off the scale page,
// polling only pauses and resumes.
void ExtendedParameters::scalePageFlags2Write()
{
    machine_.stopPollFor(kWritePollMs);
    machine_.FsmCalcParams.AutoRef = views_.fsm.autoReference();
    const TParametrSDA& sda = machine_.ParametrSDA;
    Flags2 f;
    f.freqOut = sda.ModeFreqOut;
    f.fsm = views_.fsm.modeFsm();
    f.errMode = sda.CurMode;
    f.hub = views_.fsm.hub();
    f.portAssignment = std::max(views_.general.portAssignment(), 0);
    f.scaleFlag = sda.MashtabAXLS;
    f.autoReference = views_.fsm.autoReference();
    f.networkMode = sda.ModeSeting;
    if (views_.pages.pagePosition() == kScalePagePosition) {
        const auto data = flags2Data(f);
        if (!data) {
            machine_.refuseWrite();
            return;
        }
        machine_.sendToCurrent(Comander.SET_REP_MODE, *data);
    }
    machine_.TimerReadData.start();
}

void ExtendedParameters::Button8Click()
{
    machine_.stopPollFor(kWritePollMs);
    // The azimuth spin holds tenths: position 1234 is sent as 123.4.
    const float azimuth = static_cast<float>(views_.coordination.azimuthPosition() / 10.0);
    machine_.sendToCurrent(Comander.SET_AZIMUTH, azimuthData(azimuth));
    machine_.TimerReadData.start();
}

void ExtendedParameters::Button9Click()
{
    // Replaces the regular poll with the inclinometer poll until Button10Click reverses it, and
    // the view shows which one runs.
    machine_.TimerReadData.stop();
    machine_.TimerReadInclinometerData.start();
    views_.coordination.showPollRunning(true);
}

void ExtendedParameters::Button10Click()
{
    machine_.TimerReadInclinometerData.stop();
    machine_.TimerReadData.start();
    views_.coordination.showPollRunning(false);
}

}  // namespace brindor
