/*
 * Builds the page that sets the start and the end of a stretched scale, and switches stretching on
 * or off through switchScaleStretch. Each end is an End bundle of a code, level, frequency and
 * percent edit plus an inverted track bar, so one set of converters serves both ends. converting_
 * stops the edits' change handlers from feeding into each other while one of them converts. Mode
 * frames and live levels arrive through showModeFrame and showLevel. The mouse over the two groups
 * drives the host's probe hint.
 */
#include "src/quarvel/devices/scale_stretching_page.h"

#include "src/quarvel/devices/device_controls.h"
#include "src/quarvel/devices/device_frame.h"
#include "src/quarvel/devices/device_window_host.h"

#include "platform/gui/controls.h"
#include "platform/gui/named.h"
#include "src/quarvel/devices/core/report_mode.h"
#include "src/quarvel/devices/core/scale_units.h"
#include "src/quarvel/devices/core/write_tally.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quarvel {

namespace {

using platform::labelFor;
using platform::named;
using platform::progressGauge;
using platform::spinBox;

// The largest capacitance code. It is the maximum of the code edits, the track bars and the gauge,
// and the value that bar positions are subtracted from.
constexpr int kLargestCode = 65535;

// A vertical track bar at position p stands for C = 65535 - p: 65535 at the top, 0 at the bottom.
QSlider* codeTrackBar(const char* name, QWidget* parent)
{
    auto* bar = platform::trackBar(name, kLargestCode, parent);
    bar->setInvertedAppearance(true);
    bar->setInvertedControls(true);
    // A page step of 65535 / 20 = 3276 code units.
    bar->setPageStep(kLargestCode / 20);
    bar->setValue(kLargestCode);
    return bar;
}

}  // namespace

ScaleStretchingPage::ScaleStretchingPage(DeviceFrame& frame, QWidget* parent)
    : DevicePage(PageKind::ScaleStretching, parent), frame_(frame)
{
    // TForm5 windows name the next button Button3; every other kind names it bbNext.
    buildLayout(frame.row().kind == DeviceWindowKind::TForm5 ? "Button3" : "bbNext");
    // The End bundles can only be filled after buildLayout has created the widgets they point to.
    start_ = {spCodeC0, spCodeN0, spCodeFreq0, spCodeProc0, TrackBar2};
    end_ = {spCodeCEnd, spCodeNEnd, spCodeFreqEnd, spCodeProcEnd, TrackBar1};

    onSpinChange(spCodeC0, [this] { spCodeC0Change(); });
    onSpinChange(spCodeCEnd, [this] { spCodeCEndChange(); });
    onSpinChange(spCodeN0, [this] { spCodeN0Change(); });
    onSpinChange(spCodeNEnd, [this] { spCodeNEndChange(); });
    onSpinChange(spCodeFreq0, [this] { spCodeFreq0Change(); });
    onSpinChange(spCodeFreqEnd, [this] { spCodeFreqEndChange(); });
    onSpinChange(spCodeProc0, [this] { spCodeProc0Change(); });
    onSpinChange(spCodeProcEnd, [this] { spCodeProcEndChange(); });
    connect(TrackBar2, &QSlider::valueChanged, this, [this] { TrackBar2Change(); });
    connect(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });
    onButtonClick(bbEnterFMSOffSet, [this] { bbEnterFMSOffSetClick(); });
    onButtonClick(bbEnterFMSScale, [this] { bbEnterFMSScaleClick(); });
    onCheckBoxClick(cbFMSMode, [this] { cbFMSModeClick(); });
    onButtonClick(NextButton, [this] { frame_.EnterCalibrationPage(); });
    GroupBox4->installEventFilter(this);
    GroupBox5->installEventFilter(this);
}

// An Enter on either group shows that group's hint, and a Leave on either group clears the hint
// through GroupBox5MouseLeave. The event is still passed on afterwards.
bool ScaleStretchingPage::eventFilter(QObject* watched, QEvent* event)
{
    // Moving onto a control inside a group leaves the group entered.
    if (event->type() == QEvent::Enter)
        watched == GroupBox4 ? GroupBox4MouseMove() : GroupBox5MouseMove();
    else if (event->type() == QEvent::Leave)
        GroupBox5MouseLeave();
    return DevicePage::eventFilter(watched, event);
}

