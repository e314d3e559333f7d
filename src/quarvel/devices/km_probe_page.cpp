/*
 * Builds the KM probe page from shared parts: a preset list with a find button, a live-codes group
 * and a progress row. Picking a preset writes it to the sensor at once. On failure, an error is
 * shown and the list returns to the preset the sensor still holds. The find button stops polling,
 * locks the preset controls and passes this page to the frame as the target of a probe-length
 * procedure. The page's progress and end overrides then step the bar and give the controls and
 * polling back.
 */
#include "src/quarvel/devices/km_probe_page.h"

#include "src/quarvel/devices/calibration_page_parts.h"
#include "src/quarvel/devices/device_controls.h"
#include "src/quarvel/devices/device_frame.h"
#include "src/quarvel/devices/device_window_host.h"

#include "platform/gui/named.h"
#include "src/quarvel/devices/core/probe_presets.h"
#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quarvel {

namespace {

using platform::named;

// Texts follow the order of probePresetItems, so a list row equals the preset number passed to
// ApplyProbePreset.
QStringList presetItemTexts()
{
    QStringList texts;
    for (const ProbePreset& preset : probePresetItems())
        texts << QString::fromUtf8(preset.itemText);
    return texts;
}

}  // namespace

KmProbePage::KmProbePage(DeviceFrame& frame, QWidget* parent)
    : DevicePage(PageKind::SensorCalibration, parent), frame_(frame)
{
    auto* page = new QVBoxLayout(this);

    GroupBox1 = new ProbeChoiceGroup(presetItemTexts(), this);
    GroupBox1->cbTypeProbe->setPlaceholderText(QString::fromUtf8(kProbePresetPlaceholder));
    page->addWidget(GroupBox1);

    GroupBox3 = new LiveCodesGroup(this);
    page->addWidget(GroupBox3);
    page->addStretch(1);

    progressRow = new ProgressRow(this);
    page->addLayout(progressRow);

    onComboSelect(GroupBox1->cbTypeProbe, [this](int item) { cbTypeProbeSelect(item); });
    onButtonClick(GroupBox1->bbFindProbe, [this] { bbFindProbeClick(); });
    onButtonClick(progressRow->bbNextPage2, [this] { frame_.nextTab(); });
}

void KmProbePage::cbTypeProbeSelect(int item)
{
    // A negative item (no choice, as after setCurrentIndex(-1)) is ignored; a successful write
    // returns silently.
    if (item < 0 || ApplyProbePreset(frame_.host().handlerCommand1(), static_cast<uint8_t>(item)))
        return;
    frame_.showMessage(captionText(caption::kReadWriteError));
    // After a failed write the list shows what the sensor actually holds, not the rejected choice.
    showPresetHeld();
}

void KmProbePage::bbFindProbeClick()
{
    EnableProbeControls(false);
    // Polling is stopped and the controls locked before the procedure starts.
    frame_.startProbeProcedure(ScanMode::FindProbeLength, *this);
}

void KmProbePage::EnableProbeControls(bool on)
{
    if (on)
        frame_.startPolling();
    else
        frame_.stopPolling();
    enablePresetControls(on);
    // Every toggle, on or off, returns the bar to 0.
    progressRow->ProgressBar1->setValue(0);
}

void KmProbePage::enablePresetControls(bool on)
{
    GroupBox1->bbFindProbe->setEnabled(on);
    GroupBox1->cbTypeProbe->setEnabled(on);
}

void KmProbePage::showPresetHeld()
{
    // 255 matches no item: the list shows no choice.
    const uint8_t row = FindProbePreset(frame_.host().handlerCommand1());
    QComboBox* list = GroupBox1->cbTypeProbe;
    // With 6 items, row 3 selects item 3, while row 6 or 255 gives -1.
    list->setCurrentIndex(row < list->count() ? row : -1);
}

void KmProbePage::showLevel(const DeviceState& state, bool)
{
    GroupBox3->showCodes(state);
}

// The next button stays disabled while a procedure runs, so the tab cannot change mid-run.
void KmProbePage::procedureRunning(bool running) { progressRow->bbNextPage2->setEnabled(!running); }

void KmProbePage::StepScanProgress()
{
    QProgressBar* bar = progressRow->ProgressBar1;
    // Clamped, so extra steps past kProgressMaximum leave the bar full.
    bar->setValue(std::min(bar->value() + 1, kProgressMaximum));
}

void KmProbePage::giveControlsBack() { EnableProbeControls(true); }

void KmProbePage::EndProbePresetSearch()
{
    // The list reloads the preset the search left in the sensor.
    showPresetHeld();
    progressRow->ProgressBar1->setValue(progressRow->ProgressBar1->maximum());
    showPresetHeld();
    EnableProbeControls(true);
}

}  // namespace quarvel
