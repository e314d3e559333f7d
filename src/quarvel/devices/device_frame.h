#pragma once

#include "src/quarvel/link/scan_mode.h"

class QString;
class QWidget;

namespace quarvel {

class DevicePage;
class DeviceWindowHost;
class KwScaleStretchingPage;
class SettingsModel;
struct DeviceWindowRow;

// What the pages of a device window, and the KM windows' side of it, reach of the frame that
// holds them. The frame implements it, so that a page never knows the frame's other pages or its
// tab control.
class DeviceFrame {
public:
    virtual ~DeviceFrame() = default;

    // The main window's side of the window, the sensor session among it.
    virtual DeviceWindowHost& host() = 0;
    // The window table's row of the window's class.
    virtual const DeviceWindowRow& row() const = 0;
    virtual SettingsModel& model() = 0;

    // The poll timer (TimerScanLevel, or TimerSetPointTar) started or stopped.
    virtual void startPolling() = 0;
    virtual void stopPolling() = 0;
    // The page the fitter sees.
    virtual const DevicePage* currentPage() const = 0;
    virtual void showMessage(const QString& text) = 0;

    // The page flow: the next tab of the engineering views, the refresh of a page change, the
    // settings pages or the tank-calibration page alone, the entry into the tank-calibration page.
    virtual void nextTab() = 0;
    virtual void RefreshPage() = 0;
    virtual void ShowSettingsPages(bool show) = 0;
    virtual void EnterCalibrationPage() = 0;
    // A probe procedure of the window's class started for one of its pages.
    virtual void startProbeProcedure(ScanMode mode, DevicePage& page) = 0;

    // bbReloadFMSClick's read, shown on every page; false when it got no reply.
    virtual bool readScaleStretching() = 0;
    // The KW engineering view's scale-stretching page, whose read and write the inclinometer page
    // repeats; null in the other windows.
    virtual KwScaleStretchingPage* kwScalePage() const = 0;

    // The window a page's dialog answers to: an answer that comes once it is gone is dropped.
    virtual QWidget* dialogOwner() = 0;
    // The window disabled while a page's dialog is up (true), then enabled and focused again.
    virtual void holdForDialog(bool held) = 0;
};

}  // namespace quarvel
