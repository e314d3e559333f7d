/*
 * Builds and drives the scale-stretching page: a lower-limit spin box, a manual or automatic
 * choice for the upper limit with one group for each, and the scale-stretching and HUB mode boxes.
 * Sensor values reach the page through showModeFrame, showProbeReference and the reload button.
 * Values go back to the sensor only through Button5Click, which the two mode boxes' handlers call
 * after re-enabling the groups. Which groups are enabled depends on both boxes and the radio
 * choice together, so each Enable method recomputes from that shared widget state rather than from
 * its argument alone.
 */
#include "src/quarvel/devices/kw_scale_stretching_page.h"

#include "src/quarvel/devices/device_controls.h"
#include "src/quarvel/devices/device_frame.h"
#include "src/quarvel/devices/device_window_host.h"

#include "platform/gui/controls.h"
#include "platform/gui/named.h"
#include "src/quarvel/devices/core/masked_number.h"
#include "src/quarvel/devices/core/report_mode.h"
#include "src/quarvel/devices/core/write_tally.h"
#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quarvel {

namespace {

using platform::labelFor;
using platform::named;
using platform::spinBox;

// Top of both limit spin boxes. values() sends the limits as uint16_t, so any value the boxes
// allow fits.
constexpr int kLargestCode = 65535;
// Number of items in cbTypeProbe. A probe type at or above it has no list item, and no
// ZeroCapacitance entry is looked up for it.
constexpr int kProbeTypes = 8;
constexpr double kZeroCapacitanceStep = 0.01;
constexpr double kPermittivityStep = 0.1;

}  // namespace

KwScaleStretchingPage::KwScaleStretchingPage(DeviceFrame& frame, QWidget* parent)
    : DevicePage(PageKind::ScaleStretching, parent), frame_(frame)
{
    // The widgets must exist before the handlers below are attached to them.
    buildLayout();
    onButtonClick(bbReloadFMS, [this] { bbReloadFMSClick(); });
    onButtonClick(Button5, [this] { Button5Click(); });
    // Next only moves to the following tab; it writes nothing.
    onButtonClick(bbNextPage2, [this] { frame_.nextTab(); });
    onCheckBoxClick(cbFMSMode, [this] { cbFMSModeClick(); });
    onCheckBoxClick(cbHUBMode, [this] { cbHUBModeClick(); });
    onRadioGroupClick(rgModeRefFMSScale, [this] { rgModeRefFMSScaleClick(); });
    onComboSelect(cbTypeProbe, [this](int) { cbTypeProbeSelect(); });
    onButtonClick(Button3, [this] { Button3Click(); });
    onButtonClick(Button4, [this] { Button4Click(); });
    // Up and Down are separate buttons, and each steps its masked edit one way.
    onButtonClick(SpinButton1->Up, [this] { SpinButton1UpClick(); });
    onButtonClick(SpinButton1->Down, [this] { SpinButton1DownClick(); });
    onButtonClick(SpinButton2->Up, [this] { SpinButton2UpClick(); });
    onButtonClick(SpinButton2->Down, [this] { SpinButton2DownClick(); });
}

