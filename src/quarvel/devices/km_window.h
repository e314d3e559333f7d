#pragma once

#include "src/protocols/sensor/device_records.h"
#include "src/quarvel/devices/core/km_panel.h"
#include "src/quarvel/devices/core/km_table.h"

#include <cstdint>
#include <optional>

namespace quarvel {

class DeviceWindow;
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
    KmWindow(DeviceWindow& window, KmWindowHost& host);

    KmWindowHost& Host() { return host_; }
    // The pages the window made; those a class has not stay null.
    void SetPages(KmProbePage* probe, KmScaleStretchingPage* scale, KmTankPage* tank);

    // Creation, after the first read all: the preset the sensor holds shown, HUB_DATA cleared.
    void Created();
    // Read all got the mode frame: the KM panel's boxes follow the sensor.
    void ShowModeFrame(const sensor::ModeFrame& mode);
    // RefreshPage: the poll off, then (after the read) the preset shown, the KM panel by the page
    // and the sensor's switches, the poll on.
    void BeforeRefresh();
    void AfterRefresh();
    // TForm12's preparation starts: the settings read again, the poll off.
    void BeforePreparation();
    // Into the table page: with the sensor's table (the next buttons), or without it (an unfinished
    // calibration continued).
    void EnterWithSensorTable();
    void EnterWithoutTable();
    // Before the port closes: TForm12 gives the sensor back the scale-stretch state it took for a
    // calibration that ended without its finish and left no point to continue.
    void ReleaseSensor();

    // KmPanelView
    void EnableScaleStretchControls(bool on) override;
    void EnablePresetControls(bool on) override;
    void SetFMSMode(bool checked) override;
    void ShowStartCodeZero() override;
    void StartPoll() override;
    bool FullScaleChecked() const override;
    bool LitresChecked() const override;
    void HidePanel() override;
    // cbTypeProbe alone (the main window's scale box).
    void EnablePresetList(bool on);

private:
    // TForm12: scale stretching, litres output and the start code saved and switched off.
    void SaveScaleStretchState();
    void ShowTablePage();

    // What TForm12 took from the sensor for its calibration.
    DeviceWindow& window_;
    KmWindowHost& host_;
    KmProbePage* probe_ = nullptr;
    KmScaleStretchingPage* scale_ = nullptr;
    KmTankPage* tank_ = nullptr;
    std::optional<KmOutputSave> saved_;
};

}  // namespace quarvel
