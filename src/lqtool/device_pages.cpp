/*
 * Moves device data between a DeviceRecord and the widgets of the information, settings, scale,
 * probe and tank pages. Show methods copy record fields into controls. Collect and Apply methods
 * read the controls back into the record before the matching write command is posted. The scale
 * page keeps its four spin boxes and its slider consistent through scaleEdited and showScaleGroup.
 * scaleGuard_ stops the changes these methods make themselves from being handled again, and
 * scaleShift_ and scaleStartRead_ are the state that ShowScale leaves for the later edits.
 */
#include "src/lqtool/core/probe_table.h"
#include "src/lqtool/core/probe_texts.h"
#include "src/lqtool/core/scale_arithmetic.h"
#include "src/lqtool/main_window.h"
#include "src/lqtool/tare_editor.h"

#include "src/lqtool/shared/device_texts.h"
#include "src/lqtool/shared/gui/level_bar.h"
#include "src/protocols/sensor/uart_speed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>

// The device pages of the main window: the display and collection steps the device routines
// run, and the handlers of the settings and scale pages.
namespace lqtool::Unit_Main {

using lqtool::DeviceRecord;
namespace flags_bits = lqtool::flags_bits;
namespace flags2_bits = lqtool::flags2_bits;

namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// The label and the spin box are enabled or disabled together, so a disabled field also looks
// inactive.
void setEnabledLook(QWidget* label, QSpinBox* spin, bool enabled)
{
    label->setEnabled(enabled);
    spin->setEnabled(enabled);
}

}  // namespace

void TForm1::ShowInfo(const DeviceRecord& r)
{
    // The resolution code is made from one bit of flags and one bit of flags2, so it runs from 0
    // to 3.
    const uint8_t code = lqtool::ResolutionCode(r.flags, r.flags2);
    const auto onOff = [&](bool on) { return qs(on ? texts_.str_enable : texts_.str_disable); };
    EditLQ20_v100_Date->setText(qs(lqtool::DateText(r.date)));
    EditLQ20_v100_SN->setText(qs(lqtool::SerialText(r.serial)));
    EditLQ20_v100_Model->setText(QString::number(r.model));
    EditLQ20_v100_Ver->setText(qs(lqtool::FirmwareText(r.version)));
    // Only the low four bits of revision are shown.
    EditLQ20_v100_Rev->setText(QString::number(r.revision & 0x0F));
    EditLQ20_v100_Addr->setText(QString::number(r.address));
    // Bits shown as code * 2 + 10: code 0 gives 10 and code 3 gives 16.
    EditLQ20_v100_Bits->setText(QString::number(code * 2 + 10));
    EditLQ20_v100_TextFormat->setText(onOff(r.flags & flags_bits::TextFormat));
    EditLQ20_v100_Periodic->setText(onOff(r.flags & flags_bits::Periodic));
    // Averaging shows as enabled when the AveragingOff bit is clear.
    EditLQ20_v100_Avrg->setText(onOff(!(r.flags & flags_bits::AveragingOff)));
    EditLQ20_v100_FreqOut->setText(onOff(r.flags2 & flags2_bits::FrequencyOutput));
    EditLQ20_v100_SondLen->setText(QString::number(r.probeLength));
    LblLQ20_v100_Max->setText(QString::number(lqtool::LargestLevel(code)));
}

void TForm1::ShowLiveLevel(const DeviceRecord& r)
{
    const int shift = lqtool::ResolutionShift(lqtool::ResolutionCode(r.flags, r.flags2));
    EditLQ20_v100_NData->setText(QString::number(r.levelN));
    LblLQ20_v100_Fuel->setText(QString::number(r.levelN));
    EditLQ20_v100_CData->setText(QString::number(r.codeC));
    // levelN is shifted left by the resolution shift before the bar height is computed, so every
    // resolution fills the same bar range.
    lqtool::placeLevelBar(ShapeLQ20_v100_Box, ShapeLQ20_v100_Fuel, lqtool::BarHeight(r.levelN << shift));
}

