#include "src/brindor/core/probe_setup.h"

#include "src/brindor/core/request_machine.h"
#include "src/brindor/link/comander.h"
#include "src/brindor/texts/number_format.h"
#include "src/brindor/texts/ui_text_ids.h"
#include "src/brindor/texts/ui_texts.h"

#include <cmath>
#include <utility>

namespace brindor {

namespace {

constexpr int kVariantPollMs = 2000;
constexpr int kEstimateTicks = 7;

QString lengthNotDetermined()
{
    return localText(": длина зонда не определена.", ": the probe length was not determined.");
}
QString tryAgain()
{
    return localText(" Проверьте подключение датчика и повторите.", " Check the connection to the sensor and try again.");
}
// What the fitter is told of a write made for a reason: the reason, then the write's outcome.
QString toldWith(const QString& reason, const QString& outcome)
{
    if (reason.isEmpty() || outcome.isEmpty())
        return reason + outcome;
    return reason + QLatin1Char('\n') + outcome;
}

// The variant as the list names it, without its range.
QString variantName(int item) { return probeVariantItems().value(item).section(QStringLiteral(" ("), 0, 0); }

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

void ProbeSetup::writeVariant(int item, ZeroLeft left, const QString& reason)
{
    const VariantWrite write {item, left, reason};
    if (variantAwaited())
        variantNext_ = write;
    else if (!sendVariant(write) && !reason.isEmpty())
        views_.link.showMessage(reason);  // nothing went out, so nothing changed
}

bool ProbeSetup::sendVariant(const VariantWrite& write)
{
    const uint8_t code[] = {static_cast<uint8_t>(ProbeVariantCode(write.item))};
    // Unanswered in time, or the port closed first, the write is told as unconfirmed, with the
    // variant asked for meanwhile left unwritten; an answer that comes later tells nothing more.
    const auto missing = [this](AwaitEnd end) {
        const auto sent = std::exchange(variantSent_, std::nullopt);
        variantNext_.reset();
        machine_.awaitedWriteUnanswered(toldWith(sent->reason, variantUnconfirmed(sent->item, sent->left)), end);
    };
    if (!machine_.sendAwaited(Comander.SET_SOND_LEN, code, missing))
        return false;
    variantSent_ = write;
    return true;
}

bool ProbeSetup::variantAwaited() const
{
    // Another awaited write may have taken the machine's wait over, and with it the variant's end.
    return variantSent_ && machine_.awaiting(Comander.SET_SOND_LEN);
}

void ProbeSetup::writeVariantLater(ZeroLeft left)
{
    laterLeft_ = left;
    machine_.TimerSETCAPSET.start();
}

void ProbeSetup::portClosed(bool variantLater)
{
    QString reason;
    if (machine_.TimerControlZond.enabled()) {
        // The estimate cannot go on: it ends here, and what it set is told as its other ends tell it.
        views_.progress.hideProgress();
        machine_.TimerControlZond.stop();
        machine_.ProbeDetectActive = false;
        reason = localText("Порт закрыт", "The port was closed") + lengthNotDetermined();
        if (!pointB_.offsetsSent) {
            views_.link.showMessage(reason);  // nothing was set
            return;
        }
        variantLater = true;
        laterLeft_ = ZeroLeft::PointB;
    }
    if (!variantLater)
        return;
    // A variant write still awaiting its answer tells, as its own end, what this one would have given back.
    if (variantAwaited()) {
        if (variantSent_->left == ZeroLeft::Own)
            variantSent_->left = laterLeft_;
        return;
    }
    views_.link.showMessage(toldWith(reason, variantUnconfirmed(views_.calibration.probeVariantIndex(), laterLeft_)));
}

QString ProbeSetup::variantUnconfirmed(int item, ZeroLeft left) const
{
    QString held;
    switch (left) {
    case ZeroLeft::Own:
        held = localText("он может хранить прежнее исполнение", "it may still hold its previous variant");
        break;
    case ZeroLeft::Search:
        held = localText("он может хранить прежнее исполнение и смещения CAPDAC и CAPOFF, установленные поиском, "
                         "вместо нуля зонда",
                         "it may hold its previous variant and the CAPDAC and CAPOFF the search set in place of its "
                         "probe zero");
        break;
    case ZeroLeft::PointB:
        held = localText("он может хранить прежнее исполнение и смещения точки \"В\" вместо нуля зонда",
                         "it may hold its previous variant and the offsets of point \"B\" in place of its probe zero");
        break;
    }
    // Choosing the variant in the list writes it again, whichever it is ("Сброс" serves the user
    // variants only).
    return localText("Датчик не подтвердил запись исполнения зонда \"%1\": %2. Проверьте подключение датчика и "
                     "выберите исполнение снова в списке \"%3\".",
                     "The sensor did not confirm the probe variant \"%1\": %2. Check the connection to the sensor and "
                     "choose the variant again in the list \"%3\".")
        .arg(variantName(item), held, uiText(texts::ProbeVariantList));
}

QString ProbeSetup::variantWritten(int item, ZeroLeft left) const
{
    if (left == ZeroLeft::Own)
        return localText("Исполнение зонда \"%1\" записано снова.", "The probe variant \"%1\" was written again.")
            .arg(variantName(item));
    return localText("Исполнение зонда \"%1\" записано снова: датчику возвращен нуль зонда.",
                     "The probe variant \"%1\" was written again: the sensor has its probe zero back.")
        .arg(variantName(item));
}

bool ProbeSetup::onVariantAck(bool acknowledged)
{
    const auto sent = std::exchange(variantSent_, std::nullopt);
    if (!sent)
        return false;
    if (auto next = std::exchange(variantNext_, std::nullopt)) {
        // It tells, with its own outcome, what this write was for; where this one did not take,
        // what the sensor may still hold is this one's.
        next->reason = toldWith(sent->reason, next->reason);
        if (!acknowledged && next->left == ZeroLeft::Own)
            next->left = sent->left;
        if (sendVariant(*next))
            return true;
    }
    if (!acknowledged)
        views_.link.showMessage(toldWith(sent->reason, variantUnconfirmed(sent->item, sent->left)));
    else if (!sent->reason.isEmpty())
        views_.link.showMessage(toldWith(sent->reason, variantWritten(sent->item, sent->left)));
    return false;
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
    writeVariant(item, ZeroLeft::Own);
    views_.pages.applyControlStates(manualControls(userVariant(item)));
    machine_.TimerReadData.start();
}

void ProbeSetup::BitBtn1Click() { writeVariant(views_.calibration.probeVariantIndex(), ZeroLeft::Own); }

void ProbeSetup::TimerSETCAPSETTimer() { writeVariant(views_.calibration.probeVariantIndex(), laterLeft_); }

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
    // The poll stops before the question, so that a reading on its way has come by the answer.
    const bool polling = machine_.TimerReadData.enabled();
    machine_.TimerReadData.stop();
    const auto pollAgain = [&] {
        if (polling)
            machine_.TimerReadData.start();
    };
    if (!views_.link.askOkCancel(uiText(texts::Attention) + QLatin1Char('\n') + uiText(texts::AttachProbe))) {
        pollAgain();
        return;
    }
    if (!machine_.measurement.readingFresh()) {
        views_.link.showMessage(noReplyText() + lengthNotDetermined() + tryAgain());
        pollAgain();
        return;
    }
    machine_.ProbeDetectActive = true;
    pointB_ = {};
    views_.calibration.showProbeLength({});
    machine_.checks.requestCalData(true);
    views_.progress.showProgress(uiText(texts::RangeEstimate), uiText(texts::EstimateStatus), kEstimateTicks);
    ticks_ = 0;
    machine_.TimerControlZond.start();
}

void ProbeSetup::pointBRead()
{
    pointB_.read = true;
    if (pointB_.offsetsSent)
        return;
    // Nothing to confirm: the reading is asked for at once.
    pointBInPlace();
    machine_.TimerReadDateLenthZond.start();
}

void ProbeSetup::sendPointBOffset(uint8_t command, std::span<const uint8_t> data)
{
    // An estimate cancelled meanwhile writes the variant again of its own accord; a closed port
    // ends the estimate itself (portClosed).
    const auto missing = [this](AwaitEnd end) {
        if (end == AwaitEnd::Unanswered && machine_.TimerControlZond.enabled())
            endEstimate();
    };
    if (machine_.sendAwaited(command, data, missing))
        pointB_.offsetsSent = true;
}

void ProbeSetup::offsetAnswered(uint8_t command, bool acknowledged)
{
    if (!acknowledged) {
        pointB_.offsetRefused = true;
        return;
    }
    (command == Comander.SET_CAPDAC_A ? pointB_.capDacTaken : pointB_.capOffTaken) = true;
    if (pointB_.capDacTaken && pointB_.capOffTaken && !pointB_.pollsWhenInPlace)
        pointBInPlace();
}

void ProbeSetup::pointBInPlace() { pointB_.pollsWhenInPlace = machine_.measurement.pollsSent(); }

QString ProbeSetup::offsetsUnconfirmed() const
{
    return localText("Датчик не подтвердил запись смещений точки \"В\"", "The sensor did not confirm the offsets of "
                                                                         "point \"B\"") +
           lengthNotDetermined();
}

void ProbeSetup::progressClosed()
{
    if (!machine_.ProbeDetectActive) {
        writeVariantLater(ZeroLeft::Search);
        return;
    }
    // The estimate gives the probe zero back only where it set point "В"'s offsets.
    if (pointB_.offsetsSent)
        writeVariantLater(ZeroLeft::PointB);
    machine_.TimerStartReadDate.start();
}

void ProbeSetup::TimerControlZondTimer()
{
    machine_.TimerReadData.stop();
    ++ticks_;
    views_.progress.setProgressPosition(ticks_);
    if (ticks_ < kEstimateTicks) {
        machine_.checks.requestCalData(false);
        return;
    }
    // The last tick reads nothing more: a reply would come after the estimate and cross the
    // variant's write on the line.
    endEstimate();
}

void ProbeSetup::endEstimate()
{
    views_.progress.hideProgress();
    machine_.TimerControlZond.stop();
    machine_.ProbeDetectActive = false;
    measure(Constants);
    const int item = views_.calibration.probeVariantIndex();
    views_.pages.applyControlStates(manualControls(userVariant(item)));
    // However the estimate ended, the poll follows the sensor again: a write left unanswered or a
    // sensor gone silent shows as the lost reading it is.
    machine_.TimerReadData.setInterval(kVariantPollMs);
    machine_.TimerReadData.start();
}

void ProbeSetup::measure(const ProbeConstants& constants)
{
    machine_.ParamKT.ProtocolLengProbe.clear();
    // Point "В" never read: nothing was set.
    if (!pointB_.read) {
        views_.link.showMessage(noReplyText() + lengthNotDetermined() + tryAgain());
        return;
    }
    if (pointB_.offsetRefused) {
        endWithoutLength(
            localText("Датчик не принял смещения точки \"В\"", "The sensor refused the offsets of point \"B\"") +
            lengthNotDetermined());
        return;
    }
    if (!pointB_.pollsWhenInPlace) {
        endWithoutLength(offsetsUnconfirmed());
        return;
    }
    // The reading must have been asked for once point "В" was in place, and answer the last poll.
    const LiveMeasurement& m = machine_.measurement;
    if (m.pollsSent() <= *pointB_.pollsWhenInPlace || !m.readingFresh()) {
        const QString text = noReplyText() + lengthNotDetermined();
        if (pointB_.offsetsSent)
            endWithoutLength(text);
        else
            views_.link.showMessage(text + tryAgain());
        return;
    }
    const double h = probeCapacitance(machine_.Reference.RefCZL, machine_.ParamKT.Val_C);
    const LengthEstimate estimate = estimateLength(h, constants);
    QString length;
    if (estimate.outcome == LengthEstimate::Outcome::Length)
        length = formatNumber(estimate.millimetres, 0, 5);
    views_.calibration.showProbeLength(length);
    machine_.ParamKT.ProtocolLengProbe = length;
    if (estimate.outcome == LengthEstimate::Outcome::NoProbe) {
        endWithoutLength(uiText(texts::LengthFailed) + QLatin1Char('\n') + uiText(texts::CheckProbe));
    } else if (estimate.outcome == LengthEstimate::Outcome::NoLength) {
        endWithoutLength(uiText(texts::LengthFailed) + QLatin1Char('\n') +
                         localText("Проверьте настройки расчета длины зонда.",
                                   "Check the settings of the probe-length calculation."));
    } else {
        offerVariant(estimate.millimetres);
    }
}

void ProbeSetup::endWithoutLength(const QString& reason)
{
    // Written before anything is told: the sensor does not keep point "В"'s offsets while the
    // fitter reads the message, nor after a program closed meanwhile.
    writeVariant(views_.calibration.probeVariantIndex(), pointB_.offsetsSent ? ZeroLeft::PointB : ZeroLeft::Own,
                 reason);
}

void ProbeSetup::offerVariant(double millimetres)
{
    const auto choice = variantForLength(millimetres);
    if (!choice)
        return;
    const QString text = uiText(texts::Attention) + QLatin1Char('\n') + uiText(texts::EffectiveLength) +
                         formatNumber(millimetres, 0, 5) + uiText(texts::Millimetres) + uiText(choice->text);
    if (!choice->question) {
        // Written before the fitter is told, as the estimate's other ends are.
        views_.calibration.selectProbeVariant(choice->item);
        writeVariant(choice->item, ZeroLeft::PointB);
        writeVariantLater(ZeroLeft::PointB);
        views_.link.showMessage(text);
        return;
    }
    if (views_.link.askYesNo(text))
        views_.calibration.selectProbeVariant(choice->item);
    writeVariant(views_.calibration.probeVariantIndex(), ZeroLeft::PointB);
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
