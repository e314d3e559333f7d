/*
 * Forwards each ProbeView call from the scan thread to the wrapped view, run on the application
 * object's thread. Every method wraps its call in synchronised, which checks window_ there and
 * skips the call once the window object has been destroyed.
 */
#include "src/quarvel/devices/synchronised_probe_view.h"

#include "platform/sync_call.h"

#include <QCoreApplication>

namespace quarvel {

template <typename F>
void SynchronisedProbeView::synchronised(F&& f)
{
    // The application object, not the window, carries the call: the window may go meanwhile.
    platform::callOnThreadOf(QCoreApplication::instance(), [this, &f] {
        // The QPointer reads null once the window is destroyed. f is captured by reference, which
        // relies on callOnThreadOf running the call while the caller waits.
        if (window_)
            f(view_);
    });
}

void SynchronisedProbeView::ShowStatusInWindow(int status)
{
    synchronised([status](ProbeView& v) { v.ShowStatusInWindow(status); });
}

void SynchronisedProbeView::StepScanProgress()
{
    synchronised([](ProbeView& v) { v.StepScanProgress(); });
}

void SynchronisedProbeView::FillProgressBar()
{
    synchronised([](ProbeView& v) { v.FillProgressBar(); });
}

void SynchronisedProbeView::ShowFirstPageOnly()
{
    synchronised([](ProbeView& v) { v.ShowFirstPageOnly(); });
}

void SynchronisedProbeView::EnableNextPage()
{
    synchronised([](ProbeView& v) { v.EnableNextPage(); });
}

void SynchronisedProbeView::ShowProbeTypeInWindow()
{
    synchronised([](ProbeView& v) { v.ShowProbeTypeInWindow(); });
}

void SynchronisedProbeView::ShowProbeSetUp()
{
    synchronised([](ProbeView& v) { v.ShowProbeSetUp(); });
}

void SynchronisedProbeView::EndProbePresetSearch()
{
    synchronised([](ProbeView& v) { v.EndProbePresetSearch(); });
}

void SynchronisedProbeView::EndKmPreparation()
{
    synchronised([](ProbeView& v) { v.EndKmPreparation(); });
}

void SynchronisedProbeView::endProcedure()
{
    synchronised([](ProbeView& v) { v.endProcedure(); });
}

void SynchronisedProbeView::showReadWriteError(const HeldValues& held)
{
    // held is captured by reference, so it must stay alive until the forwarded call has run.
    synchronised([&held](ProbeView& v) { v.showReadWriteError(held); });
}

void SynchronisedProbeView::showProcedureInterrupted(const HeldValues& held, bool sensorSilent)
{
    synchronised([&held, sensorSilent](ProbeView& v) { v.showProcedureInterrupted(held, sensorSilent); });
}

}  // namespace quarvel
