/*
 * Drives the converter's offset searches and the manual offset settings through the
 * RequestMachine's timers and the page views. startSearch sends CAPDAC at its maximum, starts the
 * read poll and the CAPOFF timer, and opens the progress window. Each DATA_READ reply then runs
 * CalibrationCap, which hands the step to the ZeroSearch and sends whatever request it returns. On
 * the calibration page a success stores point "А" or "В", and a point "А" success goes straight on
 * to point "В". A step limit closes the window, and TimerRepeat restarts the same kind; manual
 * up-down steps hold the poll back through TimerStopedDAC.
 */
#include "src/brindor/core/capacitance_calibration.h"

#include "src/brindor/core/cap_reference.h"
#include "src/brindor/core/request_machine.h"
#include "src/brindor/link/comander.h"
#include "src/brindor/texts/ui_text_ids.h"
#include "src/brindor/texts/ui_texts.h"

namespace brindor {

namespace {

const char* const kConnectFivePicofarads = "К устройству необходимо подключить эквивалент емкости в 5 pF.";
constexpr int kSearchProgressMax = 20;
constexpr int kSearchDonePollMs = 1000;
// The position of the calibration page, where the reference buttons are: only there a found
// point is stored.
constexpr int kCalibrationPagePosition = 2;

}  // namespace

CapacitanceCalibration::CapacitanceCalibration(RequestMachine& machine, const MachineViews& views)
    : machine_(machine), views_(views)
{
}

// When capDacText returns no value, 0 is used, and the same holds for CAPOFF below.
int CapacitanceCalibration::currentCapDac() const { return views_.calibration.capDacText().value_or(0); }

int CapacitanceCalibration::currentCapOff() const { return views_.calibration.capOffText().value_or(0); }

QString CapacitanceCalibration::attemptLabel(int attempt) const
{
    return uiText(texts::ZeroSearchStep) + QLatin1Char(' ') + QString::number(attempt);
}

void CapacitanceCalibration::bbCalibrationClick() { startSearch(SearchKind::Zero); }

void CapacitanceCalibration::bbCalZHClick() { startSearch(SearchKind::PointA); }

void CapacitanceCalibration::bbCalZLClick() { startSearch(SearchKind::PointB); }

void CapacitanceCalibration::startSearch(SearchKind kind)
{
    const SearchStart& how = searchStart(kind);
    if (kind != SearchKind::Zero)
        views_.checks.showChecks(false, false, false);
    // The message to connect 5 pF and the restart of TimerStart come only on the first attempt of
    // a point "А" search. stepLimitReached raises attemptCount before TimerRepeat restarts the
    // search, so repeats skip them.
    if (kind == SearchKind::PointA && Search.attemptCount == 0) {
        machine_.stopSearchAndPoll();
        views_.link.showMessage(QString::fromUtf8(kConnectFivePicofarads));
        machine_.TimerStart.start();
    }
    Search.start(how, views_.calibration.probeVariantIndex());
    machine_.MeasuredC = 0;
    // Every search begins from the top CAPDAC, kCapDacMax; CAPOFF follows only when TimerDACOFF
    // fires.
    const SearchRequest top = offsetRequest(Comander.SET_CAPDAC_A, kCapDacMax);
    machine_.sendToCurrent(top.command, top.data);
    machine_.TimerReadData.setInterval(how.pollMs);
    machine_.TimerReadData.start();
    // When the kind gives no dacOffMs, TimerDACOFF keeps its previous interval, but it is started
    // in every case.
    if (how.dacOffMs)
        machine_.TimerDACOFF.setInterval(*how.dacOffMs);
    machine_.TimerDACOFF.start();
    // A kind without a caption id shows an empty caption; one without a comment id shows its raw
    // UTF-8 comment.
    views_.progress.showProgress(how.captionText ? uiText(how.captionText) : QString(),
                                 how.commentText ? uiText(how.commentText) : QString::fromUtf8(how.comment),
                                 kSearchProgressMax);
    // AvtoCalibration is cleared again by succeeded and by FormClose.
    machine_.AvtoCalibration = true;
}

void CapacitanceCalibration::CalibrationCap()
{
    // The step works on the measured C and on the offsets as the page shows them. The StepResult's
    // flags are independent, so one reply can update progress, stop TimerDACOFF, send a request
    // and end the search together.
    const StepResult r = brindor::CalibrationCap(Search, machine_.MeasuredC, currentCapDac(), currentCapOff(),
                                                 machine_.link.StaleDataReply);
    if (r.acted)
        views_.progress.setProgressPosition(Search.stepCount);
    if (r.capDacWindowReached)
        machine_.TimerDACOFF.stop();
    if (r.request)
        machine_.sendToCurrent(r.request->command, r.request->data);
    if (r.end == StepEnd::Success)
        succeeded();
    else if (r.end == StepEnd::StepLimit)
        stepLimitReached();
}

void CapacitanceCalibration::succeeded()
{
    // The bar is filled to its maximum of 20 before the window hides, and the poll slows to once a
    // second.
    views_.progress.setProgressPosition(kSearchProgressMax);
    views_.progress.hideProgress();
    machine_.TimerReadData.setInterval(kSearchDonePollMs);
    machine_.AvtoCalibration = false;
    // The search and its attempt count are reset, so the next search begins at attempt 1,
    // including the point "В" search started below.
    Search.rewind();
    Search.attemptCount = 0;
    views_.progress.setAttemptLabel(attemptLabel(1));

    // Off the calibration page no point is stored. A point "А" search then ends without a message;
    // a point "В" search, like the zero search, only reports CalibrationDone.
    const bool onCalibrationPage = views_.pages.pagePosition() == kCalibrationPagePosition;
    CapReference& ref = machine_.Reference;
    const int C = machine_.ParamKT.Val_C;
    if (Search.kind == SearchKind::PointA) {
        if (!onCalibrationPage)
            return;
        ref.RefCZH = C;
        ref.RefCapDacZH = currentCapDac();
        ref.RefCapOffZH = currentCapOff();
        views_.checks.showPointA(QString::number(C), referenceHint(ref.RefCapDacZH, ref.RefCapOffZH));
        // Point "А" chains into the point "В" search.
        bbCalZLClick();
        return;
    }
    if (Search.kind == SearchKind::PointB && onCalibrationPage) {
        ref.RefCZL = C;
        ref.RefCapDacZL = currentCapDac();
        ref.RefCapOffZL = currentCapOff();
        views_.checks.showPointB(QString::number(C), referenceHint(ref.RefCapDacZL, ref.RefCapOffZL));
        // The sensor stores the pair now; the result is told once it has answered.
        machine_.stopSearchAndPoll();
        // The message given here is the text for a write the sensor does not confirm. onCalDataAck
        // reports the outcome once the answer arrives.
        machine_.sendAwaited(
            Comander.SET_CAL_DATA, {},
            localText("Датчик не подтвердил запись точки \"В\": он может хранить прежнюю точку \"В\" или новую. "
                      "Проверьте подключение датчика и повторите калибровку точек.",
                      "The sensor did not confirm storing point \"B\": it may hold its previous point \"B\" or the "
                      "new one. Check the connection to the sensor and calibrate the points again."));
        return;
    }
    machine_.reportWrite(uiText(texts::CalibrationDone));
}

void CapacitanceCalibration::onCalDataAck(bool acknowledged)
{
    machine_.reportWrite(uiText(acknowledged ? texts::CalibrationDone : texts::WriteFailed));
}

void CapacitanceCalibration::stepLimitReached()
{
    // A step limit closes the progress window the same way as cancel, then counts the attempt.
    // After the first failure attemptCount is 1, and the label reads attempt 2 while TimerRepeat
    // waits.
    FormClose();
    ++Search.attemptCount;
    machine_.TimerRepeat.start();
    views_.progress.setAttemptLabel(attemptLabel(Search.attemptCount + 1));
}

void CapacitanceCalibration::FormClose()
{
    // attemptCount is left as is, so repeats after a step limit keep counting; rewind and clearing
    // AvtoCalibration end the running search.
    machine_.TimerReadData.setInterval(kSearchDonePollMs);
    views_.progress.hideProgress();
    views_.progress.setAttemptLabel(attemptLabel(1));
    machine_.TimerControlZond.stop();
    machine_.probe.progressClosed();
    Search.rewind();
    machine_.AvtoCalibration = false;
}

void CapacitanceCalibration::TimerDACOFFTimer()
{
    machine_.TimerDACOFF.stop();
    // TimerDACOFF fires once per search start: after the CAPDAC maximum has gone out, it sets
    // CAPOFF to its middle value.
    const SearchRequest r = offsetRequest(Comander.SET_CAPOFF, kCapOffMiddle);
    machine_.sendToCurrent(r.command, r.data);
}

void CapacitanceCalibration::TimerRepeatTimer()
{
    machine_.TimerRepeat.stop();
    startSearch(Search.kind);
}

void CapacitanceCalibration::UpDownCAPDACClick()
{
    // Clicks are dropped while a previous step's hold is still running.
    if (machine_.TimerStopedDAC.enabled())
        return;
    const int position = views_.calibration.capDacPosition();
    views_.calibration.showCapDac(position);
    stepOffset(Comander.SET_CAPDAC_A, position);
}

void CapacitanceCalibration::UpDownCAPOFFClick()
{
    if (machine_.TimerStopedDAC.enabled())
        return;
    // The CAPOFF up-down's position is relative to the middle, so position 0 sends kCapOffMiddle.
    const int value = views_.calibration.capOffPosition() + kCapOffMiddle;
    views_.calibration.showCapOff(value);
    stepOffset(Comander.SET_CAPOFF, value);
}

void CapacitanceCalibration::stepOffset(uint8_t command, int value)
{
    const SearchRequest r = offsetRequest(command, value);
    machine_.sendToCurrent(r.command, r.data);
    // The poll waits a moment, so that the next reading measures the new offset.
    machine_.TimerStopedDAC.start();
}

void CapacitanceCalibration::meCAPDACKeyUp()
{
    // sendTyped ignores an edit that yields no number.
    sendTyped(Comander.SET_CAPDAC_A, views_.calibration.capDacText(), kCapDacMax, "CAPDAC");
}

void CapacitanceCalibration::meCAPOFFKeyUp()
{
    sendTyped(Comander.SET_CAPOFF, views_.calibration.capOffText(), kCapOffMax, "CAPOFF");
}

void CapacitanceCalibration::sendTyped(uint8_t command, std::optional<int> value, int maximum, const char* name)
{
    if (!value)
        return;
    // Only the upper bound is checked here. For example, a CAPDAC above kCapDacMax shows "CAPDAC
    // takes a value from 0 to" followed by the maximum, and nothing is sent.
    if (*value > maximum) {
        views_.link.showMessage(
            localText("%1 задается от 0 до %2.", "%1 takes a value from 0 to %2.").arg(QLatin1String(name)).arg(maximum));
        return;
    }
    const SearchRequest r = offsetRequest(command, *value);
    machine_.sendToCurrent(r.command, r.data);
}

void CapacitanceCalibration::TimerStopedDACTimer()
{
    // The hold ends by starting the read poll again.
    machine_.TimerStopedDAC.stop();
    machine_.TimerReadData.start();
}

}  // namespace brindor
