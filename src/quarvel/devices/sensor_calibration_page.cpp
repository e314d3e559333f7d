/*
 * Builds the page for choosing or detecting the probe class and, for the custom-length row,
 * setting that probe's zero by hand or automatically. Each manual choice is written straight to
 * the host's handlerCommand1 link. The automatic searches first disable the page's controls and
 * the poll, then start the frame's probe procedure with this page. The page's overrides
 * StepScanProgress, ShowProbeTypeInWindow and giveControlsBack take the progress and the result
 * and restore the controls. Live codes go to the live-codes group, and the stretching mode goes to
 * the host.
 */
#include "src/quarvel/devices/sensor_calibration_page.h"

#include "src/quarvel/devices/calibration_page_parts.h"
#include "src/quarvel/devices/device_controls.h"
#include "src/quarvel/devices/device_frame.h"
#include "src/quarvel/devices/device_window_host.h"

#include "platform/gui/controls.h"
#include "platform/gui/named.h"
#include "src/quarvel/devices/core/probe_class.h"
#include "src/quarvel/devices/core/report_mode.h"
#include "src/quarvel/devices/core/scale_units.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace quarvel {

namespace {

using platform::labelFor;
using platform::named;
using platform::spinBox;

// seCapDac steps by 1 up to this limit, and seCapOff steps by kOffsetStep over 0..65535.
constexpr int kLargestDac = 62;
constexpr int kOffsetStep = 50;

QStringList probeRowTexts()
{
    QStringList texts;
    for (const char* text : kProbeRowTexts)
        texts << QString::fromUtf8(text);
    return texts;
}

// A spin edit changed by its arrows only.
QSpinBox* arrowsOnly(const char* name, int maximum, int step, QWidget* parent)
{
    auto* spin = spinBox(name, 0, maximum, parent);
    spin->setSingleStep(step);
    // Making the inner line edit read-only blocks typing and leaves the arrow buttons and arrow
    // keys.
    spin->findChild<QLineEdit*>()->setReadOnly(true);
    // The edit starts disabled; EnableZeroSettings and EnableCalibrationControls turn it on.
    spin->setEnabled(false);
    return spin;
}

}  // namespace

SensorCalibrationPage::SensorCalibrationPage(DeviceFrame& frame, QWidget* parent)
    : DevicePage(PageKind::SensorCalibration, parent), frame_(frame)
{
    auto* page = new QVBoxLayout(this);

    GroupBox1 = new ProbeChoiceGroup(probeRowTexts(), this);
    page->addWidget(GroupBox1);

    GroupBox2 = named<QGroupBox>("GroupBox2", this);
    auto* zero = new QGridLayout(GroupBox2);
    seCapDac = arrowsOnly("seCapDac", kLargestDac, 1, GroupBox2);
    Label1 = labelFor("Label1", seCapDac, GroupBox2);
    seCapOff = arrowsOnly("seCapOff", 65535, kOffsetStep, GroupBox2);
    Label2 = labelFor("Label2", seCapOff, GroupBox2);
    bbAutoFindZero = named<QPushButton>("bbAutoFindZero", GroupBox2);
    bbAutoFindZero->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*> {Label1, Label2})
        w->setEnabled(false);
    zero->addWidget(Label1, 0, 0);
    zero->addWidget(seCapDac, 0, 1);
    zero->addWidget(Label2, 1, 0);
    zero->addWidget(seCapOff, 1, 1);
    zero->addWidget(bbAutoFindZero, 2, 0, 1, 2);
    page->addWidget(GroupBox2);
    // The group stays hidden until a custom-length row is selected or reported.
    GroupBox2->hide();

    GroupBox3 = new LiveCodesGroup(this);
    page->addWidget(GroupBox3);
    page->addStretch(1);

    progressRow = new ProgressRow(this);
    page->addLayout(progressRow);

    onComboSelect(GroupBox1->cbTypeProbe, [this](int row) { cbTypeProbeSelect(row); });
    onSpinChange(seCapDac, [this] { seCapDacChange(); });
    onSpinChange(seCapOff, [this] { seCapOffChange(); });
    onButtonClick(GroupBox1->bbFindProbe, [this] { bbFindProbeClick(); });
    onButtonClick(bbAutoFindZero, [this] { bbAutoFindZeroClick(); });
    // This next button moves to the frame's next tab, not to a fixed page.
    onButtonClick(progressRow->bbNextPage2, [this] { frame_.nextTab(); });
}

