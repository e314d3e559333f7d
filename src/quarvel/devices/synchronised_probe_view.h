#pragma once

#include "src/quarvel/devices/core/probe_run.h"

#include <QObject>
#include <QPointer>

namespace quarvel {

// The window's side of a probe procedure, called from the scan thread: each call runs on the GUI
// thread while the scan thread waits for it (a synchronised call), and does nothing once the window
// is gone (the port closed under the running procedure). `window` and `view` are the one window,
// the first the object whose going the calls watch.
class SynchronisedProbeView : public ProbeView {
public:
    SynchronisedProbeView(QObject* window, ProbeView& view) : window_(window), view_(view) {}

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
    void showReadWriteError(const HeldValues& held) override;
    void showProcedureInterrupted(const HeldValues& held, bool sensorSilent) override;

private:
    template <typename F>
    void synchronised(F&& f);

    QPointer<QObject> window_;  // read on the GUI thread only
    ProbeView& view_;
};

}  // namespace quarvel