void KwScaleStretchingPage::buildLayout()
{
    auto* page = new QVBoxLayout(this);
    auto* limits = new QHBoxLayout;

    GroupBox1 = named<QGroupBox>("GroupBox1", this);
    auto* lower = new QGridLayout(GroupBox1);
    SpinEdit2 = spinBox("SpinEdit2", 0, kLargestCode, GroupBox1);
    Label3 = labelFor("Label3", SpinEdit2, GroupBox1);
    Button3 = named<QPushButton>("Button3", GroupBox1);
    lower->addWidget(Label3, 0, 0);
    lower->addWidget(SpinEdit2, 0, 1);
    lower->addWidget(Button3, 1, 0, 1, 2);
    limits->addWidget(GroupBox1);

    rgModeRefFMSScale = named<RadioGroup>("rgModeRefFMSScale", this);
    // FillUpperLimitModes: manual and automatic, in two columns, none chosen until a read.
    rgModeRefFMSScale->setItems({captionText(caption::kManualUpperLimit), captionText(caption::kManualUpperLimit + 1)},
                                2);
    // -1 leaves both items unchecked, so the page shows no upper-limit mode until showModeFrame
    // sets one.
    rgModeRefFMSScale->setItemIndex(-1);

    GroupBox2 = named<QGroupBox>("GroupBox2", this);
    auto* manual = new QGridLayout(GroupBox2);
    SpinEdit1 = spinBox("SpinEdit1", 0, kLargestCode, GroupBox2);
    Label2 = labelFor("Label2", SpinEdit1, GroupBox2);
    Button4 = named<QPushButton>("Button4", GroupBox2);
    manual->addWidget(Label2, 0, 0);
    manual->addWidget(SpinEdit1, 0, 1);
    manual->addWidget(Button4, 1, 0, 1, 2);

    GroupBox3 = named<QGroupBox>("GroupBox3", this);
    auto* automatic = new QGridLayout(GroupBox3);
    cbTypeProbe = named<QComboBox>("cbTypeProbe", GroupBox3);
    // FillProbeTypes: the types 0 to 7, none chosen.
    for (int type = 0; type < kProbeTypes; ++type)
        cbTypeProbe->addItem(QString::number(type));
    // -1 keeps the type list without a choice until showProbeReference picks the sensor's type.
    cbTypeProbe->setCurrentIndex(-1);
    Label4 = labelFor("Label4", cbTypeProbe, GroupBox3);
    MaskEdit1 = named<MaskedNumberEdit>("MaskEdit1", kZeroCapacitanceFormat, GroupBox3);
    Label5 = labelFor("Label5", MaskEdit1, GroupBox3);
    SpinButton1 = named<SpinButton>("SpinButton1", GroupBox3);
    MaskEdit2 = named<MaskedNumberEdit>("MaskEdit2", kPermittivityFormat, GroupBox3);
    Label6 = labelFor("Label6", MaskEdit2, GroupBox3);
    SpinButton2 = named<SpinButton>("SpinButton2", GroupBox3);
    automatic->addWidget(Label4, 0, 0);
    automatic->addWidget(cbTypeProbe, 0, 1);
    automatic->addWidget(Label5, 1, 0);
    automatic->addWidget(MaskEdit1, 1, 1);
    automatic->addWidget(SpinButton1, 1, 2);
    automatic->addWidget(Label6, 2, 0);
    automatic->addWidget(MaskEdit2, 2, 1);
    automatic->addWidget(SpinButton2, 2, 2);

    auto* modes = new QVBoxLayout;
    modes->addWidget(rgModeRefFMSScale);
    auto* upperLimits = new QHBoxLayout;
    upperLimits->addWidget(GroupBox2);
    upperLimits->addWidget(GroupBox3);
    modes->addLayout(upperLimits);
    limits->addLayout(modes, 1);
    page->addLayout(limits);

    GroupBox4 = named<QGroupBox>("GroupBox4", this);
    auto* mode = new QVBoxLayout(GroupBox4);
    cbHUBMode = named<QCheckBox>("cbHUBMode", GroupBox4);
    Label7 = named<QLabel>("Label7", GroupBox4);
    Label7->setWordWrap(true);
    cbFMSMode = named<QCheckBox>("cbFMSMode", GroupBox4);
    mode->addWidget(cbHUBMode);
    mode->addWidget(Label7);
    mode->addWidget(cbFMSMode);
    page->addWidget(GroupBox4);
    page->addStretch(1);

    auto* buttons = new QHBoxLayout;
    Button5 = named<QPushButton>("Button5", this);
    // Button5 stays hidden: the write runs from the mode boxes' handlers.
    Button5->hide();
    bbReloadFMS = named<QPushButton>("bbReloadFMS", this);
    bbNextPage2 = named<QPushButton>("bbNextPage2", this);
    buttons->addStretch(1);
    for (QPushButton* b : {Button5, bbReloadFMS, bbNextPage2})
        buttons->addWidget(b);
    page->addLayout(buttons);

    // The radio items are made with the group: Tab reaches them after the lower limit.
    QWidget* previous = Button3;
    for (QAbstractButton* item : rgModeRefFMSScale->items()) {
        setTabOrder(previous, item);
        previous = item;
    }
    setTabOrder(previous, SpinEdit1);
}

