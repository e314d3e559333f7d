#pragma once

#include "src/quarvel/devices/scale_stretching_page.h"

namespace quarvel {

class KmWindowHost;

// The scale-stretching page of the KM engineering view: the page of the KT views, coupled with the
// main window's KM panel (which carries the switches while litres output or stretching is on, the
// page then locked), with a factory-settings button, and without zeroing its codes on a page change.
class KmScaleStretchingPage : public ScaleStretchingPage {
    Q_OBJECT
public:
    KmScaleStretchingPage(DeviceFrame& frame, KmWindowHost& km, QWidget* parent = nullptr);

    void bbResetSettingsClick();

    void showModeFrame(const sensor::ModeFrame& mode) override;
    void beforeRefresh() override {}
    void procedureRunning(bool running) override;

    QPushButton* bbResetSettings;

protected:
    void modeSwitched() override;

private:
    KmWindowHost& km_;
};

}  // namespace quarvel
