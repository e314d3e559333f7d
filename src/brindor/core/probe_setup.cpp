#include "src/brindor/core/probe_setup.h"

#include "src/brindor/core/request_machine.h"
#include "src/brindor/link/comander.h"
#include "src/brindor/texts/number_format.h"
#include "src/brindor/texts/ui_text_ids.h"
#include "src/brindor/texts/ui_texts.h"

#include <cmath>

namespace brindor {

namespace {

constexpr int kVariantPollMs = 2000;
constexpr int kEstimateTicks = 7;

const char* const kZeroLenRefused = "Ошибка заданного значения ZeroLength";
const char* const kOrsanaRefused = "Ошибка заданного значения orsana";

}  // namespace

ProbeSetup::ProbeSetup(RequestMachine& machine, const MachineViews& views) : machine_(machine), views_(views) {}

ControlStates ProbeSetup::manualControls(bool enabled, bool withBitBtn1)
{
    ControlStates states = {enable("bbCalibration", enabled), enable("UpDownCAPDAC", enabled),
                            enable("UpDownCAPOFF", enabled), enable("bbSetSOND", enabled)};
    if (withBitBtn1)
        states.push_back(enable("BitBtn1", enabled));
    return states;
}

void ProbeSetup::sendVariant(int item)
{
    const uint8_t code[] = {static_cast<uint8_t>(ProbeVariantCode(item))};
    machine_.sendToCurrent(Comander.SET_SOND_LEN, code);
}

void ProbeSetup::ReadSounLen()
{
    const auto code = readProbeVariantCode(machine_.link.fields());
    if (!code)
        return;
    // A code the list does not have leaves the list as it is; the label says the sensor's is unknown.
    if (const auto item = probeVariantItem(*code))
        views_.calibration.selectProbeVariant(*item);
    machine_.ParamKT.SondLen = probeVariantLabel(*code);
}

void ProbeSetup::cbFleshSelect()
{
    machine_.stopPollFor(kVariantPollMs);
    const int item = views_.calibration.probeVariantIndex();
    sendVariant(item);
    views_.pages.applyControlStates(manualControls(userVariant(item)));
    machine_.TimerReadData.start();
}

void ProbeSetup::BitBtn1Click() { sendVariant(views_.calibration.probeVariantIndex()); }

void ProbeSetup::bbSetSONDClick()
{
    // The sensor takes only the user variants' codes here (0 and 1).
    const int item = views_.calibration.probeVariantIndex();
    if (!userVariant(item))
        return;
    const uint8_t code[] = {static_cast<uint8_t>(ProbeVariantCode(item))};
    machine_.sendToCurrent(Comander.SET_SOND_PAR, code);
}

void ProbeSetup::BitBtn2Click()
{
    if (!views_.link.askOkCancel(uiText(texts::Attention) + QLatin1Char('\n') + uiText(texts::AttachProbe)))
        return;
    machine_.ProbeDetectActive = true;
    views_.calibration.showProbeLength({});
    machine_.TimerReadData.stop();
    machine_.checks.requestCalData(true);
    views_.progress.showProgress(uiText(texts::RangeEstimate), uiText(texts::EstimateStatus), kEstimateTicks);
    ticks_ = 0;
    machine_.TimerControlZond.start();
}

void ProbeSetup::TimerControlZondTimer()
{
    const ProbeConstants constants = Constants;
    machine_.TimerReadData.stop();
    ++ticks_;
    views_.progress.setProgressPosition(ticks_);
    if (ticks_ < kEstimateTicks) {
        machine_.checks.requestCalData(false);
        return;
    }
    // The last tick reads nothing more: a reply would come after the estimate and cross the
    // variant's write on the line.

    views_.progress.hideProgress();
    machine_.TimerControlZond.stop();
    // The poll stood still since the offsets of point "В" were set: C is the last reading, and a
    // lost one gives no capacitance of the probe.
    if (!machine_.measurement.readingAtHand(
            localText(": длина зонда не определена. Проверьте подключение датчика и повторите.",
                      ": the probe length was not determined. Check the connection to the sensor and try again."))) {
        machine_.ProbeDetectActive = false;
        machine_.ParamKT.ProtocolLengProbe.clear();
        machine_.TimerStartReadDate.start();
        return;
    }
    const double h = probeCapacitance(machine_.Reference.RefCZL, machine_.ParamKT.Val_C);
    const LengthEstimate estimate = estimateLength(h, constants);
    QString length;
    if (estimate.outcome == LengthEstimate::Outcome::Length)
        length = formatNumber(estimate.millimetres, 0, 5);
    views_.calibration.showProbeLength(length);
    machine_.ProbeDetectActive = false;
    if (estimate.outcome == LengthEstimate::Outcome::NoProbe) {
        views_.link.showMessage(uiText(texts::LengthFailed) + QLatin1Char('\n') + uiText(texts::CheckProbe));
        BitBtn1Click();
    } else if (estimate.outcome == LengthEstimate::Outcome::NoLength) {
        // Nothing is written: the poll starts again by itself.
        views_.link.showMessage(uiText(texts::LengthFailed) + QLatin1Char('\n') +
                                localText("Проверьте настройки расчета длины зонда.",
                                          "Check the settings of the probe-length calculation."));
        machine_.TimerStartReadDate.start();
    } else {
        offerVariant(estimate.millimetres);
    }
    const int item = views_.calibration.probeVariantIndex();
    views_.pages.applyControlStates(manualControls(userVariant(item)));
    machine_.ParamKT.ProtocolLengProbe = length;
}

void ProbeSetup::offerVariant(double millimetres)
{
    const auto choice = variantForLength(millimetres);
    if (!choice)
        return;
    const QString text = uiText(texts::Attention) + QLatin1Char('\n') + uiText(texts::EffectiveLength) +
                         formatNumber(millimetres, 0, 5) + uiText(texts::Millimetres) + uiText(choice->text);
    if (!choice->question) {
        views_.link.showMessage(text);
        views_.calibration.selectProbeVariant(choice->item);
        sendVariant(choice->item);
        machine_.TimerSETCAPSET.start();
        return;
    }
    if (views_.link.askYesNo(text))
        views_.calibration.selectProbeVariant(choice->item);
    sendVariant(views_.calibration.probeVariantIndex());
}

void ProbeSetup::storeZeroLen(double value)
{
    const int selected = std::clamp(views_.fsm.probeType(), 0, 7);
    machine_.FsmCalcParams.ZeroLen[static_cast<size_t>(selected)] = static_cast<float>(value);
}

void ProbeSetup::udZeroLenClick()
{
    views_.fsm.showZeroLenText(formatNumber(views_.fsm.zeroLenPosition() / 100.0, 4, 7));
    if (const auto value = parseMaskedNumber(views_.fsm.zeroLenText()))
        storeZeroLen(*value);
}

void ProbeSetup::meZeroLenKeyUp()
{
    if (const auto value = typedHundredths(views_.fsm.zeroLenText(), kZeroLenRefused, &FsmScaleView::showZeroLenPosition))
        storeZeroLen(*value);
}

void ProbeSetup::udOrsanaClick()
{
    views_.fsm.showPermittivityText(formatNumber(views_.fsm.permittivityPosition() / 100.0, 2, 5));
}

void ProbeSetup::meOrsanaKeyUp()
{
    typedHundredths(views_.fsm.permittivityText(), kOrsanaRefused, &FsmScaleView::showPermittivityPosition);
}

std::optional<double> ProbeSetup::typedHundredths(const QString& text, const char* refusal,
                                                  void (FsmScaleView::*showPosition)(int))
{
    const auto value = parseMaskedNumber(text);
    if (!value) {
        views_.link.showMessage(QString::fromUtf8(refusal));
        return std::nullopt;
    }
    (views_.fsm.*showPosition)(static_cast<int>(std::floor(*value * 100)));
    return value;
}

void ProbeSetup::BitBtn15Click()
{
    if (machine_.measurement.readingAtHand())
        views_.fsm.showFsmBounds(machine_.ParamKT.Val_C, views_.fsm.fsmScale());
}

void ProbeSetup::BitBtn16Click()
{
    if (machine_.measurement.readingAtHand())
        views_.fsm.showFsmBounds(views_.fsm.fsmOffset(), machine_.ParamKT.Val_C);
}

}  // namespace brindor
