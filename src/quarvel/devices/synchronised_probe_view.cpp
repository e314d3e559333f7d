#include "src/quarvel/devices/synchronised_probe_view.h"

#include "src/quarvel/devices/device_window.h"

#include "platform/gui/sync_call.h"

#include <QCoreApplication>

namespace quarvel {

template <typename F>
void SynchronisedProbeView::Synchronised(F&& f)
{
    // The application object, not the window, carries the call: the window may go meanwhile.
    platform::callOnThreadOf(QCoreApplication::instance(), [this, &f] {
        if (DeviceWindow* window = window_.data())
            f(static_cast<ProbeView&>(*window));
    });
}

void SynchronisedProbeView::ShowStatusInWindow(int status)
{
    Synchronised([status](ProbeView& v) { v.ShowStatusInWindow(status); });
}

void SynchronisedProbeView::StepScanProgress()
{
    Synchronised([](ProbeView& v) { v.StepScanProgress(); });
}

void SynchronisedProbeView::FillProgressBar()
{
    Synchronised([](ProbeView& v) { v.FillProgressBar(); });
}

void SynchronisedProbeView::ShowFirstPageOnly()
{
    Synchronised([](ProbeView& v) { v.ShowFirstPageOnly(); });
}

void SynchronisedProbeView::EnableNextPage()
{
    Synchronised([](ProbeView& v) { v.EnableNextPage(); });
}

void SynchronisedProbeView::ShowProbeTypeInWindow()
{
    Synchronised([](ProbeView& v) { v.ShowProbeTypeInWindow(); });
}

void SynchronisedProbeView::ShowProbeSetUp()
{
    Synchronised([](ProbeView& v) { v.ShowProbeSetUp(); });
}

void SynchronisedProbeView::EndProbePresetSearch()
{
    Synchronised([](ProbeView& v) { v.EndProbePresetSearch(); });
}

void SynchronisedProbeView::EndKmPreparation()
{
    Synchronised([](ProbeView& v) { v.EndKmPreparation(); });
}

void SynchronisedProbeView::EndProcedure()
{
    Synchronised([](ProbeView& v) { v.EndProcedure(); });
}

void SynchronisedProbeView::showLinkLost()
{
    Synchronised([](ProbeView& v) { v.showLinkLost(); });
}

void SynchronisedProbeView::showSettingsLeft()
{
    Synchronised([](ProbeView& v) { v.showSettingsLeft(); });
}

}  // namespace quarvel
