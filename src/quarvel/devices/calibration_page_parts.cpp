/*
 * Builds three reusable parts of the sensor-calibration pages: a group of live code readouts
 * filled from a DeviceState, a group holding the probe list and its search button, and a
 * horizontal row with a progress bar and the next button. Each constructor creates its controls
 * through named and labelFor, so every control carries a fixed object name, and then places them
 * in its own layout. After construction only showCodes changes any of them.
 */
#include "src/quarvel/devices/calibration_page_parts.h"

#include "src/quarvel/devices/device_controls.h"

#include "platform/gui/controls.h"
#include "platform/gui/named.h"
#include "src/quarvel/devices/core/scale_units.h"
#include "src/quarvel/record/device_state.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace quarvel {

using platform::labelFor;
using platform::named;
using platform::progressGauge;

LiveCodesGroup::LiveCodesGroup(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("GroupBox3"));
    auto* live = new QGridLayout(this);
    Label6 = named<QLabel>("Label6", this);
    Label6->setText(QStringLiteral("0"));
    Label4 = labelFor("Label4", Label6, this);
    Label7 = named<QLabel>("Label7", this);
    Label7->setText(QStringLiteral("0"));
    Label5 = labelFor("Label5", Label7, this);
    Label9 = named<QLabel>("Label9", this);
    Label9->setText(QStringLiteral("500"));
    Label8 = labelFor("Label8", Label9, this);
    // Gauge1 runs from 0 to 65535, and showCodes sets it straight to C, so the bar shows C as a
    // share of that range.
    Gauge1 = progressGauge("Gauge1", 65535, this);
    // The pairs go one per row, with titles in column 0 and values in column 1. The gauge then
    // spans both columns in the row after the last pair, which is row 3.
    const std::pair<QLabel*, QLabel*> rows[] = {{Label4, Label6}, {Label5, Label7}, {Label8, Label9}};
    int r = 0;
    for (const auto& [title, value] : rows) {
        live->addWidget(title, r, 0);
        live->addWidget(value, r++, 1);
    }
    live->addWidget(Gauge1, r, 0, 1, 2);
}

void LiveCodesGroup::showCodes(const DeviceState& state)
{
    // All four readouts come from the same state argument, so the frequency in Label9 is always
    // derived from the C shown in Label6.
    Label6->setText(QString::number(state.codeC()));
    Label7->setText(QString::number(state.CodeN()));
    Label9->setText(QString::number(CodeToFrequency(state.codeC())));
    Gauge1->setValue(state.codeC());
}

ProbeChoiceGroup::ProbeChoiceGroup(const QStringList& items, QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(this);
    cbTypeProbe = named<QComboBox>("cbTypeProbe", this);
    cbTypeProbe->addItems(items);
    // Index -1 leaves the list with no current item, so nothing is chosen until the fitter picks
    // one.
    cbTypeProbe->setCurrentIndex(-1);
    Label3 = labelFor("Label3", cbTypeProbe, this);
    bbFindProbe = named<QPushButton>("bbFindProbe", this);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(cbTypeProbe, 0, 1);
    // Under the list, not beside it: the list's items and the button's caption (long in Russian)
    // do not both fit in one row of the window's default width.
    grid->addWidget(bbFindProbe, 1, 1, Qt::AlignLeft);
    // Column 1 takes all the spare width, so the list widens with the box while the label keeps
    // its size.
    grid->setColumnStretch(1, 1);
}

ProgressRow::ProgressRow(QWidget* page)
{
    ProgressBar1 = named<QProgressBar>("ProgressBar1", page);
    // The bar spans 0 to kProgressMaximum, which is 150.
    ProgressBar1->setRange(0, kProgressMaximum);
    ProgressBar1->setValue(0);
    bbNextPage2 = named<QPushButton>("bbNextPage2", page);
    // A stretch of 1 gives the bar all the spare width, so the next button keeps its size at the
    // right.
    addWidget(ProgressBar1, 1);
    addWidget(bbNextPage2);
}

}  // namespace quarvel
