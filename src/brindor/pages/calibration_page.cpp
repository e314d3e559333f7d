/*
 * Builds the calibration tab page and connects it to the request machine. The constructor lays out
 * the probe and offset group, the value fields, the position gauges, the full-scale toggle and the
 * two walk buttons, then brings the offset spinners in line with their edits. attach sends each
 * button, spinner and Enter key to the machine's parts, takes over the machine's blink timer and
 * registers the page as an observer of the measurement. The show and select methods write values
 * in from outside, with signals blocked where a write must not look like user input; readingTaken
 * fills the labels and gauges for each reading and pollLost blanks them again.
 */
#include "src/brindor/pages/calibration_page.h"

#include "src/brindor/pages/up_down.h"

#include "src/brindor/core/request_machine.h"
#include "src/brindor/core/zero_search.h"
#include "src/brindor/texts/ui_texts.h"

#include "platform/gui/controls.h"
#include "platform/gui/named.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

namespace brindor {

using platform::named;
using platform::progressGauge;
using platform::readOnlyEdit;
using platform::toggleButton;

namespace {

// Surrounding spaces are trimmed, so " 07" gives 7; an empty or non-numeric text gives no value.
std::optional<int> numberIn(const QLineEdit* edit)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

CalibrationPage::CalibrationPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet2"));

    lbT = named<QLabel>("lbT");
    Label13 = named<QLabel>("Label13");
    edTetmo1 = readOnlyEdit("edTetmo1");
    lbN = named<QLabel>("lbN");
    Label95 = named<QLabel>("Label95");
    edCCod = readOnlyEdit("edCCod");
    Label13->setBuddy(edTetmo1);
    Label95->setBuddy(edCCod);
    auto* values = new QGridLayout;
    values->addWidget(lbT, 0, 0);
    values->addWidget(Label13, 0, 1);
    values->addWidget(edTetmo1, 0, 2);
    values->addWidget(lbN, 1, 0);
    values->addWidget(Label95, 1, 1);
    values->addWidget(edCCod, 1, 2);

    GroupBox7 = named<QGroupBox>("GroupBox7");
    lbC = named<QLabel>("lbC");
    lbProc = named<QLabel>("lbProc");
    lbRuhProc = named<QLabel>("lbRuhProc");
    Gauge1 = progressGauge("Gauge1", 100);
    Gauge2 = progressGauge("Gauge2", 100);
    Label4 = named<QLabel>("Label4");
    TrackBar1 = named<QSlider>("TrackBar1", Qt::Horizontal);
    // The slider is shown but cannot be moved; readingTaken sets its maximum.
    TrackBar1->setEnabled(false);
    auto* position = new QGridLayout(GroupBox7);
    position->addWidget(lbC, 0, 0);
    position->addWidget(lbProc, 0, 1);
    position->addWidget(lbRuhProc, 0, 2);
    auto* gauges = new QHBoxLayout;
    gauges->setSpacing(0);
    gauges->addWidget(Gauge1);
    gauges->addWidget(Gauge2);
    position->addLayout(gauges, 1, 0, 1, 3);
    position->addWidget(Label4, 2, 0, 1, 3);
    position->addWidget(TrackBar1, 3, 0, 1, 3);

    sbModeFSM = toggleButton("sbModeFSM");
    sbModeFSM->setText(QString::fromUtf8("Вкл. Режим полной шкалы"));
    BitBtn10 = named<QPushButton>("BitBtn10");
    BitBtn8 = named<QPushButton>("BitBtn8");
    auto* walk = new QHBoxLayout;
    walk->addWidget(BitBtn10);
    walk->addStretch();
    walk->addWidget(BitBtn8);

    auto* page = new QVBoxLayout(this);
    // The group is built first because the end of the constructor uses meCAPDAC, meCAPOFF and
    // cbFlesh, which it creates.
    page->addWidget(buildCalibrationGroup());
    page->addLayout(values);
    page->addWidget(GroupBox7);
    page->addWidget(sbModeFSM, 0, Qt::AlignLeft);
    page->addStretch();
    page->addLayout(walk);

