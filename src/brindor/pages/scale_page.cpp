/*
 * Builds the scale page and shows bounds computed by ExtendedParameters. The page has two columns
 * of four spin boxes, one for the start bound and one for the end, each column beside a read-only
 * slider. Every spin box change goes to editChanged, which moves that bound's slider. When the
 * changed box has focus and attach has run, editChanged asks extended_ for a whole bound from that
 * one value and writes it back through showBound. showBound blocks each box's signals while it
 * sets the box, so writing a bound never re-enters editChanged.
 */
#include "src/brindor/pages/scale_page.h"

#include "src/brindor/core/request_machine.h"

#include "platform/gui/controls.h"
#include "platform/gui/named.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace brindor {

using platform::named;
using platform::spinBox;
using platform::toggleButton;
using platform::trackBar;

ScalePage::ScalePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet5"));
    GroupBox27 = named<QGroupBox>("GroupBox27");
    Label73 = named<QLabel>("Label73");
    Label74 = named<QLabel>("Label74");
    Label75 = named<QLabel>("Label75");
    // The value edits take more than 65535 so that a value out of range can be refused.
    seUpVal = spinBox("seUpVal", 0, 99999);
    Label77 = named<QLabel>("Label77");
    seUpNCode = spinBox("seUpNCode", 0, 65535);
    Label79 = named<QLabel>("Label79");
    seUpInterRest = spinBox("seUpInterRest", 0, 100);
    Label81 = named<QLabel>("Label81");
    seUpFreq = spinBox("seUpFreq", 0, 1500);
    TrackBar2 = trackBar("TrackBar2", 65535);
    // The sliders are display only: they are disabled and move only through editChanged and
    // showBound.
    TrackBar2->setEnabled(false);
    BitBtn13 = named<QPushButton>("BitBtn13");
    Label76 = named<QLabel>("Label76");
    seDownVal = spinBox("seDownVal", 0, 99999);
    Label78 = named<QLabel>("Label78");
    seDownNCode = spinBox("seDownNCode", 0, 65535);
    Label80 = named<QLabel>("Label80");
    seDownInterRest = spinBox("seDownInterRest", 0, 100);
    Label82 = named<QLabel>("Label82");
    seDownFreq = spinBox("seDownFreq", 0, 1500);
    TrackBar3 = trackBar("TrackBar3", 65535);
    TrackBar3->setEnabled(false);
    BitBtn14 = named<QPushButton>("BitBtn14");
    auto* grid = new QGridLayout(GroupBox27);
    // Columns 0-1 hold the start's labels and boxes and columns 3-4 the end's. Columns 2 and 5
    // hold the sliders, which span rows 1 to 4, and the buttons sit in row 5.
    grid->addWidget(Label73, 0, 0, 1, 2);
    grid->addWidget(Label74, 0, 3, 1, 2);
    const std::pair<QLabel*, QSpinBox*> up[] = {
        {Label75, seUpVal}, {Label77, seUpNCode}, {Label79, seUpInterRest}, {Label81, seUpFreq}};
    const std::pair<QLabel*, QSpinBox*> down[] = {
        {Label76, seDownVal}, {Label78, seDownNCode}, {Label80, seDownInterRest}, {Label82, seDownFreq}};
    for (int row = 0; row < 4; ++row) {
        up[row].first->setBuddy(up[row].second);
        down[row].first->setBuddy(down[row].second);
        grid->addWidget(up[row].first, row + 1, 0);
        grid->addWidget(up[row].second, row + 1, 1);
        grid->addWidget(down[row].first, row + 1, 3);
        grid->addWidget(down[row].second, row + 1, 4);
    }
    grid->addWidget(TrackBar2, 1, 2, 4, 1);
    grid->addWidget(TrackBar3, 1, 5, 4, 1);
    grid->addWidget(BitBtn13, 5, 0, 1, 2);
    grid->addWidget(BitBtn14, 5, 3, 1, 2);

    SpeedButton1 = toggleButton("SpeedButton1");
    SpeedButton1->setText(QString::fromUtf8("Вкл. Режим полной шкалы"));
    BitBtn12 = named<QPushButton>("BitBtn12");
    BitBtn7 = named<QPushButton>("BitBtn7");
    auto* walk = new QHBoxLayout;
    walk->addWidget(BitBtn12);
    walk->addStretch();
    walk->addWidget(BitBtn7);

    auto* page = new QVBoxLayout(this);
    page->addWidget(GroupBox27);
    page->addWidget(SpeedButton1, 0, Qt::AlignLeft);
    page->addStretch();
    page->addLayout(walk);

    // Each of the eight boxes is connected with its own end and pointer, so editChanged knows
    // which edit changed.
    for (const ScaleEnd end : {ScaleEnd::Start, ScaleEnd::End}) {
        const BoundEdits e = edits(end);
        for (QSpinBox* box : {e.value, e.code, e.percent, e.frequency})
            connect(box, &QSpinBox::valueChanged, this, [this, end, box] { editChanged(end, box); });
    }
}

