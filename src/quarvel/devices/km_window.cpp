/*
 * Ties the KM pages to the frame and to the main window's KM panel. Pages set through setPages may
 * be null, and each forwarding method then does nothing. Refreshes are bracketed by polling: it
 * stops in beforeRefresh and restarts in afterRefresh, which also decides whether the KM panel
 * shows. Entering the table page from a guided row saves the sensor's output state. releaseSensor
 * restores that state once, unless the tank page finished or keeps unfinished points.
 */
#include "src/quarvel/devices/km_window.h"

#include "src/quarvel/devices/calibration_page_parts.h"
#include "src/quarvel/devices/device_frame.h"
#include "src/quarvel/devices/device_window_host.h"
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

namespace quarvel {

KmWindow::KmWindow(DeviceFrame& frame, KmWindowHost& host) : frame_(frame), host_(host) {}

void KmWindow::setPages(KmProbePage* probe, KmScaleStretchingPage* scale, KmTankPage* tank)
{
    probe_ = probe;
    scale_ = scale;
    tank_ = tank;
}

void KmWindow::created()
{
    if (probe_ != nullptr)
        probe_->showPresetHeld();
    // The hub data starts from its defaults for each new window.
    frame_.host().hubData() = {};
}

void KmWindow::showModeFrame(const sensor::ModeFrame& mode)
{
    // The panel's two boxes follow the litres and stretch bits of every mode frame.
    host_.setKmPanelBoxes((mode.reportMode2 & report_mode::kKmLitresOutput) != 0,
                          (mode.reportMode2 & report_mode::kScaleStretch) != 0);
}

void KmWindow::beforeRefresh() { frame_.stopPolling(); }

void KmWindow::afterRefresh()
{
    if (probe_ != nullptr) {
        probe_->showPresetHeld();
        const DeviceState& state = frame_.host().state();
        const DevicePage* page = frame_.currentPage();
        const bool switched = (state.ModeB & (report_mode::kKmLitresOutput | report_mode::kScaleStretch)) != 0;
        // On the probe page with ModeB 0 and FMSOffSet 5, the panel shows; on the scale page with
        // the same state, it hides.
        const bool show = ((page == probe_ || page == scale_) && switched) || (page == probe_ && state.FMSOffSet != 0);
        host_.showKmPanel(show);
    }
    frame_.startPolling();
}

void KmWindow::beforePreparation()
{
    // The page is refreshed before polling stops.
    frame_.RefreshPage();
    frame_.stopPolling();
}

void KmWindow::showTablePage()
{
    frame_.host().showProtocolPanel();
    frame_.ShowSettingsPages(false);
    frame_.RefreshPage();
}

void KmWindow::enterWithSensorTable()
{
    if (tank_ == nullptr)
        return;
    // Only guided rows save the state, so only they have anything for releaseSensor to restore.
    if (frame_.row().guided)
        saveScaleStretchState();
    showTablePage();
    loadSensorTable(frame_.host(), frame_.host().view(), *tank_);
    host_.showKmPanel(false);
}

void KmWindow::enterWithoutTable()
{
    if (tank_ == nullptr)
        return;
    showTablePage();
    host_.showKmPanel(false);
    // The chart range comes from the data class of the protocol's device.
    tank_->SetChartRange(kmDataClass(frame_.host().Protocol().Device));
}

void KmWindow::saveScaleStretchState() { saved_ = quietKmOutput(frame_.host()); }

void KmWindow::releaseSensor()
{
    if (!saved_ || tank_ == nullptr || tank_->finished() || tank_->keepsUnfinished())
        return;
    // The saved state is cleared after restoring, so a second call does nothing.
    restoreKmOutput(frame_.host(), *saved_);
    saved_.reset();
}

void KmWindow::EnableScaleStretchControls(bool on)
{
    if (scale_ != nullptr)
        scale_->EnableScaleStretchControls(on);
}

void KmWindow::enablePresetControls(bool on)
{
    if (probe_ != nullptr)
        probe_->enablePresetControls(on);
}

void KmWindow::enablePresetList(bool on)
{
    if (probe_ != nullptr)
        probe_->GroupBox1->cbTypeProbe->setEnabled(on);
}

void KmWindow::setFMSMode(bool checked)
{
    if (scale_ != nullptr)
        scale_->cbFMSMode->setChecked(checked);
}

void KmWindow::showStartCodeZero()
{
    if (scale_ == nullptr)
        return;
    scale_->spCodeC0->setValue(0);
    // The panel shows the spin box's own text, formatted as the box formats 0.
    host_.showStartCode(scale_->spCodeC0->text());
}

void KmWindow::startPoll() { frame_.startPolling(); }

bool KmWindow::fullScaleChecked() const { return host_.fullScaleChecked(); }

bool KmWindow::litresChecked() const { return host_.litresChecked(); }

void KmWindow::showLitresOutput(bool on) { host_.showLitresOutput(on); }

void KmWindow::hidePanel() { host_.showKmPanel(false); }

}  // namespace quarvel
