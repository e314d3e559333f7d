#include "calibration_page.h"

#include "src/brindor/core/request_machine.h"
#include "src/brindor/core/ui_texts.h"

#include "platform/gui/named.h"

#include <QComboBox>
#include <QFormLayout>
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

namespace {

QLineEdit* readout(const char* name)
{
    auto* edit = named<QLineEdit>(name);
    edit->setReadOnly(true);
    return edit;
}

QProgressBar* gauge(const char* name)
{
    auto* bar = named<QProgressBar>(name);
    bar->setTextVisible(false);
    return bar;
}

}  // namespace

CalibrationPage::CalibrationPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet2"));
    Label6 = named<QLabel>("Label6");
    cbFlesh = named<QComboBox>("cbFlesh");
    meCAPDAC = named<QLineEdit>("meCAPDAC");
    meCAPDAC->setInputMask(QStringLiteral("99"));
    meCAPOFF = named<QLineEdit>("meCAPOFF");
    meCAPOFF->setInputMask(QStringLiteral("99999"));
    Label6->setBuddy(cbFlesh);
    auto* probe = new QFormLayout;
    probe->addRow(Label6, cbFlesh);
    probe->addRow(QStringLiteral("CAPDAC"), meCAPDAC);
    probe->addRow(QStringLiteral("CAPOFF"), meCAPOFF);

    lbT = named<QLabel>("lbT");
    Label12 = named<QLabel>("Label12");
    edTetmo1 = readout("edTetmo1");
    lbN = named<QLabel>("lbN");
    Label95 = named<QLabel>("Label95");
    edCCod = readout("edCCod");
    Label12->setBuddy(edTetmo1);
    Label95->setBuddy(edCCod);
    auto* values = new QGridLayout;
    values->addWidget(lbT, 0, 0);
    values->addWidget(Label12, 0, 1);
    values->addWidget(edTetmo1, 0, 2);
    values->addWidget(lbN, 1, 0);
    values->addWidget(Label95, 1, 1);
    values->addWidget(edCCod, 1, 2);

    GroupBox7 = named<QGroupBox>("GroupBox7");
    lbC = named<QLabel>("lbC");
    lbProc = named<QLabel>("lbProc");
    lbRuhProc = named<QLabel>("lbRuhProc");
    Gauge1 = gauge("Gauge1");
    Gauge2 = gauge("Gauge2");
    Label4 = named<QLabel>("Label4");
    TrackBar1 = named<QSlider>("TrackBar1", Qt::Horizontal);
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

    sbModeFSM = named<QPushButton>("sbModeFSM", QString::fromUtf8("Вкл. Режим полной шкалы"));
    sbModeFSM->setCheckable(true);
    BitBtn10 = named<QPushButton>("BitBtn10");
    BitBtn8 = named<QPushButton>("BitBtn8");
    auto* walk = new QHBoxLayout;
    walk->addWidget(BitBtn10);
    walk->addStretch();
    walk->addWidget(BitBtn8);

    auto* page = new QVBoxLayout(this);
    page->addLayout(probe);
    page->addLayout(values);
    page->addWidget(GroupBox7);
    page->addWidget(sbModeFSM, 0, Qt::AlignLeft);
    page->addStretch();
    page->addLayout(walk);

    meCAPDAC->setText(QStringLiteral("00"));
    meCAPOFF->setText(QStringLiteral("00000"));
    cbFlesh->addItems(probeVariantItems());
    cbFlesh->setCurrentIndex(0);
}

void CalibrationPage::attach(RequestMachine& machine)
{
    connect(BitBtn10, &QPushButton::clicked, this, [&machine] { machine.walk.press(WalkButton::BitBtn10); });
    connect(BitBtn8, &QPushButton::clicked, this, [&machine] { machine.walk.press(WalkButton::BitBtn8); });
    connect(sbModeFSM, &QPushButton::clicked, this, [&machine] { machine.extended.sbModeFSMClick(); });
    blinkTimer_ = &machine.TimerlbRuhProc;
    blinkTimer_->setHandler([this] { blinkStep(); });
    machine.measurement.addObserver(this);
}

int CalibrationPage::probeVariantIndex() const { return cbFlesh->currentIndex(); }

void CalibrationPage::showOffsets(int capDac, int capOff)
{
    meCAPDAC->setText(QStringLiteral("%1").arg(capDac, 2, 10, QLatin1Char('0')));
    meCAPOFF->setText(QStringLiteral("%1").arg(capOff, 5, 10, QLatin1Char('0')));
}

bool CalibrationPage::sbModeFSMDown() const { return sbModeFSM->isChecked(); }

void CalibrationPage::showSbModeFSM(bool down)
{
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
    if (blinkTimer_)
        blinkTimer_->stop();
    lbRuhProc->show();
    if (display.blink == Blink::Normal)
        lbRuhProc->setStyleSheet({});
    else if (display.blink == Blink::Blink && blinkTimer_)
        blinkTimer_->start();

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

void CalibrationPage::blinkStep()
{
    lbRuhProc->setStyleSheet(QStringLiteral("color: red"));
    lbRuhProc->setVisible(!lbRuhProc->isVisible());
}

}  // namespace brindor