void SensorCalibrationPage::cbTypeProbeSelect(int row)
{
    // The length is written before EnableZeroSettings reads the zero values back from the link.
    frame_.host().handlerCommand1().SetSondLen(sondLenOfRow(row));
    EnableZeroSettings(isCustomLengthRow(row));
}

void SensorCalibrationPage::EnableZeroSettings(bool show)
{
    GroupBox2->setVisible(show);
    // isEnabledTo(this) follows the probe combo's state, so while a procedure has the controls
    // disabled, a newly shown zero group stays disabled too.
    const bool enabled = show && GroupBox1->cbTypeProbe->isEnabledTo(this);
    for (QWidget* w : std::initializer_list<QWidget*> {seCapDac, seCapOff, bbAutoFindZero, Label1, Label2})
        w->setEnabled(enabled);
    // A value that came back runs its edit's change handler where it differs, which writes it back
    // (a CapDacA above 62 as 62); one without a reply leaves the edit and writes nothing.
    const ZeroValues values = readZeroValues(frame_.host().handlerCommand1());
    if (values.capDacA)
        seCapDac->setValue(*values.capDacA);
    if (values.capOff)
        seCapOff->setValue(*values.capOff);
}

void SensorCalibrationPage::EnableCalibrationControls(bool on)
{
    if (on)
        frame_.startPolling();
    else
        frame_.stopPolling();
    // The zero controls are switched here even while their group is hidden.
    for (QWidget* w : std::initializer_list<QWidget*> {GroupBox1->cbTypeProbe, GroupBox1->bbFindProbe, seCapDac,
                                                        seCapOff, bbAutoFindZero, Label1, Label2})
        w->setEnabled(on);
}

void SensorCalibrationPage::seCapDacChange()
{
    // The 8-bit cast fits, because the edit's maximum is 62.
    frame_.host().handlerCommand1().SetCapDacA(static_cast<uint8_t>(seCapDac->value()));
}

void SensorCalibrationPage::seCapOffChange()
{
    frame_.host().handlerCommand1().SetCapOff(static_cast<uint16_t>(seCapOff->value()));
}

void SensorCalibrationPage::bbFindProbeClick()
{
    EnableCalibrationControls(false);
    // The page is handed over as the procedure's target.
    frame_.startProbeProcedure(ScanMode::FindProbeType, *this);
}

void SensorCalibrationPage::bbAutoFindZeroClick()
{
    EnableCalibrationControls(false);
    frame_.startProbeProcedure(ScanMode::FindZero, *this);
}

void SensorCalibrationPage::showProbeRow(uint8_t sondLen)
{
    const std::optional<int> row = probeRowOf(sondLen);
    // A length with no row in the list leaves the selection as it was.
    if (!row)
        return;
    GroupBox1->cbTypeProbe->setCurrentIndex(*row);
    // Only a custom-length row opens the zero group here; a standard row does not hide a group
    // already shown.
    if (isCustomLengthRow(*row))
        EnableZeroSettings(true);
}

void SensorCalibrationPage::showProbeLength(uint8_t sondLen) { showProbeRow(sondLen); }

void SensorCalibrationPage::showModeFrame(const sensor::ModeFrame& mode)
{
    frame_.host().setFMSScaleBox((mode.reportMode2 & report_mode::kScaleStretch) != 0);
}

void SensorCalibrationPage::showLevel(const DeviceState& state, bool)
{
    GroupBox3->showCodes(state);
}

void SensorCalibrationPage::afterRefresh(bool current)
{
    // The help shows only when this page is current and the state reports a stretched scale.
    frame_.host().showScaleStretchHelp(current && frame_.host().state().scaleStretched());
}

void SensorCalibrationPage::procedureRunning(bool running) { progressRow->bbNextPage2->setEnabled(!running); }

void SensorCalibrationPage::StepScanProgress()
{
    QProgressBar* bar = progressRow->ProgressBar1;
    // The bar steps by one and stops at its maximum.
    bar->setValue(std::min(bar->value() + 1, bar->maximum()));
}

void SensorCalibrationPage::ShowProbeTypeInWindow()
{
    THandlerCommand1& link = frame_.host().handlerCommand1();
    const uint8_t sondLen = link.GetSondLen();
    // Without a reply the list keeps the row it showed.
    if (link.Conected() && link.ErrorRead)
        showProbeRow(sondLen);
    // The controls come back whether or not a reply arrived.
    giveControlsBack();
}

void SensorCalibrationPage::giveControlsBack()
{
    // The bar returns to its minimum before the controls and the poll are turned back on.
    progressRow->ProgressBar1->setValue(progressRow->ProgressBar1->minimum());
    EnableCalibrationControls(true);
}

}  // namespace quarvel
