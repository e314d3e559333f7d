#pragma once

#include "src/quarvel/devices/core/finish.h"
#include "src/quarvel/devices/core/probe_run.h"
#include "src/quarvel/link/scan_dev_thread.h"
#include "src/quarvel/record/profile_table.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace quarvel {

class DeviceWindow;
class KmWindowHost;

// Which end of the scale the mouse is over on the scale-stretching page: the main window's probe
// picture shows the lower or the upper end of the probe.
enum class ProbeHint : uint8_t { None, Start, End };

// What a device window needs of the main window besides the sensor session and the finish.
class DeviceWindowHost : public virtual FinishHost {
public:
    // The settings profiles every device window shares.
    virtual ProfileTable& profiles() = 0;
    // The device panel cpTypeDevise shown and expanded with the sensor's serial number, its model
    // name (nothing: the field keeps what it showed) and its manufacture date (a day count since
    // 30 December 1899).
    virtual void showDevicePanel(uint32_t serialNumber, std::optional<QString> model, double manufactureDate) = 0;
    // The profile delete dialog with a window's profile list and its chosen item.
    virtual void showProfileDeleteDialog(const QStringList& names, int chosen) = 0;

    // A window tells the main window it exists before its creation sequence runs, so that handlers
    // its reads run on the main window (cbFMSScale) find it.
    virtual void deviceWindowCreated(DeviceWindow* window) = 0;
    // Runs a probe procedure on the scan thread once the previous run has ended.
    virtual void StartScanDevThread(ScanMode mode, ScanProcedure procedure) = 0;
    // How the probe procedures wait.
    virtual ProbeWaits& waits() = 0;
    // While a procedure runs the main window's protocol, scale and litres panels send nothing.
    virtual void setProcedureRunning(bool running) = 0;
    // cpControlFileTar visible and expanded, for the calibration page.
    virtual void showProtocolPanel() = 0;
    // cpHelpFMSScale visible and expanded (true), or hidden and collapsed.
    virtual void showScaleStretchHelp(bool show) = 0;
    // cbFMSScale set as read all finds scale stretching; its handler runs when the state changes.
    virtual void setFMSScaleBox(bool checked) = 0;
    // cpImegProbe with the picture of the hint, or hidden for none; `expandPanel` also expands or
    // collapses the panel with it.
    virtual void showProbeHint(ProbeHint hint, bool expandPanel) = 0;
    // lbCloseCom clicked: the port closes and the window goes once the running handler returned.
    virtual void closePortClick() = 0;
    // The KM panel and dialogs; null for a host that opens no KM window.
    virtual KmWindowHost* kmHost() { return nullptr; }
};

}  // namespace quarvel
