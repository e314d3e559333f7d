#pragma once

#include "src/brindor/core/control_state.h"
#include "src/brindor/core/page_views.h"
#include "src/brindor/core/probe_length.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

namespace brindor {

class RequestMachine;

// What the sensor holds in place of its probe zero while a variant write has not taken.
enum class ZeroLeft {
    Own,     // nothing changed it: only the variant may be the previous one
    Search,  // the offsets an offset search set
    PointB,  // the offsets of point "В" the length estimate set
};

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
    // The chosen variant written again a second after a search or the estimate: the sensor loads
    // that variant's probe zero in place of the offsets they set.
    void TimerSETCAPSETTimer();
    // SET_SOND_LEN's acknowledgement: a refusal is told with what the sensor may hold, and a write
    // made for a reason tells that reason with its outcome. A variant asked for while the write
    // awaited its answer goes out now in its place; true when it did, its answer still to come.
    bool onVariantAck(bool acknowledged);
    // The port closed under the set-up (the machine's timers stopped, the awaited write not yet
    // ended): an estimate under way ends, and where it, or the variant write due a second later
    // (`variantLater`), would have given the sensor its probe zero back, the fitter is told what
    // the sensor may hold, once.
    void portClosed(bool variantLater);

    // "Авто определение исполнения зонда": the estimate, one tick a second up to the seventh. It
    // starts only from a reading that answered the last poll, and gives its length only from
    // point "В" read, both its offsets acknowledged, and a reading asked for after them that
    // answered the last poll.
    void BitBtn2Click();
    void TimerControlZondTimer();
    // READ_CAL_DATA answered the estimate's read, and the sensor is being set to point "В"'s
    // offsets where they went out (not on firmware 8, nor while the probe set-up is locked).
    void pointBRead();
    // An offset of point "В": a write whose acknowledgement must come, or the estimate ends.
    void sendPointBOffset(uint8_t command, std::span<const uint8_t> data);
    // The sensor answered an offset of point "В" during the estimate.
    void offsetAnswered(uint8_t command, bool acknowledged);
    // TForm2 closed under a search or the estimate (its cancel button, the step limit, a lost
    // link): the variant is written again where they changed the offsets, and the estimate's poll
    // starts again.
    void progressClosed();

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
    // The variant write whose acknowledgement is awaited.
    struct VariantWrite {
        int item;
        ZeroLeft left;
        QString reason;
    };

    // SET_SOND_LEN, its acknowledgement awaited; left: what the sensor holds if it did not take it.
    // A reason, when given, is told with the write's outcome once that is known, or at once when
    // nothing went out. Asked for while another variant write awaits its answer, it goes out once
    // that answer has come: the line carries one request at a time.
    void writeVariant(int item, ZeroLeft left, const QString& reason = {});
    // False when it did not go out.
    bool sendVariant(const VariantWrite& write);
    // Whether variantSent_ still awaits its acknowledgement.
    bool variantAwaited() const;
    void writeVariantLater(ZeroLeft left);
    QString variantUnconfirmed(int item, ZeroLeft left) const;
    QString variantWritten(int item, ZeroLeft left) const;
    // The estimate ends at its last tick, or earlier once an offset of point "В" went unanswered.
    void endEstimate();
    // The estimate's length from the reading against point "В", or its end without one.
    void measure(const ProbeConstants& constants);
    QString offsetsUnconfirmed() const;
    void offerVariant(double millimetres);
    void storeZeroLen(double value);
    // The number of a masked edit, its up-down set to hundredths of it; nothing (and the refusal
    // shown) when the edit holds no number.
    std::optional<double> typedHundredths(const QString& text, const char* refusal,
                                          void (FsmScaleView::*showPosition)(int));

    // Point "В" is in place: the reading that follows counts.
    void pointBInPlace();
    // The estimate's end without a length: the variant is written again at once, which gives the
    // sensor its probe zero back where it holds point "В"'s offsets, and the reason is told with
    // the write's outcome.
    void endWithoutLength(const QString& reason);

    RequestMachine& machine_;
    MachineViews views_;
    int ticks_ = 0;
    // What the estimate under way has seen of point "В", made anew at each start.
    struct PointB {
        bool read = false;
        bool offsetsSent = false;  // the estimate set the sensor to point "В"'s offsets
        bool capDacTaken = false;
        bool capOffTaken = false;
        bool offsetRefused = false;
        std::optional<int> pollsWhenInPlace;  // the polls sent once it was in place
    };
    PointB pointB_;
    ZeroLeft laterLeft_ = ZeroLeft::Own;  // what TimerSETCAPSET's write gives back
    std::optional<VariantWrite> variantSent_;
    // The variant write asked for while variantSent_ awaited its answer.
    std::optional<VariantWrite> variantNext_;
};

}  // namespace brindor