    // The starting texts are set before the edits are connected, so no handler runs for them.
    meCAPDAC->setText(QStringLiteral("00"));
    meCAPOFF->setText(QStringLiteral("00000"));
    // Filling and selecting the box here emits no activated signal, and attach has not connected
    // one yet.
    cbFlesh->addItems(probeVariantItems());
    cbFlesh->setCurrentIndex(0);
    connect(meCAPDAC, &QLineEdit::textChanged, this, &CalibrationPage::meCAPDACChange);
    connect(meCAPOFF, &QLineEdit::textChanged, this, &CalibrationPage::meCAPOFFChange);
    // Called by hand once, so the spinners match the starting texts.
    meCAPDACChange();
    meCAPOFFChange();
}

QWidget* CalibrationPage::buildCalibrationGroup()
{
    GroupBox6 = named<QGroupBox>("GroupBox6");
    Label6 = named<QLabel>("Label6");
    cbFlesh = named<QComboBox>("cbFlesh");
    bbSetSOND = named<QPushButton>("bbSetSOND");
    BitBtn1 = named<QPushButton>("BitBtn1");
    Label23 = named<QLabel>("Label23");
    edLongDA = readOnlyEdit("edLongDA");
    Label30 = named<QLabel>("Label30");
    BitBtn2 = named<QPushButton>("BitBtn2");
    Label24 = named<QLabel>("Label24");
    Label25 = named<QLabel>("Label25");
    bbCalibration = named<QPushButton>("bbCalibration");
    Label26 = named<QLabel>("Label26");
    Label3 = named<QLabel>("Label3");
    // Digits optional, so that Enter sends what was typed.
    meCAPDAC = named<QLineEdit>("meCAPDAC");
    meCAPDAC->setInputMask(QStringLiteral("00"));
    // CAPDAC runs from 0 to 63, which two digits cover.
    UpDownCAPDAC = named(new UpDown(0, 63), "UpDownCAPDAC");
    Label5 = named<QLabel>("Label5");
    meCAPOFF = named<QLineEdit>("meCAPOFF");
    meCAPOFF->setInputMask(QStringLiteral("00000"));
    // The spinner runs over signed 16-bit values while its field holds five unsigned digits;
    // meCAPOFFChange shifts between the two by kCapOffMiddle.
    UpDownCAPOFF = named(new UpDown(-32768, 32767, 50), "UpDownCAPOFF");
    Label6->setBuddy(cbFlesh);
    Label23->setBuddy(edLongDA);
    Label25->setBuddy(bbCalibration);
    Label3->setBuddy(meCAPDAC);
    Label5->setBuddy(meCAPOFF);
    // The spinners have no buddy labels, so they are named for assistive tools.
    UpDownCAPDAC->setAccessibleName(QStringLiteral("CAPDAC"));
    UpDownCAPOFF->setAccessibleName(QStringLiteral("CAPOFF"));

    // The reference-point row stays hidden unless setEngineeringView turns it on.
    ReferencePoints = named<QWidget>("ReferencePoints");
    LabelZH = named<QLabel>("LabelZH", QString::fromUtf8("\"А\""));
    bbCalZH = named<QPushButton>("bbCalZH", QString::fromUtf8("Калибровка"));
    LabelZL = named<QLabel>("LabelZL", QString::fromUtf8("\"В\""));
    bbCalZL = named<QPushButton>("bbCalZL", QString::fromUtf8("Калибровка"));
    LabelZH->setBuddy(bbCalZH);
    LabelZL->setBuddy(bbCalZL);
    bbCalZH->setAccessibleName(QString::fromUtf8("Калибровка \"А\""));
    bbCalZL->setAccessibleName(QString::fromUtf8("Калибровка \"В\""));
    auto* points = new QHBoxLayout(ReferencePoints);
    points->setContentsMargins(0, 0, 0, 0);
    points->addWidget(LabelZH);
    points->addWidget(bbCalZH);
    points->addWidget(LabelZL);
    points->addWidget(bbCalZL);
    points->addStretch();

    // Each row ends with a row++, so the rows run from 0 for the probe variant to 5 for CAPDAC and
    // CAPOFF, with the reference points on row 6; spans of 5 fill the whole width.
    auto* grid = new QGridLayout(GroupBox6);
    int row = 0;
    grid->addWidget(Label6, row, 0);
    grid->addWidget(cbFlesh, row, 1, 1, 2);
    grid->addWidget(bbSetSOND, row, 3);
    grid->addWidget(BitBtn1, row++, 4);
    grid->addWidget(Label23, row, 0);
    grid->addWidget(edLongDA, row, 1);
    grid->addWidget(Label30, row, 2);
    grid->addWidget(BitBtn2, row++, 3, 1, 2);
    grid->addWidget(Label24, row++, 0, 1, 5);
    grid->addWidget(Label25, row, 0);
    grid->addWidget(bbCalibration, row++, 1, 1, 2);
    grid->addWidget(Label26, row++, 0, 1, 5);
    grid->addWidget(Label3, row, 0);
    grid->addWidget(meCAPDAC, row, 1);
    grid->addWidget(UpDownCAPDAC, row, 2, Qt::AlignLeft);
    grid->addWidget(Label5, row, 3);
    auto* fine = new QHBoxLayout;
    fine->addWidget(meCAPOFF);
    fine->addWidget(UpDownCAPOFF);
    grid->addLayout(fine, row++, 4);
    grid->addWidget(ReferencePoints, row, 0, 1, 5);
    ReferencePoints->hide();
    return GroupBox6;
}

void CalibrationPage::attach(RequestMachine& machine)
{
    // The lambdas below keep references to the machine and its parts, so these must live as long
    // as the page; the page as context only ends the connections when the page goes.
    CapacitanceCalibration& calibration = machine.calibration;
    ProbeSetup& probe = machine.probe;
    connect(BitBtn10, &QPushButton::clicked, this, [&machine] { machine.walk.press(WalkButton::BitBtn10); });
    connect(BitBtn8, &QPushButton::clicked, this, [&machine] { machine.walk.press(WalkButton::BitBtn8); });
    connect(sbModeFSM, &QPushButton::clicked, this, [&machine] { machine.extended.sbModeFSMClick(); });
    // A choice of the fitter's only: the decoders select items without running it.
    connect(cbFlesh, &QComboBox::activated, this, [&probe] { probe.cbFleshSelect(); });
    connect(bbSetSOND, &QPushButton::clicked, this, [&probe] { probe.bbSetSONDClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [&probe] { probe.BitBtn1Click(); });
    connect(BitBtn2, &QPushButton::clicked, this, [&probe] { probe.BitBtn2Click(); });
    connect(bbCalibration, &QPushButton::clicked, this, [&calibration] { calibration.bbCalibrationClick(); });
    connect(bbCalZH, &QPushButton::clicked, this, [&calibration] { calibration.bbCalZHClick(); });
    connect(bbCalZL, &QPushButton::clicked, this, [&calibration] { calibration.bbCalZLClick(); });
    connect(UpDownCAPDAC, &UpDown::clicked, this, [&calibration] { calibration.UpDownCAPDACClick(); });
    connect(UpDownCAPOFF, &UpDown::clicked, this, [&calibration] { calibration.UpDownCAPOFFClick(); });
    // Only Enter sends the typed value; typing alone just moves the spinner through the
    // textChanged handlers.
    connect(meCAPDAC, &QLineEdit::returnPressed, this, [&calibration] { calibration.meCAPDACKeyUp(); });
    connect(meCAPOFF, &QLineEdit::returnPressed, this, [&calibration] { calibration.meCAPOFFKeyUp(); });
    // The timer belongs to the machine; from now on each of its ticks runs blinkStep on this page.
    blinkTimer_ = &machine.TimerlbRuhProc;
    blinkTimer_->setHandler([this] { blinkStep(); });
    machine.measurement.addObserver(this);
}

void CalibrationPage::setEngineeringView(bool on) { ReferencePoints->setVisible(on); }

int CalibrationPage::probeVariantIndex() const { return cbFlesh->currentIndex(); }

void CalibrationPage::selectProbeVariant(int item)
{
    // The blocker holds until the end of this method, so the index change emits no signal.
    const QSignalBlocker quiet(cbFlesh);
    cbFlesh->setCurrentIndex(item);
}

void CalibrationPage::showOffsets(int capDac, int capOff)
{
    showCapDac(capDac);
    showCapOff(capOff);
}

// Padded to two digits, 5 shows as "05". The edit's textChanged connection still fires, so
// meCAPDACChange moves the spinner to match.
void CalibrationPage::showCapDac(int value) { meCAPDAC->setText(QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'))); }

// Padded to five digits, 123 shows as "00123", and the spinner follows through meCAPOFFChange.
void CalibrationPage::showCapOff(int value) { meCAPOFF->setText(QStringLiteral("%1").arg(value, 5, 10, QLatin1Char('0'))); }

std::optional<int> CalibrationPage::capDacText() const { return numberIn(meCAPDAC); }

std::optional<int> CalibrationPage::capOffText() const { return numberIn(meCAPOFF); }

int CalibrationPage::capDacPosition() const { return UpDownCAPDAC->position(); }

int CalibrationPage::capOffPosition() const { return UpDownCAPOFF->position(); }

void CalibrationPage::showProbeLength(const QString& text) { edLongDA->setText(text); }

void CalibrationPage::meCAPDACChange()
{
    // The spinner is left where it is while the text does not parse.
    if (const auto value = capDacText())
        UpDownCAPDAC->setPosition(*value);
}

void CalibrationPage::meCAPOFFChange()
{
    // The spinner's position is the field's number minus kCapOffMiddle, so a field of 00000 puts
    // it at minus kCapOffMiddle.
    if (const auto value = capOffText())
        UpDownCAPOFF->setPosition(*value - kCapOffMiddle);
}

bool CalibrationPage::sbModeFSMDown() const { return sbModeFSM->isChecked(); }

void CalibrationPage::showSbModeFSM(bool down)
{
    // Blocked so that setting the state from outside emits no toggled signal.
    const QSignalBlocker quiet(sbModeFSM);
    sbModeFSM->setChecked(down);
}

void CalibrationPage::readingTaken(const Reading& reading, const ReadingDisplay& display)
{
    lbT->setText(display.lbT);
    edTetmo1->setText(display.temperature);
    lbN->setText(display.lbN);
    edCCod->setText(QString::number(reading.C));
    lbC->setText(display.lbC);
    lbProc->setText(display.lbProc);
    lbRuhProc->setText(display.lbRuhProc);
    // Any blinking is stopped and the label shown again, so that a new reading never leaves it
    // hidden half way through a blink.
    if (blinkTimer_)
        blinkTimer_->stop();
    lbRuhProc->show();
    // Normal clears the red colour; Blink restarts the timer; any other value leaves the colour as
    // it was.
    if (display.blink == Blink::Normal)
        lbRuhProc->setStyleSheet({});
    else if (display.blink == Blink::Blink && blinkTimer_)
        blinkTimer_->start();

    // The gauge sizes depend on the selected probe variant. With a gauge1Max of 100 and a
    // gauge2Offset of 100, a C of 150 sets Gauge1 to 100 and Gauge2 to 50; readings below the
    // offset leave Gauge2 at 0. std::clamp needs both maxima to be 0 or more.
    const GaugeLayout layout = gaugeLayout(probeVariantIndex());
    Gauge1->setFixedWidth(layout.gauge1Width);
    Gauge1->setMaximum(layout.gauge1Max);
    Gauge1->setValue(std::clamp(reading.C, 0, layout.gauge1Max));
    Gauge2->setFixedWidth(layout.gauge2Width);
    Gauge2->setMaximum(layout.gauge2Max);
    Gauge2->setValue(std::clamp(reading.C - layout.gauge2Offset, 0, layout.gauge2Max));
    Label4->setText(QString::fromUtf8(layout.scaleText));
    TrackBar1->setMaximum(layout.trackBarMax);
}

void CalibrationPage::pollLost()
{
    // The timer is stopped before the label is shown, so the next tick cannot hide it again; the
    // red colour is removed and every value is cleared.
    if (blinkTimer_)
        blinkTimer_->stop();
    lbRuhProc->setStyleSheet({});
    lbRuhProc->show();
    for (QLabel* label : {lbT, lbN, lbC, lbProc, lbRuhProc})
        label->clear();
    edTetmo1->clear();
    edCCod->clear();
    Gauge1->reset();
    Gauge2->reset();
}

void CalibrationPage::blinkStep()
{
    // Each tick colours the label red and flips its visibility, so it blinks at the timer's
    // interval until readingTaken or pollLost stops it.
    lbRuhProc->setStyleSheet(QStringLiteral("color: red"));
    lbRuhProc->setVisible(!lbRuhProc->isVisible());
}

}  // namespace brindor
