#include "src/quarvel/devices/km_window.h"

#include "src/quarvel/devices/calibration_page_parts.h"
#include "src/quarvel/devices/device_window.h"
#include "src/quarvel/devices/km_probe_page.h"
#include "src/quarvel/devices/km_scale_page.h"
#include "src/quarvel/devices/km_tank_page.h"
#include "src/quarvel/devices/km_window_host.h"

#include "src/quarvel/devices/core/km_table.h"
#include "src/quarvel/devices/core/report_mode.h"
#include "src/quarvel/link/handler_command.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

namespace quarvel {

KmWindow::KmWindow(DeviceWindow& window, KmWindowHost& host) : window_(window), host_(host) {}

void KmWindow::SetPages(KmProbePage* probe, KmScaleStretchingPage* scale, KmTankPage* tank)
{
    probe_ = probe;
    scale_ = scale;
    tank_ = tank;
}

void KmWindow::Created()
{
    if (probe_ != nullptr)
        probe_->ShowPresetHeld();
    window_.Host().HubData() = {};
}

void KmWindow::ShowModeFrame(const sensor::ModeFrame& mode)
{
    host_.SetKmPanelBoxes((mode.reportMode2 & report_mode::kKmLitresOutput) != 0,
                          (mode.reportMode2 & report_mode::kScaleStretch) != 0);
}

void KmWindow::BeforeRefresh() { window_.PollTimer->stop(); }

void KmWindow::AfterRefresh()
{
    if (probe_ != nullptr) {
        probe_->ShowPresetHeld();
        const DeviceState& state = window_.Host().State();
        const QWidget* page = window_.PageControl1->currentWidget();
        const bool switched = (state.ModeB & (report_mode::kKmLitresOutput | report_mode::kScaleStretch)) != 0;
        const bool show = ((page == probe_ || page == scale_) && switched) || (page == probe_ && state.FMSOffSet != 0);
        host_.ShowKmPanel(show);
    }
    window_.PollTimer->start();
}

void KmWindow::BeforePreparation()
{
    window_.RefreshPage();
    window_.PollTimer->stop();
}

void KmWindow::ShowTablePage()
{
    window_.Host().ShowProtocolPanel();
    window_.ShowSettingsPages(false);
    window_.RefreshPage();
}

void KmWindow::EnterWithSensorTable()
{
    if (tank_ == nullptr)
        return;
    if (window_.Row().guided)
        SaveScaleStretchState();
    ShowTablePage();
    LoadSensorTable(window_.Host(), *tank_);
    host_.ShowKmPanel(false);
}

void KmWindow::EnterWithoutTable()
{
    if (tank_ == nullptr)
        return;
    ShowTablePage();
    host_.ShowKmPanel(false);
    tank_->SetChartRange(KmDataClass(window_.Host().Protocol().Device));
}

void KmWindow::SaveScaleStretchState() { saved_ = QuietKmOutput(window_.Host()); }

void KmWindow::ReleaseSensor()
{
    if (!saved_ || tank_ == nullptr || tank_->Finished() || tank_->KeepsUnfinished())
        return;
    RestoreKmOutput(window_.Host(), *saved_);
    saved_.reset();
}

void KmWindow::EnableScaleStretchControls(bool on)
{
    if (scale_ != nullptr)
        scale_->EnableScaleStretchControls(on);
}

void KmWindow::EnablePresetControls(bool on)
{
    if (probe_ != nullptr)
        probe_->EnablePresetControls(on);
}

void KmWindow::EnablePresetList(bool on)
{
    if (probe_ != nullptr)
        probe_->GroupBox1->cbTypeProbe->setEnabled(on);
}

void KmWindow::SetFMSMode(bool checked)
{
    if (scale_ != nullptr)
        scale_->cbFMSMode->setChecked(checked);
}

void KmWindow::ShowStartCodeZero()
{
    if (scale_ == nullptr)
        return;
    scale_->spCodeC0->setValue(0);
    host_.ShowStartCode(scale_->spCodeC0->text());
}

void KmWindow::StartPoll() { window_.PollTimer->start(); }

bool KmWindow::FullScaleChecked() const { return host_.FullScaleChecked(); }

bool KmWindow::LitresChecked() const { return host_.LitresChecked(); }

void KmWindow::HidePanel() { host_.ShowKmPanel(false); }

}  // namespace quarvel