// TForm5 leaves the panel's expanded state as it is.
void ScaleStretchingPage::GroupBox4MouseMove()
{
    frame_.host().showProbeHint(ProbeHint::Start, frame_.row().kind != DeviceWindowKind::TForm5);
}

void ScaleStretchingPage::GroupBox5MouseMove()
{
    frame_.host().showProbeHint(ProbeHint::End, frame_.row().kind != DeviceWindowKind::TForm5);
}

void ScaleStretchingPage::GroupBox5MouseLeave()
{
    frame_.host().showProbeHint(ProbeHint::None, frame_.row().kind != DeviceWindowKind::TForm5);
}

void ScaleStretchingPage::buildLayout(const char* nextButton)
{
    auto* page = new QVBoxLayout(this);
    auto* ends = new QHBoxLayout;

    GroupBox4 = named<QGroupBox>("GroupBox4", this);
    auto* startForm = new QFormLayout(GroupBox4);
    spCodeC0 = spinBox("spCodeC0", 0, kLargestCode, GroupBox4);
    // The level edits start with the range of data class 0. setLevel and levelChanged later set
    // the maximum for the current data class.
    spCodeN0 = spinBox("spCodeN0", 0, levelRangeOf(0).maximum, GroupBox4);
    spCodeFreq0 = spinBox("spCodeFreq0", kLowestHertz, kHighestHertz, GroupBox4);
    spCodeProc0 = spinBox("spCodeProc0", 0, 100, GroupBox4);
    Label12 = labelFor("Label12", spCodeC0, GroupBox4);
    Label13 = labelFor("Label13", spCodeN0, GroupBox4);
    Label14 = labelFor("Label14", spCodeFreq0, GroupBox4);
    Label15 = labelFor("Label15", spCodeProc0, GroupBox4);
    bbEnterFMSOffSet = named<QPushButton>("bbEnterFMSOffSet", GroupBox4);
    startForm->addRow(Label12, spCodeC0);
    startForm->addRow(Label13, spCodeN0);
    startForm->addRow(Label14, spCodeFreq0);
    startForm->addRow(Label15, spCodeProc0);
    startForm->addRow(bbEnterFMSOffSet);
    ends->addWidget(GroupBox4, 1);

    TrackBar2 = codeTrackBar("TrackBar2", this);
    Gauge2 = progressGauge("Gauge2", kLargestCode, this);
    Gauge2->setOrientation(Qt::Vertical);
    TrackBar1 = codeTrackBar("TrackBar1", this);
    ends->addWidget(TrackBar2);
    ends->addWidget(Gauge2);
    ends->addWidget(TrackBar1);

    GroupBox5 = named<QGroupBox>("GroupBox5", this);
    auto* endForm = new QFormLayout(GroupBox5);
    spCodeCEnd = spinBox("spCodeCEnd", 0, kLargestCode, GroupBox5);
    spCodeNEnd = spinBox("spCodeNEnd", 0, levelRangeOf(0).maximum, GroupBox5);
    spCodeFreqEnd = spinBox("spCodeFreqEnd", kLowestHertz, kHighestHertz, GroupBox5);
    spCodeProcEnd = spinBox("spCodeProcEnd", 0, 100, GroupBox5);
    Label19 = labelFor("Label19", spCodeCEnd, GroupBox5);
    Label18 = labelFor("Label18", spCodeNEnd, GroupBox5);
    Label17 = labelFor("Label17", spCodeFreqEnd, GroupBox5);
    Label16 = labelFor("Label16", spCodeProcEnd, GroupBox5);
    bbEnterFMSScale = named<QPushButton>("bbEnterFMSScale", GroupBox5);
    endForm->addRow(Label19, spCodeCEnd);
    endForm->addRow(Label18, spCodeNEnd);
    endForm->addRow(Label17, spCodeFreqEnd);
    endForm->addRow(Label16, spCodeProcEnd);
    endForm->addRow(bbEnterFMSScale);
    ends->addWidget(GroupBox5, 1);
    page->addLayout(ends, 1);

    GroupBox6 = named<QGroupBox>("GroupBox6", this);
    auto* mode = new QHBoxLayout(GroupBox6);
    cbFMSMode = named<QCheckBox>("cbFMSMode", GroupBox6);
    mode->addWidget(cbFMSMode);
    page->addWidget(GroupBox6);

    bottomRow_ = new QHBoxLayout;
    NextButton = named<QPushButton>(nextButton, this);
    bottomRow_->addStretch(1);
    bottomRow_->addWidget(NextButton);
    page->addLayout(bottomRow_);

    // Tab goes down the start group, along the bars, then down the end group.
    setTabOrder(bbEnterFMSOffSet, TrackBar2);
    setTabOrder(TrackBar2, TrackBar1);
    setTabOrder(TrackBar1, spCodeCEnd);
}

