/*
 * Builds and runs the KM sensor-calibration page: a preset list with a search button, the live C
 * and N codes, and a progress bar beside a next-page button. Choosing a preset writes it through
 * the host's HandlerCommand1. The search disables the controls and stops the window's poll timer,
 * then hands this page to the window's probe procedure. That procedure steps the bar through
 * StepScanProgress and closes with EndProbePresetSearch, which shows the found preset and restores
 * the controls and the poll. Each polled state arrives through ShowLevel.
 */
#include "km_probe_page.h"

#include "controls.h"
#include "device_window.h"

#include "platform/gui/named.h"
#include "src/devices/core/probe_presets.h"
#include "src/devices/core/scale_units.h"

#include <QComboBox>
#include <QGridLayout>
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

// The bar's top value: StepScanProgress stops climbing here, and EndProbePresetSearch jumps
// straight to it.
constexpr int kProgressMaximum = 150;

}  // namespace

KmProbePage::KmProbePage(DeviceWindow& window, QWidget* parent)
    : DevicePage(PageKind::SensorCalibration, parent), window_(window)
{
    auto* page = new QVBoxLayout(this);

    GroupBox1 = named<QGroupBox>("GroupBox1", this);
    auto* probe = new QHBoxLayout(GroupBox1);
    cbTypeProbe = named<QComboBox>("cbTypeProbe", GroupBox1);
    for (const ProbePreset& preset : ProbePresetItems())
        cbTypeProbe->addItem(QString::fromUtf8(preset.itemText));
    cbTypeProbe->setPlaceholderText(QString::fromUtf8(kProbePresetPlaceholder));
    // No item is chosen at first, so the placeholder shows until ShowPresetHeld sets the preset
    // the sensor holds.
    cbTypeProbe->setCurrentIndex(-1);
    Label3 = LabelFor("Label3", cbTypeProbe, GroupBox1);
    bbFindProbe = named<QPushButton>("bbFindProbe", GroupBox1);
    probe->addWidget(Label3);
    probe->addWidget(cbTypeProbe, 1);
    probe->addWidget(bbFindProbe);
    page->addWidget(GroupBox1);

    GroupBox3 = named<QGroupBox>("GroupBox3", this);
    auto* live = new QGridLayout(GroupBox3);
    Label6 = named<QLabel>("Label6", GroupBox3);
    Label6->setText(QStringLiteral("0"));
    Label4 = LabelFor("Label4", Label6, GroupBox3);
    Label7 = named<QLabel>("Label7", GroupBox3);
    Label7->setText(QStringLiteral("0"));
    Label5 = LabelFor("Label5", Label7, GroupBox3);
    Label9 = named<QLabel>("Label9", GroupBox3);
    Label9->setText(QStringLiteral("500"));
    Label8 = LabelFor("Label8", Label9, GroupBox3);
    Gauge1 = named<QProgressBar>("Gauge1", GroupBox3);
    // The gauge covers the full unsigned 16-bit range of the C code that ShowLevel feeds it.
    Gauge1->setRange(0, 65535);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(false);
    const std::pair<QLabel*, QLabel*> rows[] = {{Label4, Label6}, {Label5, Label7}, {Label8, Label9}};
    int r = 0;
    // Each title goes in column 0 and its value in column 1 of the next row, so r ends at 3 and
    // the gauge spans both columns of row 3.
    for (const auto& [title, value] : rows) {
        live->addWidget(title, r, 0);
        live->addWidget(value, r++, 1);
    }
    live->addWidget(Gauge1, r, 0, 1, 2);
    page->addWidget(GroupBox3);
    page->addStretch(1);

    auto* bottom = new QHBoxLayout;
    ProgressBar1 = named<QProgressBar>("ProgressBar1", this);
    ProgressBar1->setRange(0, kProgressMaximum);
    ProgressBar1->setValue(0);
    bbNextPage2 = named<QPushButton>("bbNextPage2", this);
    bottom->addWidget(ProgressBar1, 1);
    bottom->addWidget(bbNextPage2);
    page->addLayout(bottom);

    OnComboSelect(cbTypeProbe, [this](int item) { cbTypeProbeSelect(item); });
    OnButtonClick(bbFindProbe, [this] { bbFindProbeClick(); });
    OnButtonClick(bbNextPage2, [this] { window_.NextTab(); });
}

void KmProbePage::cbTypeProbeSelect(int item)
{
    // An index of -1 means the list shows nothing, as after ShowPresetHeld finds no match; nothing
    // is written then.
    if (item >= 0)
        ApplyProbePreset(window_.Host().HandlerCommand1(), static_cast<uint8_t>(item));
}

void KmProbePage::bbFindProbeClick()
{
    // The poll must stop before the search starts, and the user must not choose a preset while it
    // runs; EndProbePresetSearch undoes both.
    EnableProbeControls(false);
    window_.StartProbeProcedure(ScanMode::FindProbeLength, *this);
}

void KmProbePage::EnableProbeControls(bool on)
{
    if (on)
        window_.PollTimer->start();
    else
        window_.PollTimer->stop();
    EnablePresetControls(on);
    ProgressBar1->setValue(0);
}

void KmProbePage::EnablePresetControls(bool on)
{
    bbFindProbe->setEnabled(on);
    cbTypeProbe->setEnabled(on);
}

void KmProbePage::ShowPresetHeld()
{
    // 255 matches no item: the list shows no choice.
    const uint8_t row = FindProbePreset(window_.Host().HandlerCommand1());
    // The found row is shown only if the list has that many items, so 255 or any row past the end
    // clears the choice.
    cbTypeProbe->setCurrentIndex(row < cbTypeProbe->count() ? row : -1);
}

void KmProbePage::ShowLevel(const DeviceState& state, bool)
{
    Label6->setText(QString::number(state.CodeC()));
    Label7->setText(QString::number(state.CodeN()));
    Label9->setText(QString::number(CodeToFrequency(state.CodeC())));
    Gauge1->setValue(state.CodeC());
}

// Moving to the next page is blocked while a procedure runs.
void KmProbePage::ProcedureRunning(bool running) { bbNextPage2->setEnabled(!running); }

// One step per scan call, held at 150 so extra steps leave the bar full.
void KmProbePage::StepScanProgress() { ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, kProgressMaximum)); }

void KmProbePage::EndProbePresetSearch()
{
    ShowPresetHeld();
    ProgressBar1->setValue(ProgressBar1->maximum());
    ShowPresetHeld();
    EnableProbeControls(true);
}

}  // namespace quarvel
