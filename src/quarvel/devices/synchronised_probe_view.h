#pragma once

#include "src/quarvel/devices/core/probe_run.h"

#include <QObject>
#include <QPointer>

namespace quarvel {

class DeviceWindow;

// The window's side of a probe procedure, called from the scan thread: each call runs on the GUI
// thread while the scan thread waits for it (a synchronised call), and does nothing once the window
// is gone (the port closed under the running procedure).
class SynchronisedProbeView : public ProbeView {
public:
    explicit SynchronisedProbeView(DeviceWindow* window) : window_(window) {}

    void ShowStatusInWindow(int status) override;
    void StepScanProgress() override;
    void FillProgressBar() override;
    void ShowFirstPageOnly() override;
    void EnableNextPage() override;
    void ShowProbeTypeInWindow() override;
    void ShowProbeSetUp() override;
    void EndProbePresetSearch() override;
    void EndKmPreparation() override;
    void endProcedure() override;
    void showLinkLost(const HeldValues& held) override;
    void showProcedureInterrupted(const HeldValues& held, bool sensorSilent) override;

private:
    template <typename F>
    void synchronised(F&& f);

    QPointer<DeviceWindow> window_;  // read on the GUI thread only
};

}  // namespace quarvel
