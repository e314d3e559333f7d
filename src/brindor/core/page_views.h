#pragma once

#include "src/brindor/core/control_state.h"
#include "src/brindor/core/extended_param_codecs.h"
#include "src/brindor/core/identification.h"
#include "src/brindor/core/machine_view.h"
#include "src/brindor/core/page.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// The views of the main form's pages, as the core sees them. Each page implements its own; the
// main form implements the page control's. Setting a control from here never runs its handler.
namespace brindor {

// The page control of the main form, and what reaches across its pages.
class PagesView {
public:
    virtual ~PagesView() = default;
    // The position of the shown page among the visible pages, from 0.
    virtual int pagePosition() const = 0;
    virtual Page shownPage() const = 0;
    // Shows and selects a page without running the page-change handler.
    virtual void selectPage(Page page) = 0;
    // Selects the visible page at this position without running the page-change handler.
    virtual void selectPosition(int position) = 0;
    virtual void setPageVisible(Page page, bool visible) = 0;
    // Puts these pages first, in this order; the others follow.
    virtual void applyPageOrder(const std::vector<Page>& order) = 0;
    // Sets controls anywhere on the main form by name.
    virtual void applyControlStates(const ControlStates& states) = 0;
    // The main form's height in pixels, its window frame left out.
    virtual void setFormHeight(int height) = 0;

    virtual bool protocolOpen() const = 0;
    virtual void closeProtocol() = 0;
    // "Внимание!!! Необходимо загрузить протокол тарирования": true for Yes.
    virtual bool askProtocolQuestion() = 0;
    // BitBtn3: the protocol selection.
    virtual void openProtocolSelection() = 0;

    // The calibration monitor's state.
    virtual bool monitorPlaying() const = 0;
    virtual bool monitorHidden() const = 0;
};

// TabSheet1: the general-parameters page.
class GeneralView {
public:
    virtual ~GeneralView() = default;

    // The address list's entry: the current address.
    virtual int currentAddress() const = 0;
    // The new-address list's entry.
    virtual int newAddress() const = 0;
    virtual void setCurrentAddress(int address) = 0;
    virtual void setNewAddress(int address) = 0;
    virtual void setCountdownLabel(const QString& text) = 0;

    // Identity group.
    virtual void showIdentity(const QDate& date, int serial) = 0;
    virtual void showVersion(const QString& text) = 0;  // edVersionPo
    virtual void showModel(const QString& text) = 0;    // edType
    virtual QDate manufactureDate() const = 0;          // DateTimePicker
    virtual QString serialText() const = 0;             // meSN
    // The password for the identity reset, typed hidden; false when cancelled.
    virtual bool askPassword(QString& typed) = 0;

    // The mode byte's controls; showing them also enables the period with the periodic output.
    virtual ModeSettings modeSettings() const = 0;
    virtual void showModeSettings(const ModeSettings& settings) = 0;
    // RadioGroup: four items (10, 12, 14, 16 bit) in two columns, or two in one.
    virtual void setWideOutput(bool wide) = 0;
    virtual void showWidthItem(int item) = 0;
    virtual int periodPosition() const = 0;  // UpDown3, 1 .. 256
    virtual void showPeriodPosition(int position) = 0;
    virtual int averagingTime() const = 0;   // SpinEdit1, 0 .. 128
    virtual void showAveragingTime(int value) = 0;

    // The extended switches of the page (flags2 and report-mode byte 3).
    virtual bool freqOutput() const = 0;     // cbModeFreqOut
    virtual bool errorMode() const = 0;      // cbErrMode
    virtual bool networkMode() const = 0;    // cbSetingProperty
    virtual int portAssignment() const = 0;  // cbConfigPort item, -1 when none
    virtual void showExtendedSwitches(bool freqOutput, bool errorMode, bool networkMode, int portAssignment) = 0;
    virtual bool inclinometerOutput() const = 0;  // cbModeIncl
    virtual void showInclinometerOutput(bool on) = 0;
    virtual int inclinometerAddress() const = 0;  // cbVisableIncAdr item
    virtual void showInclinometerAddress(int address) = 0;