int ScaleStretchingPage::DataClass() const { return frame_.host().state().DataClass(); }

void ScaleStretchingPage::setLevel(End& end, int level)
{
    // The maximum is set before the value, so a level valid for the current class is not clamped
    // by a range left over from another class.
    end.level->setMaximum(levelRangeOf(DataClass()).maximum);
    end.level->setValue(level);
}

void ScaleStretchingPage::codeChanged(End& end)
{
    // Only the code handler goes on past converting_. When another unit's handler sets the code,
    // the units are left alone but the bar still moves. For example, C = 1000 puts the bar at
    // 64535, and TrackBar change writes 65535 - 64535 = 1000 back, which is no change, so the loop
    // ends.
    if (!converting_) {
        converting_ = true;
        const int code = end.code->value();
        setLevel(end, codeToLevel(code, DataClass()));
        end.hertz->setValue(CodeToFrequency(static_cast<uint16_t>(code)));
        end.percent->setValue(codeToPercent(code));
        converting_ = false;
    }
    // The bar follows the code even when another unit changed it.
    end.bar->setValue(kLargestCode - end.code->value());
}

void ScaleStretchingPage::levelChanged(End& end)
{
    if (converting_)
        return;
    converting_ = true;
    // The level as shown, even above the maximum of a narrower data width.
    const int level = end.level->value();
    // Reading the level before setMaximum matters, because setMaximum clamps the edit and the code
    // must come from the value as typed.
    end.level->setMaximum(levelRangeOf(DataClass()).maximum);
    // The frequency and percent are then derived from the code the edit accepted, so they agree
    // with the code shown.
    end.code->setValue(levelToCode(level, DataClass()));
    end.hertz->setValue(CodeToFrequency(static_cast<uint16_t>(end.code->value())));
    end.percent->setValue(codeToPercent(end.code->value()));
    converting_ = false;
}

void ScaleStretchingPage::hertzChanged(End& end)
{
    if (converting_)
        return;
    converting_ = true;
    // Every unit is derived from the one code value rather than from each other.
    end.code->setValue(frequencyToCode(end.hertz->value()));
    setLevel(end, codeToLevel(end.code->value(), DataClass()));
    end.percent->setValue(codeToPercent(end.code->value()));
    converting_ = false;
}

void ScaleStretchingPage::percentChanged(End& end)
{
    if (converting_)
        return;
    converting_ = true;
    end.code->setValue(percentToCode(end.percent->value()));
    setLevel(end, codeToLevel(end.code->value(), DataClass()));
    end.hertz->setValue(CodeToFrequency(static_cast<uint16_t>(end.code->value())));
    converting_ = false;
}