void TForm1::ShowParams(const DeviceRecord& r)
{
    ChkLQ20_v100_Periodic2->setChecked(r.flags & flags_bits::Periodic);
    ChkLQ20_v100_TextFormat2->setChecked(r.flags & flags_bits::TextFormat);
    CmbLQ20_v100_Baud2->setCurrentIndex(sensor::speedIndexIn(r.flags));
    CmbLQ20_v100_255Ans2->setCurrentIndex((r.flags & flags_bits::AnswerOwnAddress) ? 1 : 0);
    ChkLQ20_v100_Avrg2->setChecked(!(r.flags & flags_bits::AveragingOff));
    CmbLQ20_v100_Bits2->setCurrentIndex(lqtool::ResolutionCode(r.flags, r.flags2));
    ChkLQ20_v100_FreqOut2->setChecked(r.flags2 & flags2_bits::FrequencyOutput);
    ChkLQ20_v100_ExtendErr2->setChecked(r.flags2 & flags2_bits::ExtendedErrors);
    ChkLQ20_v100_BroadcastDisable2->setChecked(r.flags2 & flags2_bits::BroadcastDisabled);
    SpinLQ20_v100_Addr2->setValue(static_cast<int>(r.address));
    SpinLQ20_v100_Interval2->setValue(static_cast<int>(r.interval));
    SpinLQ20_v100_Avrg2->setValue(static_cast<int>(r.averaging));
    // The enabled state is refreshed directly instead of relying on the click handlers, which
    // setChecked above does not go through.
    enablePeriodicControls();
    enableAveragingControls();
}

void TForm1::CollectParams(DeviceRecord& r)
{
    // currentIndex is -1 when no item is selected; that is treated as code 0.
    const int bits = std::max(CmbLQ20_v100_Bits2->currentIndex(), 0);
    r.address = static_cast<uint32_t>(SpinLQ20_v100_Addr2->value());
    r.interval = static_cast<uint32_t>(SpinLQ20_v100_Interval2->value());
    r.averaging = static_cast<uint32_t>(SpinLQ20_v100_Avrg2->value());
    // flags starts from 0, so every bit of it comes from the page.
    uint8_t flags = 0;
    if (ChkLQ20_v100_Periodic2->isChecked())
        flags |= flags_bits::Periodic;
    if (ChkLQ20_v100_TextFormat2->isChecked())
        flags |= flags_bits::TextFormat;
    // The speed index is merged into flags by withSpeedIndex rather than set bit by bit here.
    flags = sensor::withSpeedIndex(flags, CmbLQ20_v100_Baud2->currentIndex());
    if (CmbLQ20_v100_255Ans2->currentIndex() == 1)
        flags |= flags_bits::AnswerOwnAddress;
    if (!ChkLQ20_v100_Avrg2->isChecked())
        flags |= flags_bits::AveragingOff;
    // The resolution index is split in two: bit 0 sets ResolutionLow in flags and bit 1 sets
    // ResolutionHigh in flags2. For example, index 3 sets both bits and index 2 sets only the
    // flags2 bit.
    if (bits & 1)
        flags |= flags_bits::ResolutionLow;
    // flags2 keeps the bits of the last read that are in the KeptBySettingsPage mask, so bits this
    // page does not show are written back unchanged.
    uint8_t flags2 = r.flags2Read & flags2_bits::KeptBySettingsPage;
    if (ChkLQ20_v100_FreqOut2->isChecked())
        flags2 |= flags2_bits::FrequencyOutput;
    if (ChkLQ20_v100_ExtendErr2->isChecked())
        flags2 |= flags2_bits::ExtendedErrors;
    if (bits & 2)
        flags2 |= flags2_bits::ResolutionHigh;
    if (ChkLQ20_v100_BroadcastDisable2->isChecked())
        flags2 |= flags2_bits::BroadcastDisabled;
    // The record is updated only at the end, once both bytes are complete.
    r.flags = flags;
    r.flags2 = flags2;
}

void TForm1::enablePeriodicControls()
{
    setEnabledLook(LblLQ20_v100_Interval2, SpinLQ20_v100_Interval2, ChkLQ20_v100_Periodic2->isChecked());
}

void TForm1::enableAveragingControls()
{
    setEnabledLook(LblLQ20_v100_Avrg2, SpinLQ20_v100_Avrg2, ChkLQ20_v100_Avrg2->isChecked());
}

void TForm1::ChkLQ20_v100_Periodic2Click() { enablePeriodicControls(); }

void TForm1::ChkLQ20_v100_Avrg2Click() { enableAveragingControls(); }

void TForm1::BtnLQ20_v100_ParamsWrite2Click() { post(lqtool::CmdCodeWriteParams); }

TForm1::ScaleControls TForm1::offsetGroup() const
{
    return {TrackBarLQ20_v100_Offset, SpinLQ20_v100_OffsetC, SpinLQ20_v100_OffsetN, SpinLQ20_v100_OffsetP,
            SpinLQ20_v100_OffsetF, BtnLQ20_v100_SetFSMOffset};
}

TForm1::ScaleControls TForm1::scaleGroup() const
{
    return {TrackBarLQ20_v100_Scale, SpinLQ20_v100_ScaleC, SpinLQ20_v100_ScaleN, SpinLQ20_v100_ScaleP,
            SpinLQ20_v100_ScaleF, BtnLQ20_v100_SetFSMScale};
}

