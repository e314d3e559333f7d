/*
 * Runs the engineering checks on the sensor's stored reference points through the RequestMachine's
 * link, its timers and its shared Reference. A check against a point sends that point's CAPDAC at
 * once and its CAPOFF when the matching timer fires. While any check is down, the read poll runs
 * every 2 seconds. Each READ_CAL_DATA reply refreshes point "В" in Reference and on the page, and
 * setReferenceOnReply_ decides whether that reply also sets the sensor to point "В"'s offsets. The
 * scale check, the empty-probe store and the temperature offset are single requests.
 */
#include "src/brindor/core/engineering_checks.h"

#include "src/brindor/core/cap_reference.h"
#include "src/brindor/core/request_machine.h"
#include "src/brindor/core/zero_search.h"
#include "src/brindor/link/comander.h"
#include "src/brindor/texts/number_format.h"
#include "src/brindor/texts/ui_text_ids.h"
#include "src/brindor/texts/ui_texts.h"

#include <cmath>

namespace brindor {

namespace {

const char* const kScaleCheckRefused =
    "Ошибка калибровки!!!\nДля контроля масштаба необходимо откалибровать на эквивалент емкости в 5pF";
constexpr int kCheckPollMs = 2000;

}  // namespace

EngineeringChecks::EngineeringChecks(RequestMachine& machine, const MachineViews& views)
    : machine_(machine), views_(views)
{
}

bool EngineeringChecks::anyCheckDown() const
{
    const ChecksView& c = views_.checks;
    return c.refZHDown() || c.refZLDown() || c.refZNullDown() || c.absoluteDown();
}

void EngineeringChecks::followChecks()
{
    if (anyCheckDown()) {
        machine_.TimerReadData.setInterval(kCheckPollMs);
        machine_.TimerReadData.start();
    } else if (views_.pages.shownPage() == Page::TabSheet1) {
        machine_.TimerReadData.stop();
    }
}

void EngineeringChecks::bbControlRefZHClick() { referenceCheck(true); }

void EngineeringChecks::bbControlRefZLClick() { referenceCheck(false); }

void EngineeringChecks::referenceCheck(bool pointA)
{
    ChecksView& c = views_.checks;
    const bool down = pointA ? c.refZHDown() : c.refZLDown();
    // Releasing a check only redraws the buttons as they stand and lets followChecks decide the
    // poll.
    if (!down) {
        c.showChecks(c.refZHDown(), c.refZLDown(), c.refZNullDown());
        followChecks();
        return;
    }
    // Pressing one point's check releases the other point's check and the empty-probe check.
    c.showChecks(pointA, !pointA, false);
    followChecks();
    // The sensor is set to the point's offsets; the readout then shows the capacitance against it.
    const CapReference& ref = machine_.Reference;
    const SearchRequest r = offsetRequest(Comander.SET_CAPDAC_A, pointA ? ref.RefCapDacZH : ref.RefCapDacZL);
    machine_.sendToCurrent(r.command, r.data);
    (pointA ? machine_.TimerContZH : machine_.TimerContZL).start();
}

void EngineeringChecks::bbControlRefZNullClick()
{
    ChecksView& c = views_.checks;
    // Releasing the empty-probe check clears its readout. Pressing it asks for the probe to be
    // disconnected and reads the calibration data with setReference true, so the reply sets point
    // "В".
    if (!c.refZNullDown()) {
        c.clearNullCheck();
        c.showChecks(c.refZHDown(), c.refZLDown(), false);
        followChecks();
        return;
    }
    c.showChecks(false, false, true);
    views_.link.showMessage(uiText(texts::Attention) + QLatin1Char('\n') + uiText(texts::DisconnectProbe));
    followChecks();
    requestCalData(true);
}

void EngineeringChecks::bbAbsoluteSllClick() { followChecks(); }

void EngineeringChecks::bbAbsoluteClick()
{
    // Cancel sends nothing. OK sets CAPDAC to 0 now and CAPOFF to kCapOffMiddle when TimerAbsolute
    // fires.
    if (!views_.link.askOkCancel(uiText(texts::Attention) + QLatin1Char('\n') + uiText(texts::DisconnectProbe)))
        return;
    const SearchRequest r = offsetRequest(Comander.SET_CAPDAC_A, 0);
    machine_.sendToCurrent(r.command, r.data);
    machine_.TimerAbsolute.start();
}

void EngineeringChecks::bbZoomClick()
{
    // scaleCheck returns nothing until point "А" has a higher CAPDAC than point "В"; a message is
    // then shown instead of the scale.
    const auto check = scaleCheck(machine_.Reference);
    if (!check) {
        views_.link.showMessage(QString::fromUtf8(kScaleCheckRefused));
        return;
    }
    views_.checks.showScale(check->range, check->zoom);
}

void EngineeringChecks::bbSaveNullClick() { machine_.sendToCurrent(Comander.SET_EMPTY_DATA); }

void EngineeringChecks::bbWriteTermoClick() { writeTemperatureOffset(); }

void EngineeringChecks::UpDown2Click() { writeTemperatureOffset(); }

void EngineeringChecks::writeTemperatureOffset()
{
    const auto value = parseNumber(views_.checks.temperatureOffsetText());
    // A text that is not a number, or that has a fraction such as 12.5, is ignored without a
    // message.
    if (!value || *value != std::trunc(*value))
        return;
    // The range is tested before the cast to int, so a value such as 1e12 never reaches the
    // conversion. 200 and -128 get the range message, while -10 sends byte 0xF6.
    const auto byte = std::abs(*value) <= 127 ? temperatureOffsetByte(static_cast<int>(*value)) : std::nullopt;
    if (!byte) {
        views_.link.showMessage(localText("Температура задается от -127 до 127 °C.",
                                          "The temperature takes a value from -127 to 127 °C."));
        return;
    }
    const uint8_t data[] = {*byte};
    machine_.sendToCurrent(Comander.SET_TEMP_OFFSET, data);
}

void EngineeringChecks::TimerContZHTimer() { sendCapOff(machine_.TimerContZH, machine_.Reference.RefCapOffZH); }

void EngineeringChecks::TimerContZLTimer() { sendCapOff(machine_.TimerContZL, machine_.Reference.RefCapOffZL); }

void EngineeringChecks::TimerAbsoluteTimer() { sendCapOff(machine_.TimerAbsolute, kCapOffMiddle); }

void EngineeringChecks::sendCapOff(ProgramTimer& timer, int value)
{
    timer.stop();
    sendOffset(Comander.SET_CAPOFF, capOffData(value));
}

void EngineeringChecks::sendOffset(uint8_t command, std::span<const uint8_t> data)
{
    // While the probe-length estimate runs, the offset goes through the probe's sendPointBOffset
    // instead of straight to the sensor.
    if (machine_.ProbeDetectActive)
        machine_.probe.sendPointBOffset(command, data);
    else
        machine_.sendToCurrent(command, data);
}

void EngineeringChecks::requestCalData(bool setReference)
{
    // The reply answers the last request: its wish decides.
    setReferenceOnReply_ = setReference;
    machine_.sendToCurrent(Comander.READ_CAL_DATA);
}

bool EngineeringChecks::READCALDATA()
{
    // Every reply updates point "В" in Reference and on the page, whatever request it answers.
    const CalData d = readCalData(machine_.link.fields());
    CapReference& ref = machine_.Reference;
    ref.RefCapDacZL = d.capDac;
    ref.RefCapOffZL = d.capOff;
    ref.RefCZL = d.c;
    ref.RefTemperature = d.temperature;
    views_.checks.showCalData(nominalCapacitance(d.c, d.emptyC), d.temperature);
    views_.checks.showPointBHint(referenceHint(d.capDac, d.capOff));
    if (!setReferenceOnReply_)
        return false;
    // The wish is spent by one reply, so a later read-chain reply does not set the offsets again.
    setReferenceOnReply_ = false;
    // On firmware 8 the reply still counts as a setting read, but no offsets are sent.
    if (machine_.firmware8())
        return true;
    const SearchRequest r = offsetRequest(Comander.SET_CAPDAC_A, ref.RefCapDacZL);
    sendOffset(r.command, r.data);
    // CAPOFF follows from TimerContZL, as it does for the point "В" check.
    machine_.TimerContZL.start();
    return true;
}

void EngineeringChecks::onEmptyDataAck()
{
    // A refused store ends here; an accepted one rereads the calibration data and sets the sensor
    // to point "В".
    if (!machine_.acknowledged())
        return machine_.refuseWrite();
    requestCalData(true);
}

void EngineeringChecks::onTempOffsetAck()
{
    // Only a refusal is reported; an acknowledged offset needs no message.
    if (!machine_.acknowledged())
        machine_.refuseWrite();
}

void EngineeringChecks::forgetPendingRead() { setReferenceOnReply_ = false; }

}  // namespace brindor
