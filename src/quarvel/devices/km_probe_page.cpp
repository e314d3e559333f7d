#include "src/quarvel/devices/km_probe_page.h"

#include "src/quarvel/devices/calibration_page_parts.h"
#include "src/quarvel/devices/controls.h"
#include "src/quarvel/devices/device_window.h"

#include "platform/gui/named.h"
#include "src/quarvel/devices/core/probe_presets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quarvel {

namespace {

using platform::named;

QStringList presetItemTexts()
{
    QStringList texts;
    for (const ProbePreset& preset : probePresetItems())
        texts << QString::fromUtf8(preset.itemText);
    return texts;
}

}  // namespace

KmProbePage::KmProbePage(DeviceWindow& window, QWidget* parent)
    : DevicePage(PageKind::SensorCalibration, parent), window_(window)
{
    auto* page = new QVBoxLayout(this);

    const ProbeChoice choice = makeProbeChoice(this, presetItemTexts());
    GroupBox1 = choice.group;
    Label3 = choice.label;
    cbTypeProbe = choice.list;
    bbFindProbe = choice.find;
    cbTypeProbe->setPlaceholderText(QString::fromUtf8(kProbePresetPlaceholder));
    page->addWidget(GroupBox1);

    GroupBox3 = new LiveCodesGroup(this);
    page->addWidget(GroupBox3);
    page->addStretch(1);

    const ProgressRow bottom = makeProgressRow(this);
    ProgressBar1 = bottom.bar;
    bbNextPage2 = bottom.next;
    page->addLayout(bottom.row);

    OnComboSelect(cbTypeProbe, [this](int item) { cbTypeProbeSelect(item); });
    OnButtonClick(bbFindProbe, [this] { bbFindProbeClick(); });
    OnButtonClick(bbNextPage2, [this] { window_.nextTab(); });
}

void KmProbePage::cbTypeProbeSelect(int item)
{
    if (item >= 0)
        ApplyProbePreset(window_.host().handlerCommand1(), static_cast<uint8_t>(item));
}

void KmProbePage::bbFindProbeClick()
{
    EnableProbeControls(false);
    window_.startProbeProcedure(ScanMode::FindProbeLength, *this);
}

void KmProbePage::EnableProbeControls(bool on)
{
    if (on)
        window_.PollTimer->start();
    else
        window_.PollTimer->stop();
    enablePresetControls(on);
    ProgressBar1->setValue(0);
}

void KmProbePage::enablePresetControls(bool on)
{
    bbFindProbe->setEnabled(on);
    cbTypeProbe->setEnabled(on);
}

void KmProbePage::showPresetHeld()
{
    // 255 matches no item: the list shows no choice.
    const uint8_t row = FindProbePreset(window_.host().handlerCommand1());
    cbTypeProbe->setCurrentIndex(row < cbTypeProbe->count() ? row : -1);
}

void KmProbePage::showLevel(const DeviceState& state, bool)
{
    GroupBox3->showCodes(state);
}

void KmProbePage::procedureRunning(bool running) { bbNextPage2->setEnabled(!running); }

void KmProbePage::StepScanProgress() { ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, kProgressMaximum)); }

void KmProbePage::giveControlsBack() { EnableProbeControls(true); }

void KmProbePage::EndProbePresetSearch()
{
    showPresetHeld();
    ProgressBar1->setValue(ProgressBar1->maximum());
    showPresetHeld();
    EnableProbeControls(true);
}

}  // namespace quarvel