// group is captured by value, so each lambda keeps its own copy of the control pointers. Every
// control sends its new value to scaleEdited with itself as the source.
void TForm1::connectScaleGroup(const ScaleControls& group)
{
    for (QSpinBox* spin : {group.c, group.n, group.p, group.f})
        connect(spin, &QSpinBox::valueChanged, this, [this, group, spin](int v) { scaleEdited(group, spin, v); });
    connect(group.track, &QSlider::valueChanged, this,
            [this, group](int v) { scaleEdited(group, group.track, v); });
}

void TForm1::showScaleGroup(const ScaleControls& group, uint32_t v, const QObject* except)
{
    // The old guard is saved and restored rather than cleared, so a nested call cannot switch the
    // guard off while an outer call still needs it.
    const bool guarded = scaleGuard_;
    scaleGuard_ = true;
    const lqtool::ScaleGroup shown = lqtool::ScaleShown(v, scaleShift_);
    // n's maximum is set before the values so that the new n is not clamped by the old maximum.
    group.n->setMaximum(static_cast<int>(shown.nMax));
    const std::pair<QObject*, uint32_t> values[] = {
        {group.c, shown.c}, {group.n, shown.n}, {group.p, shown.p}, {group.f, shown.f}, {group.track, shown.track}};
    for (const auto& [control, value] : values) {
        // The control the user is editing is skipped, so its own value is not overwritten while it
        // is being changed.
        if (control == except)
            continue;
        if (auto* spin = qobject_cast<QSpinBox*>(control))
            spin->setValue(static_cast<int>(value));
        else
            static_cast<QSlider*>(control)->setValue(static_cast<int>(value));
    }
    scaleGuard_ = guarded;
}

void TForm1::scaleEdited(const ScaleControls& group, QObject* control, int value)
{
    // Changes made by showScaleGroup arrive here while the guard is set and are ignored; without
    // this check every update would start another.
    if (scaleGuard_)
        return;
    // Any control that is not one of the four spin boxes counts as the slider.
    lqtool::ScaleControl which = lqtool::ScaleControl::Track;
    if (control == group.c)
        which = lqtool::ScaleControl::C;
    else if (control == group.n)
        which = lqtool::ScaleControl::N;
    else if (control == group.p)
        which = lqtool::ScaleControl::P;
    else if (control == group.f)
        which = lqtool::ScaleControl::F;
    // A negative value is clamped to 0 before the group is recomputed from the edited control.
    showScaleGroup(group, lqtool::ScaleEdited(which, static_cast<uint32_t>(std::max(value, 0)), scaleShift_), control);
}

void TForm1::ShowScale(const DeviceRecord& r)
{
    // scaleShift_ must be set before the showScaleGroup calls below, which use it.
    scaleShift_ = lqtool::ResolutionShift(lqtool::ResolutionCode(r.flags, r.flags2));
    const bool stretched = r.flags2 & flags2_bits::ScaleStretch;
    ChkLQ20_v100_FSMEnabled->setChecked(stretched);
    // When the stretch flag is set, every scale control is disabled, including the button that
    // takes the current value.
    for (const ScaleControls& g : {offsetGroup(), scaleGroup()})
        for (QWidget* w : std::initializer_list<QWidget*> {g.track, g.c, g.n, g.p, g.f, g.current})
            w->setEnabled(!stretched);
    // Remembered for setCurrentScaleValue, which refuses to work while the offset read from the
    // device is not 0.
    scaleStartRead_ = r.scaleStart;
    showScaleGroup(offsetGroup(), r.scaleStart);
    showScaleGroup(scaleGroup(), r.scaleEnd);
}

void TForm1::CollectScale(DeviceRecord& r)
{
    // Only the C spin boxes are read; showScaleGroup keeps the other controls consistent with
    // them.
    r.scaleStart = static_cast<uint32_t>(SpinLQ20_v100_OffsetC->value());
    r.scaleEnd = static_cast<uint32_t>(SpinLQ20_v100_ScaleC->value());
    r.fsmFlag = ChkLQ20_v100_FSMEnabled->isChecked() ? 1 : 0;
}

void TForm1::ShowScaleLevel(const DeviceRecord& r)
{
    // setCurrentScaleValue reads this label back, so the label holds the latest codeC.
    LblLQ20_v100_Fuel2->setText(QString::number(r.codeC));
    lqtool::placeLevelBar(ShapeLQ20_v100_Box2, ShapeLQ20_v100_Fuel2, lqtool::BarHeight(r.codeC));
}

