#pragma once

#include "src/brindor/core/control_state.h"
#include "src/brindor/core/page_views.h"
#include "src/brindor/core/probe_length.h"

#include <QString>

#include <optional>

namespace brindor {

class RequestMachine;

// The probe of a KT 0800 sensor on the calibration page: its variant read and written, and the
// automatic estimate of its length; and the probe parameters of the firmware-8 scale page.
class ProbeSetup {
public:
    ProbeSetup(RequestMachine& machine, const MachineViews& views);

    // The constants of the length estimate, as the probe-length settings last accepted them.
    ProbeConstants Constants;

    // READ_SOND_LEN's reply.
    void ReadSounLen();
    // A variant chosen in cbFlesh.
    void cbFleshSelect();
    // "Сброс": SET_SOND_LEN with the chosen variant; "Применить": SET_SOND_PAR, user variants only.
    void BitBtn1Click();
    void bbSetSONDClick();
    // "Авто определение исполнения зонда": the estimate, one tick a second up to the seventh.
    void BitBtn2Click();
    void TimerControlZondTimer();

    // TabSheet6: the zero-length capacitance and the permittivity, and the copies of C into the
    // scale's bounds.
    void udZeroLenClick();
    void meZeroLenKeyUp();
    void udOrsanaClick();
    void meOrsanaKeyUp();
    void BitBtn15Click();
    void BitBtn16Click();

    // The manual controls of the calibration page, enabled for the user variants only.
    static ControlStates manualControls(bool enabled, bool withBitBtn1 = true);

private:
    void sendVariant(int item);
    void offerVariant(double millimetres);
    void storeZeroLen(double value);
    // The number of a masked edit, its up-down set to hundredths of it; nothing (and the refusal
    // shown) when the edit holds no number.
    std::optional<double> typedHundredths(const QString& text, const char* refusal,
                                          void (FsmScaleView::*showPosition)(int));

    RequestMachine& machine_;
    MachineViews views_;
    int ticks_ = 0;
};

}  // namespace brindor