// Each edit's handler only picks its end and its unit: start_ is the GroupBox4 side and end_ the
// GroupBox5 side.
void ScaleStretchingPage::spCodeC0Change() { codeChanged(start_); }
void ScaleStretchingPage::spCodeCEndChange() { codeChanged(end_); }
void ScaleStretchingPage::spCodeN0Change() { levelChanged(start_); }
void ScaleStretchingPage::spCodeNEndChange() { levelChanged(end_); }
void ScaleStretchingPage::spCodeFreq0Change() { hertzChanged(start_); }
void ScaleStretchingPage::spCodeFreqEndChange() { hertzChanged(end_); }
void ScaleStretchingPage::spCodeProc0Change() { percentChanged(start_); }
void ScaleStretchingPage::spCodeProcEndChange() { percentChanged(end_); }
// A track bar writes into its code edit, whose handler converts the other units and sets the bar
// to the same position again.
void ScaleStretchingPage::TrackBar2Change() { spCodeC0->setValue(kLargestCode - TrackBar2->value()); }
void ScaleStretchingPage::TrackBar1Change() { spCodeCEnd->setValue(kLargestCode - TrackBar1->value()); }
// The live C from the host's state becomes the start code; bbEnterFMSScaleClick does the same for
// the end code.
void ScaleStretchingPage::bbEnterFMSOffSetClick() { spCodeC0->setValue(frame_.host().state().codeC()); }
void ScaleStretchingPage::bbEnterFMSScaleClick() { spCodeCEnd->setValue(frame_.host().state().codeC()); }

void ScaleStretchingPage::cbFMSModeClick()
{
    const bool on = cbFMSMode->isChecked();
    // Whether this page is the frame's current page goes to switchScaleStretch together with both
    // codes.
    const bool shown = frame_.currentPage() == this;
    const StretchSwitch result = switchScaleStretch(frame_.host(), on, shown, static_cast<uint16_t>(spCodeC0->value()),
                                                    static_cast<uint16_t>(spCodeCEnd->value()));
    // A message code of 0 means there is nothing to show.
    if (result.message != 0)
        frame_.showMessage(writeMessageText(result.message, result.unwritten));
    // The box goes back once; the run for the state it went back to sets nothing back, so a silent
    // sensor costs two writes of byte B and no more.
    if (result.setBack && !settingBack_) {
        settingBack_ = true;
        // setChecked re-enters cbFMSModeClick, and settingBack_ stops that nested run from
        // flipping the box a second time.
        cbFMSMode->setChecked(!on);
        settingBack_ = false;
    }
    // This runs after any set-back, so the controls follow the box's final state.
    modeSwitched();
}

// The lock is virtual, so a derived page may extend it.
void ScaleStretchingPage::modeSwitched() { EnableScaleStretchControls(!cbFMSMode->isChecked()); }

void ScaleStretchingPage::EnableScaleStretchControls(bool enabled)
{
    // The mode box and the next button are not in this list and stay enabled either way.
    for (QWidget* w : std::initializer_list<QWidget*> {
             Label12, Label13, Label14, Label15, Label16, Label17, Label18, Label19, spCodeC0, spCodeN0, spCodeFreq0,
             spCodeProc0, spCodeCEnd, spCodeNEnd, spCodeFreqEnd, spCodeProcEnd, TrackBar1, TrackBar2,
             bbEnterFMSOffSet, bbEnterFMSScale})
        w->setEnabled(enabled);
}

void ScaleStretchingPage::showModeFrame(const sensor::ModeFrame& mode)
{
    // The box first: its handler runs with the codes the edits hold at this moment.
    cbFMSMode->setChecked((mode.reportMode2 & report_mode::kScaleStretch) != 0);
    // Each setValue runs the code handler, which converts the other units and moves that end's
    // bar.
    spCodeC0->setValue(mode.fmsOffset);
    spCodeCEnd->setValue(mode.fmsScale);
}

void ScaleStretchingPage::showLevel(const DeviceState& state, bool) { Gauge2->setValue(state.codeC()); }

void ScaleStretchingPage::beforeRefresh()
{
    // Zeroing the codes also zeroes the other units through the code handlers and moves both bars
    // to the bottom.
    spCodeCEnd->setValue(0);
    spCodeC0->setValue(0);
}

void ScaleStretchingPage::procedureRunning(bool running) { NextButton->setEnabled(!running); }

}  // namespace quarvel