void TForm1::setCurrentScaleValue(const ScaleControls& group)
{
    if (scaleStartRead_ != 0) {
        ShowErrorBox(texts_.msg_offset_not_zero);
        return;
    }
    // toUInt gives 0 for text that is not a number, and the value is capped at kScaleMax.
    const uint32_t v = std::min(LblLQ20_v100_Fuel2->text().toUInt(), lqtool::kScaleMax);
    showScaleGroup(group, v);
}

void TForm1::BtnLQ20_v100_SetFSMOffsetClick() { setCurrentScaleValue(offsetGroup()); }

void TForm1::BtnLQ20_v100_SetFSMScaleClick() { setCurrentScaleValue(scaleGroup()); }

void TForm1::BtnLQ20_v100_SetFSMClick()
{
    // Checked only while the scale controls are enabled; with the stretch flag set, they are
    // disabled and the write goes ahead.
    if (SpinLQ20_v100_ScaleC->isEnabled() && SpinLQ20_v100_ScaleC->value() < SpinLQ20_v100_OffsetC->value()) {
        ShowErrorBox(texts_.msg_scale_less_than_offset);
        return;
    }
    post(lqtool::CmdCodeWriteScale);
}

void TForm1::ShowProbe(const DeviceRecord& r)
{
    SpinLQ20_v100_SondLen->setValue(static_cast<int>(r.probeLength));
    EditLQ20_v100_Ku->setText(QString::number(r.gain));
    EditLQ20_v100_FFBit->setText(qs(lqtool::FFBitText(r.ffCode)));
    EditLQ20_v100_Vcc->setText(qs(lqtool::SupplyText(r.supplyMv)));
}

void TForm1::ApplyProbeLength(DeviceRecord& r)
{
    r.probeLength = static_cast<uint32_t>(SpinLQ20_v100_SondLen->value());
    // ApplyProbeTable derives gain and ffCode from the new length, and both are shown at once.
    lqtool::ApplyProbeTable(r);
    EditLQ20_v100_Ku->setText(QString::number(r.gain));
    EditLQ20_v100_FFBit->setText(qs(lqtool::FFBitText(r.ffCode)));
}

void TForm1::ShowProbeLive(const DeviceRecord& r)
{
    EditLQ20_v100_Vcc->setText(qs(lqtool::SupplyText(r.supplyMv)));
    EditLQ20_v100_SondTmpr->setText(QString::number(r.temperature));
    EditLQ20_v100_CpuTmpr->setText(QString::number(r.cpuTemperature));
}

void TForm1::BtnLQ20_v100_SetSondClick() { post(lqtool::CmdCodeWriteProbe); }

void TForm1::ShowTankHeader(const DeviceRecord& r)
{
    EditLQ20_v100_SondLen->setText(QString::number(r.probeLength));
    EditLQ20_v100_HubVersion->setText(qs(lqtool::HubVersionText(r.hubData.Version())));
}

void TForm1::ShowTankFields(const DeviceRecord& r)
{
    ChkLQ20_v100_HubActive->setChecked(r.hubActive != 0);
    EditLQ20_v100_HubVolume->setText(qs(lqtool::VolumeText(r.hubData.TankVolume())));
    ChkLQ20_v100_AbsDataOut->setChecked(r.hubData.Flags() & sensor::HubDataV2::kFlagLitresOutput);
    // MlPerBitIndex gives -1 for 0, which leaves the combo box with no selected item.
    CmbLQ20_v100_MlPerBit->setCurrentIndex(lqtool::MlPerBitIndex(r.hubData.MlPerBit()));
    EditLQ20_v100_HubTableLen->setText(QString::number(r.hubData.PointCount()));
}

lqtool::TankPageInput TForm1::CollectTankPage()
{
    // The values follow the field order of TankPageInput: active flag, volume text, litres output,
    // millilitres-per-bit index.
    return {ChkLQ20_v100_HubActive->isChecked(), EditLQ20_v100_HubVolume->text().toStdString(),
            ChkLQ20_v100_AbsDataOut->isChecked(), CmbLQ20_v100_MlPerBit->currentIndex()};
}

void TForm1::ShowTankUnwritten(bool unwritten) { LblLQ20_v100_HubUnwritten->setVisible(unwritten); }

void TForm1::ShowTareLevel(uint32_t maxLevel, uint32_t level, int barHeight)
{
    // The level is passed on only while the tare window exists.
    if (Form_Tare1)
        Form_Tare1->ShowTareLevel(maxLevel, level, barHeight);
}

}  // namespace lqtool::Unit_Main