void KwScaleStretchingPage::bbReloadFMSClick()
{
    // A false result from the read is reported as a read/write error; nothing else on the page
    // changes here.
    if (!frame_.readScaleStretching())
        frame_.showMessage(captionText(caption::kReadWriteError));
}

void KwScaleStretchingPage::Button5Click()
{
    // The write takes the whole page at once through values(), and writeKwScale decides what to
    // send and what to report.
    const KwScaleOutcome outcome = writeKwScale(frame_.host(), frame_.model(), values());
    // Message 0 means there is nothing to report. Any other message is shown together with what
    // stayed unwritten.
    if (outcome.message != 0)
        frame_.showMessage(writeMessageText(outcome.message, outcome.unwritten));
    if (!outcome.uncheckModeBoxes)
        return;
    // A box that was checked runs its handler, and with it this write, again.
    cbFMSMode->setChecked(false);
    cbHUBMode->setChecked(false);
}

void KwScaleStretchingPage::cbFMSModeClick()
{
    // Checking the box disables every limit control. Unchecking it enables the lower limit.
    // Through the Enable methods' own checks, it enables only the upper-limit group the radio
    // choice names, and only if the HUB box is clear too.
    const bool on = !cbFMSMode->isChecked();
    EnableLowerLimit(on);
    EnableAutomaticUpperLimit(on);
    EnableManualUpperLimit(on);
    // The write comes last, so it sends the box's new state together with the limits.
    Button5Click();
}

void KwScaleStretchingPage::cbHUBModeClick()
{
    const bool on = !cbHUBMode->isChecked();
    // While HUB is checked, the scale-stretching box cannot be toggled.
    cbFMSMode->setEnabled(on);
    // With scale stretching checked, the lower limit stays disabled as cbFMSModeClick left it;
    // clearing HUB alone does not enable it.
    if (!cbFMSMode->isChecked())
        EnableLowerLimit(on);
    EnableAutomaticUpperLimit(on);
    EnableManualUpperLimit(on);
    Button5Click();
}

void KwScaleStretchingPage::rgModeRefFMSScaleClick()
{
    const int mode = rgModeRefFMSScale->itemIndex();
    if (mode < 0)
        return;
    // Both groups are recomputed, so switching from manual to automatic disables one group and
    // enables the other. Each group stays off while either mode box is checked, and nothing is
    // written here.
    EnableManualUpperLimit(mode == kManualMode);
    EnableAutomaticUpperLimit(mode == kAutomaticMode);
}

void KwScaleStretchingPage::cbTypeProbeSelect()
{
    // The value last read or acknowledged for the type, never one typed for another type before.
    const int type = cbTypeProbe->currentIndex();
    // Index -1 (no type chosen) leaves the capacitance edit untouched.
    if (type >= 0 && type < kProbeTypes)
        MaskEdit1->setText(
            ShowZeroCapacitance(frame_.host().state().ProbeReferenceBlock.ZeroCapacitance[static_cast<size_t>(type)]));
}

// Copies the sensor's current code C from the host state into the lower limit; the sensor gets it
// only with the next write.
void KwScaleStretchingPage::Button3Click() { SpinEdit2->setValue(frame_.host().state().codeC()); }

void KwScaleStretchingPage::Button4Click() { SpinEdit1->setValue(frame_.host().state().codeC()); }

void KwScaleStretchingPage::SpinButton1UpClick()
{
    // The step is applied to the edit's masked text using the same format the edit was made with.
    MaskEdit1->setText(stepMaskedNumber(kZeroCapacitanceFormat, MaskEdit1->maskedText(), kZeroCapacitanceStep));
}

void KwScaleStretchingPage::SpinButton1DownClick()
{
    MaskEdit1->setText(stepMaskedNumber(kZeroCapacitanceFormat, MaskEdit1->maskedText(), -kZeroCapacitanceStep));
}

void KwScaleStretchingPage::SpinButton2UpClick()
{
    MaskEdit2->setText(stepMaskedNumber(kPermittivityFormat, MaskEdit2->maskedText(), kPermittivityStep));
}

void KwScaleStretchingPage::SpinButton2DownClick()
{
    MaskEdit2->setText(stepMaskedNumber(kPermittivityFormat, MaskEdit2->maskedText(), -kPermittivityStep));
}

bool KwScaleStretchingPage::modeBoxesClear() const { return !cbHUBMode->isChecked() && !cbFMSMode->isChecked(); }