    virtual void showSupplyVoltage(const QString& volts) = 0;  // edDC
};

// TabSheet2: the calibration page.
class CalibrationView {
public:
    virtual ~CalibrationView() = default;
    // cbFlesh: the probe variant chosen.
    virtual int probeVariantIndex() const = 0;
    // Selects a variant without running the list's select handler.
    virtual void selectProbeVariant(int item) = 0;
    virtual void showOffsets(int capDac, int capOff) = 0;  // meCAPDAC, meCAPOFF
    virtual void showCapDac(int value) = 0;                // meCAPDAC, two digits
    virtual void showCapOff(int value) = 0;                // meCAPOFF, five digits
    // The numbers in meCAPDAC and meCAPOFF; nothing for a text that is not one.
    virtual std::optional<int> capDacText() const = 0;
    virtual std::optional<int> capOffText() const = 0;
    virtual int capDacPosition() const = 0;  // UpDownCAPDAC, 0 .. 63
    virtual int capOffPosition() const = 0;  // UpDownCAPOFF, -32768 .. 32767
    virtual void showProbeLength(const QString& text) = 0;  // edLongDA
    // sbModeFSM: the full-scale switch of the page.
    virtual bool sbModeFSMDown() const = 0;
    virtual void showSbModeFSM(bool down) = 0;
};

// The two bounds of the scale.
enum class ScaleEnd { Start, End };

// TabSheet5: the scale page of firmware 5.
class ScaleView {
public:
    virtual ~ScaleView() = default;
    // The bound's four edits and its track bar.
    virtual void showBound(ScaleEnd end, const ScaleBound& bound) = 0;
    virtual int boundValue(ScaleEnd end) const = 0;  // seUpVal, seDownVal
    // SpeedButton1: the full-scale switch of the page.
    virtual bool speedButton1Down() const = 0;
    virtual void showSpeedButton1(bool down) = 0;
};

// TabSheet6: the scale page of firmware 8, with the FSM calculation parameters.
class FsmScaleView {
public:
    virtual ~FsmScaleView() = default;
    virtual void showFsmBounds(int offset, int scale) = 0;
    virtual int fsmOffset() const = 0;  // seFSMOffset
    virtual int fsmScale() const = 0;   // seFSMScale
    virtual bool modeFsm() const = 0;   // cbModeFSM
    virtual void showModeFsm(bool on) = 0;
    virtual bool hub() const = 0;       // cbHUBonOff
    virtual void showHub(bool on) = 0;
    virtual bool autoReference() const = 0;    // rbFRMAutoRef
    virtual bool manualReference() const = 0;  // rbFRMRef
    virtual void showAutoReference(bool autoReference) = 0;
    virtual int probeType() const = 0;            // cbFMSCALCPARAM item
    virtual int permittivityPosition() const = 0;  // udOrsana
    virtual void showFsmCalc(const TFsmCalcParams& params) = 0;
    // The zero-length capacitance and the permittivity: each an edit (its text as shown, blanks
    // included) and an up-down in hundredths; setting either runs nothing.
    virtual QString zeroLenText() const = 0;  // meZeroLen
    virtual void showZeroLenText(const QString& text) = 0;
    virtual int zeroLenPosition() const = 0;  // udZeroLen
    virtual void showZeroLenPosition(int position) = 0;
    virtual QString permittivityText() const = 0;  // meOrsana
    virtual void showPermittivityText(const QString& text) = 0;
    virtual void showPermittivityPosition(int position) = 0;
};

// TabSheet7: the coordination page.
class CoordinationView {
public:
    virtual ~CoordinationView() = default;
    virtual int azimuthPosition() const = 0;  // udAzz, tenths of a degree
    virtual void showAzimuth(float degrees) = 0;
    virtual void showAngles(const QString& x, const QString& y) = 0;  // Label92, Label93
    // Button9 and Button10 follow the inclinometer poll.
    virtual void showPollRunning(bool running) = 0;
};

// The engineering checks of TabSheet1: the checks against the stored references, the absolute
// capacitance, the scale, the empty probe and the temperature reference.
class ChecksView {
public:
    virtual ~ChecksView() = default;
    virtual bool refZHDown() const = 0;     // bbControlRefZH: point "А"
    virtual bool refZLDown() const = 0;     // bbControlRefZL: point "В"
    virtual bool refZNullDown() const = 0;  // bbControlRefZNull: the empty probe
    virtual bool absoluteDown() const = 0;  // bbAbsoluteSll: the absolute capacitance shown
    // The three check buttons and their radio buttons, without running the buttons' handlers.
    virtual void showChecks(bool refZH, bool refZL, bool refZNull) = 0;
    virtual void showPointA(const QString& text, const QString& hint) = 0;  // edRefZH
    virtual void showPointB(const QString& text, const QString& hint) = 0;  // edRefZL
    virtual void showPointBHint(const QString& hint) = 0;
    virtual void clearNullCheck() = 0;  // edMetrNull, edTermo
    // READ_CAL_DATA's values: edRefNull and edRefT.
    virtual void showCalData(const QString& nominal, int temperature) = 0;
    virtual void showScale(const QString& range, const QString& zoom) = 0;  // edDiap, edZoom
    virtual QString temperatureOffsetText() const = 0;  // edTermoRef
};

// Load_U.TForm2: the progress of a search or of the probe-length estimate, shown over the main
// form, which takes no input meanwhile.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    // Position 0; an empty caption keeps the last one.
    virtual void showProgress(const QString& caption, const QString& comment, int maximum) = 0;
    virtual void setProgressPosition(int position) = 0;
    virtual void setAttemptLabel(const QString& text) = 0;  // lbSprob
    // Hides the window; the main form takes input again and has the focus.
    virtual void hideProgress() = 0;
    virtual bool progressShown() const = 0;
};

// Every view the core talks to.
struct MachineViews {
    MachineView& link;
    PagesView& pages;
    GeneralView& general;
    CalibrationView& calibration;
    ScaleView& scale;
    FsmScaleView& fsm;
    CoordinationView& coordination;
    ChecksView& checks;
    ProgressView& progress;
};

}  // namespace brindor
