#include "src/quarvel/devices/calibration_page_parts.h"

#include "src/quarvel/devices/controls.h"

#include "platform/gui/named.h"
#include "src/quarvel/devices/core/scale_units.h"
#include "src/quarvel/record/device_state.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace quarvel {

using platform::named;

LiveCodesGroup::LiveCodesGroup(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("GroupBox3"));
    auto* live = new QGridLayout(this);
    Label6 = named<QLabel>("Label6", this);
    Label6->setText(QStringLiteral("0"));
    Label4 = LabelFor("Label4", Label6, this);
    Label7 = named<QLabel>("Label7", this);
    Label7->setText(QStringLiteral("0"));
    Label5 = LabelFor("Label5", Label7, this);
    Label9 = named<QLabel>("Label9", this);
    Label9->setText(QStringLiteral("500"));
    Label8 = LabelFor("Label8", Label9, this);
    Gauge1 = named<QProgressBar>("Gauge1", this);
    Gauge1->setRange(0, 65535);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(false);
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
    Label6->setText(QString::number(state.codeC()));
    Label7->setText(QString::number(state.CodeN()));
    Label9->setText(QString::number(CodeToFrequency(state.codeC())));
    Gauge1->setValue(state.codeC());
}

ProbeChoice makeProbeChoice(QWidget* page, const QStringList& items)
{
    ProbeChoice c;
    c.group = named<QGroupBox>("GroupBox1", page);
    auto* grid = new QGridLayout(c.group);
    c.list = named<QComboBox>("cbTypeProbe", c.group);
    c.list->addItems(items);
    c.list->setCurrentIndex(-1);
    c.label = LabelFor("Label3", c.list, c.group);
    c.find = named<QPushButton>("bbFindProbe", c.group);
    grid->addWidget(c.label, 0, 0);
    grid->addWidget(c.list, 0, 1);
    // Under the list, not beside it: the list's items and the button's caption (long in Russian)
    // do not both fit in one row of the window's default width.
    grid->addWidget(c.find, 1, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    return c;
}

ProgressRow makeProgressRow(QWidget* page)
{
    ProgressRow r;
    r.row = new QHBoxLayout;
    r.bar = named<QProgressBar>("ProgressBar1", page);
    r.bar->setRange(0, kProgressMaximum);
    r.bar->setValue(0);
    r.next = named<QPushButton>("bbNextPage2", page);
    r.row->addWidget(r.bar, 1);
    r.row->addWidget(r.next);
    return r;
}

}  // namespace quarvel
