#pragma once

#include "src/protocols/sensor/sensor_reply_layouts.h"
#include "src/quarvel/devices/core/km_panel.h"
#include "src/quarvel/devices/core/km_table.h"

#include <cstdint>
#include <optional>

namespace quarvel {

class DeviceFrame;
class KmProbePage;
class KmScaleStretchingPage;
class KmTankPage;
class KmWindowHost;

// The KM windows' side of the frame (TForm10, TForm12): their read all's coupling with the main
// window's KM panel, their page refresh, the entry into the table page with or without the
// sensor's table, TForm12's scale-stretch state saved for the calibration and given back to a
// sensor the window releases, and what the KM panel acts on.
class KmWindow : public KmPanelView {
public:
    KmWindow(DeviceFrame& frame, KmWindowHost& host);

    KmWindowHost& host() { return host_; }
    // The pages the window made; those a class has not stay null.
    void setPages(KmProbePage* probe, KmScaleStretchingPage* scale, KmTankPage* tank);

    // Creation, after the first read all: the preset the sensor holds shown, HUB_DATA cleared.
    void created();
    // Read all got the mode frame: the KM panel's boxes follow the sensor.
    void showModeFrame(const sensor::ModeFrame& mode);
    // RefreshPage: the poll off, then (after the read) the preset shown, the KM panel by the page
    // and the sensor's switches, the poll on.
    void beforeRefresh();
    void afterRefresh();
    // TForm12's preparation starts: the settings read again, the poll off.
    void beforePreparation();
    // Into the table page: with the sensor's table (the next buttons), or without it (an unfinished
    // calibration continued).
    void enterWithSensorTable();
    void enterWithoutTable();
    // Before the port closes: TForm12 gives the sensor back the scale-stretch state it took for a
    // calibration that ended without its finish and left no point to continue.
    void releaseSensor();

    // KmPanelView
    void EnableScaleStretchControls(bool on) override;
    void enablePresetControls(bool on) override;
    void setFMSMode(bool checked) override;
    void showStartCodeZero() override;
    void startPoll() override;
    bool fullScaleChecked() const override;
    bool litresChecked() const override;
    void showLitresOutput(bool on) override;
    void hidePanel() override;
    // cbTypeProbe alone (the main window's scale box).
    void enablePresetList(bool on);

private:
    // TForm12: scale stretching, litres output and the start code saved and switched off.
    void saveScaleStretchState();
    void showTablePage();

    DeviceFrame& frame_;
    KmWindowHost& host_;
    KmProbePage* probe_ = nullptr;
    KmScaleStretchingPage* scale_ = nullptr;
    KmTankPage* tank_ = nullptr;
    // What TForm12 took from the sensor for its calibration.
    std::optional<KmOutputSave> saved_;
};

}  // namespace quarvel