void ScalePage::attach(RequestMachine& machine)
{
    // Until attach stores this, editChanged only moves the slider and computes no bound.
    extended_ = &machine.extended;
    ExtendedParameters& extended = machine.extended;
    // The lambdas hold references into machine, so it must outlive the page.
    connect(BitBtn13, &QPushButton::clicked, this, [&extended] { extended.BitBtn13Click(); });
    connect(BitBtn14, &QPushButton::clicked, this, [&extended] { extended.BitBtn14Click(); });
    connect(SpeedButton1, &QPushButton::clicked, this, [&extended] { extended.SpeedButton1Click(); });
    connect(BitBtn12, &QPushButton::clicked, this, [&machine] { machine.walk.press(WalkButton::BitBtn12); });
    connect(BitBtn7, &QPushButton::clicked, this, [&machine] { machine.walk.press(WalkButton::BitBtn7); });
}

ScalePage::BoundEdits ScalePage::edits(ScaleEnd end) const
{
    if (end == ScaleEnd::Start)
        return {seUpVal, seUpNCode, seUpInterRest, seUpFreq, TrackBar2};
    return {seDownVal, seDownNCode, seDownInterRest, seDownFreq, TrackBar3};
}

void ScalePage::showBound(ScaleEnd end, const ScaleBound& bound)
{
    const BoundEdits e = edits(end);
    const std::pair<QSpinBox*, int> values[] = {
        {e.value, bound.value}, {e.code, bound.code}, {e.percent, bound.percent}, {e.frequency, bound.frequency}};
    // The blocker lasts one loop pass, so each setValue stays silent and editChanged is not
    // called.
    for (const auto& [box, v] : values) {
        const QSignalBlocker quiet(box);
        box->setValue(v);
    }
    // The slider is set from bound.value as given, without the clamp to 65535 that editChanged
    // applies.
    e.track->setValue(trackPosition(bound.value));
}

int ScalePage::boundValue(ScaleEnd end) const { return edits(end).value->value(); }

bool ScalePage::speedButton1Down() const { return SpeedButton1->isChecked(); }

void ScalePage::showSpeedButton1(bool down)
{
    // Signals are blocked so that showing the state from the view emits nothing.
    const QSignalBlocker quiet(SpeedButton1);
    SpeedButton1->setChecked(down);
}

void ScalePage::editChanged(ScaleEnd end, QSpinBox* edit)
{
    const BoundEdits e = edits(end);
    if (edit == e.value)
        e.track->setValue(trackPosition(std::min(e.value->value(), 65535)));
    // Only the edit the fitter is in speaks for the bound; the others follow it.
    if (!extended_ || !edit->hasFocus())
        return;
    ScaleBound bound;
    if (edit == e.value)
        bound = extended_->boundFromValue(edit->value());
    else if (edit == e.code)
        bound = extended_->boundFromCode(edit->value());
    else if (edit == e.percent)
        bound = extended_->boundFromPercent(edit->value());
    else
        bound = extended_->boundFromFrequency(edit->value());
    // The computed bound rewrites all four boxes, the edited one included, with signals blocked,
    // so no loop arises.
    showBound(end, bound);
}

}  // namespace brindor
