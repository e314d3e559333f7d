#pragma once

#include "src/quarvel/devices/core/settings_model.h"
#include "src/quarvel/devices/core/window_table.h"
#include "src/quarvel/record/device_state.h"

#include <QString>
#include <QWidget>

namespace quarvel {

// A page of a device window (a tab of PageControl1, named TabSheet1, TabSheet2, ... in its order).
// The window hands every page what read all, the poll and a running probe procedure bring; a page
// shows what belongs to it and ignores the rest. A page whose content is not built yet is a page
// of this kind with nothing on it.
class DevicePage : public QWidget, public SettingsView {
    Q_OBJECT
public:
    DevicePage(PageKind kind, QWidget* parent = nullptr) : QWidget(parent), kind_(kind) {}

    PageKind kind() const { return kind_; }
    // Whether the page has its content; the guided views move on only to pages that have.
    virtual bool built() const { return false; }

    void showDeviceInfo(uint8_t, uint8_t, uint8_t) override {}
    void showProbeLength(uint8_t) override {}
    void showThermoParams(int, int16_t) override {}
    void showModeFrame(const sensor::ModeFrame&) override {}
    void enableThermoControls(bool) override {}
    void showDataClass(int) override {}
    void showThermoComp(bool) override {}

    // The poll tick: the live values of DataFrame; `answered` tells whether this poll got a reply.
    virtual void showLevel(const DeviceState&, bool /*answered*/) {}
    // A page change: before the settings are read again, and after, with whether this page is the
    // current one.
    virtual void beforeRefresh() {}
    virtual void afterRefresh(bool /*current*/) {}
    // The page became the current one where entering a page reads that page alone (TForm7).
    virtual void entered() {}
    // ApplyLanguage has set the captions: names that follow them (of controls without a label).
    virtual void captionsApplied() {}

    // A probe procedure runs (true) or ended (false): the page's next buttons are held meanwhile.
    virtual void procedureRunning(bool) {}
    // What a procedure shows on the page that started it.
    virtual void addStatusLine(const QString&) {}
    virtual void StepScanProgress() {}
    virtual void FillProgressBar() {}
    virtual void EnableNextPage() {}
    virtual void ShowProbeTypeInWindow() {}
    virtual void EndProbePresetSearch() {}
    virtual void EndKmPreparation() {}
    // The procedure this page started has ended: the controls it held are the fitter's again, the
    // sensor is not asked anything.
    virtual void giveControlsBack() {}

private:
    PageKind kind_;
};

}  // namespace quarvel
