/*
 * Builds the page that shows a preparation procedure's status lines and progress, and keeps its
 * next button disabled until the procedure ends. Callers drive it through its page overrides:
 * reset before a run, addStatusLine and StepScanProgress during it, and EndKmPreparation or
 * EnableNextPage at its close. The next button then hands control to the frame's calibration page.
 */
#include "src/quarvel/devices/preparation_page.h"

#include "src/quarvel/devices/calibration_page_parts.h"
#include "src/quarvel/devices/device_controls.h"
#include "src/quarvel/devices/device_frame.h"

#include "platform/gui/named.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace quarvel {

PreparationPage::PreparationPage(DeviceFrame& frame, QWidget* parent)
    : DevicePage(PageKind::Preparation, parent), frame_(frame)
{
    using platform::named;
    auto* page = new QVBoxLayout(this);
    mmStatus = named<QPlainTextEdit>("mmStatus", this);
    mmStatus->setReadOnly(true);
    mmStatus->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page->addWidget(mmStatus, 1);
    auto* bottom = new QHBoxLayout;
    ProgressBar1 = named<QProgressBar>("ProgressBar1", this);
    // StepScanProgress caps at this same maximum, so extra steps leave the bar full instead of
    // going past its range.
    ProgressBar1->setRange(0, kProgressMaximum);
    bbNextPage2 = named<QPushButton>("bbNextPage2", this);
    // Stays disabled until EnableNextPage or EndKmPreparation enables it; reset disables it again.
    bbNextPage2->setEnabled(false);
    bottom->addWidget(ProgressBar1, 1);
    bottom->addWidget(bbNextPage2);
    page->addLayout(bottom);
    onButtonClick(bbNextPage2, [this] { bbNextPage2Click(); });
}

void PreparationPage::reset()
{
    ProgressBar1->setValue(0);
    mmStatus->clear();
    bbNextPage2->setEnabled(false);
}

void PreparationPage::bbNextPage2Click() { frame_.EnterCalibrationPage(); }

void PreparationPage::addStatusLine(const QString& text) { mmStatus->appendPlainText(text); }

void PreparationPage::StepScanProgress() { ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, kProgressMaximum)); }

void PreparationPage::FillProgressBar() { ProgressBar1->setValue(ProgressBar1->maximum()); }

void PreparationPage::EnableNextPage() { bbNextPage2->setEnabled(true); }

void PreparationPage::EndKmPreparation()
{
    FillProgressBar();
    frame_.startPolling();
    EnableNextPage();
}

}  // namespace quarvel