void KwScaleStretchingPage::EnableLowerLimit(bool on)
{
    // The radio group goes with the lower limit, so while scale stretching is on the
    // manual/automatic choice cannot be changed either.
    for (QWidget* w : std::initializer_list<QWidget*> {Button3, SpinEdit2, Label3, rgModeRefFMSScale})
        w->setEnabled(on);
}

void KwScaleStretchingPage::EnableManualUpperLimit(bool on)
{
    // The argument can only narrow the result. For example, on=true with both boxes clear and the
    // radio on automatic gives false here, so the manual group is disabled.
    on = on && modeBoxesClear() && rgModeRefFMSScale->itemIndex() == kManualMode;
    for (QWidget* w : std::initializer_list<QWidget*> {Button4, Label2, SpinEdit1})
        w->setEnabled(on);
}

void KwScaleStretchingPage::EnableAutomaticUpperLimit(bool on)
{
    // Same gating as the manual group, matched against the automatic item instead.
    on = on && modeBoxesClear() && rgModeRefFMSScale->itemIndex() == kAutomaticMode;
    for (QWidget* w : std::initializer_list<QWidget*> {Label4, Label5, Label6, cbTypeProbe, MaskEdit1, MaskEdit2,
                                                        SpinButton1, SpinButton2})
        w->setEnabled(on);
}

KwScaleValues KwScaleStretchingPage::values() const
{
    KwScaleValues v;
    // The spin boxes are bounded to 0..kLargestCode, so the cast never truncates.
    v.lower = static_cast<uint16_t>(SpinEdit2->value());
    v.upper = static_cast<uint16_t>(SpinEdit1->value());
    // -1 is passed on as it stands when neither mode is chosen; probeType below is likewise -1
    // when no type is chosen.
    v.mode = rgModeRefFMSScale->itemIndex();
    v.fmsMode = cbFMSMode->isChecked();
    v.hubMode = cbHUBMode->isChecked();
    v.probeType = cbTypeProbe->currentIndex();
    // The masked edits' text is parsed here, at write time, not while it is typed.
    v.zeroCapacitance = ParseZeroCapacitance(MaskEdit1->maskedText());
    v.permittivity = ParsePermittivity(MaskEdit2->maskedText());
    return v;
}

void KwScaleStretchingPage::showModeFrame(const sensor::ModeFrame& mode)
{
    SpinEdit2->setValue(mode.fmsOffset);
    SpinEdit1->setValue(mode.fmsScale);
    // Each box and the radio choice follow one bit of reportMode2. For example, a value with only
    // kFmsReference set checks neither box and chooses automatic.
    cbFMSMode->setChecked((mode.reportMode2 & report_mode::kScaleStretch) != 0);
    rgModeRefFMSScale->setItemIndex((mode.reportMode2 & report_mode::kFmsReference) != 0 ? kAutomaticMode : kManualMode);
    cbHUBMode->setChecked((mode.reportMode2 & report_mode::kHubMode) != 0);
}

void KwScaleStretchingPage::showProbeReference(const sensor::ProbeReferenceBlock& block)
{
    // A type the list has no item for: none chosen, and the capacitance edit keeps what it showed.
    if (block.ProbeType < kProbeTypes) {
        cbTypeProbe->setCurrentIndex(block.ProbeType);
        // The capacitance shown is the entry stored for the sensor's own type, indexed by that
        // type.
        MaskEdit1->setText(ShowZeroCapacitance(block.ZeroCapacitance[block.ProbeType]));
    } else {
        cbTypeProbe->setCurrentIndex(-1);
    }
    // Permittivity is shown whether or not the type has a list item.
    MaskEdit2->setText(ShowPermittivity(block.Permittivity));
}

// Entering the page reads the scale-stretching settings again, reporting a failed read just as the
// reload button does.
void KwScaleStretchingPage::entered() { bbReloadFMSClick(); }

void KwScaleStretchingPage::captionsApplied()
{
    // Runs after captions change: the arrows take their names from the labels' new text, trimmed
    // of surrounding spaces.
    SpinButton1->nameArrowsAfter(Label5->text().trimmed());
    SpinButton2->nameArrowsAfter(Label6->text().trimmed());
}

}  // namespace quarvel
