/*
 * Builds the engineering checks panel: read-only fields for the empty-probe capacitance and
 * temperature, the stored nominal and reference temperature, the points "А" and "В", the absolute
 * capacitance, the range and the scale, each beside the button that requests it. attach() sends
 * every button to the request machine's EngineeringChecks and registers the panel with the live
 * measurement. EngineeringChecks then drives the panel through the ChecksView methods. Each
 * reading updates only the fields whose toggle button is down, and pollLost clears those same
 * fields.
 */
#include "src/brindor/pages/engineering_checks_panel.h"

#include "src/brindor/pages/page_controls.h"
#include "src/brindor/pages/up_down.h"

#include "src/brindor/core/request_machine.h"
#include "src/brindor/texts/ui_text_ids.h"
#include "src/brindor/texts/ui_texts.h"

#include "platform/gui/controls.h"
#include "platform/gui/named.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace brindor {

using platform::named;
using platform::readOnlyEdit;
using platform::toggleButton;

namespace {

// The radio buttons show which check is on; only the check buttons change them.
QRadioButton* indicator(const char* name)
{
    auto* radio = named<QRadioButton>(name);
    // Not auto-exclusive, so several indicators can be on at once, one for each active check.
    radio->setAutoExclusive(false);
    radio->setFocusPolicy(Qt::NoFocus);
    // Clicks pass through and focus is refused, so the user cannot flip an indicator; showChecks
    // is the only code that sets them.
    radio->setAttribute(Qt::WA_TransparentForMouseEvents);
    return radio;
}

}  // namespace

EngineeringChecksPanel::EngineeringChecksPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("EngineeringChecks"));
    Panel7 = named<QWidget>("Panel7");
    Label19 = named<QLabel>("Label19");
    edMetrNull = readOnlyEdit("edMetrNull");
    Label12 = named<QLabel>("Label12");
    edTermo = readOnlyEdit("edTermo");
    bbControlRefZNull = toggleButton("bbControlRefZNull");
    bbControlRefZNull->setAccessibleName(uiText(texts::CheckGlyph));
    rbControlRefZNull = indicator("rbControlRefZNull");
    Panel11 = named<QWidget>("Panel11");
    Label18 = named<QLabel>("Label18");
    edRefNull = readOnlyEdit("edRefNull");
    Label28 = named<QLabel>("Label28");
    edRefT = readOnlyEdit("edRefT");
    bbSaveNull = named<QPushButton>("bbSaveNull", QString::fromUtf8("Запомнить"));
    LabelTermoRef = named<QLabel>("LabelTermoRef");
    edTermoRef = named<QLineEdit>("edTermoRef");
    // Each click copies the position into edTermoRef (see attach), and each reading moves the
    // control to the measured temperature.
    UpDown2 = named(new UpDown(-127, 127), "UpDown2");
    bbWriteTermo = named<QPushButton>("bbWriteTermo", QString::fromUtf8("Калибровка Т"));
    LabelRefZH = named<QLabel>("LabelRefZH");
    edRefZH = readOnlyEdit("edRefZH");
    bbControlRefZH = toggleButton("bbControlRefZH");
    rbControlRefZH = indicator("rbControlRefZH");
    LabelRefZL = named<QLabel>("LabelRefZL");
    edRefZL = readOnlyEdit("edRefZL");
    bbControlRefZL = toggleButton("bbControlRefZL");
    rbControlRefZL = indicator("rbControlRefZL");
    LabelAbsolute = named<QLabel>("LabelAbsolute");
    edAbsolute = readOnlyEdit("edAbsolute");
    bbAbsolute = named<QPushButton>("bbAbsolute");
    bbAbsoluteSll = toggleButton("bbAbsoluteSll");
    LabelDiap = named<QLabel>("LabelDiap");
    edDiap = readOnlyEdit("edDiap");
    LabelZoom = named<QLabel>("LabelZoom");
    edZoom = readOnlyEdit("edZoom");
    bbZoom = named<QPushButton>("bbZoom");
    Label19->setBuddy(edMetrNull);
    Label12->setBuddy(edTermo);
    Label18->setBuddy(edRefNull);
    Label28->setBuddy(edRefT);
    LabelTermoRef->setBuddy(edTermoRef);
    LabelRefZH->setBuddy(edRefZH);
    LabelRefZL->setBuddy(edRefZL);
    LabelAbsolute->setBuddy(edAbsolute);
    LabelDiap->setBuddy(edDiap);
    LabelZoom->setBuddy(edZoom);

    auto* empty = new QGridLayout(Panel7);
    empty->setContentsMargins(0, 0, 0, 0);
    empty->addWidget(Label19, 0, 0);
    empty->addWidget(edMetrNull, 0, 1);
    empty->addWidget(bbControlRefZNull, 0, 2);
    empty->addWidget(rbControlRefZNull, 0, 3);
    empty->addWidget(Label12, 1, 0);
    empty->addWidget(edTermo, 1, 1);
    auto* stored = new QGridLayout(Panel11);
    stored->setContentsMargins(0, 0, 0, 0);
    stored->addWidget(Label18, 0, 0);
    stored->addWidget(edRefNull, 0, 1);
    stored->addWidget(bbSaveNull, 0, 2);
    stored->addWidget(Label28, 1, 0);
    stored->addWidget(edRefT, 1, 1);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // Panel7 and Panel11 each have their own zero-margin grid and span all four columns of the
    // outer grid.
    grid->addWidget(Panel7, row++, 0, 1, 4);
    grid->addWidget(Panel11, row++, 0, 1, 4);
    grid->addWidget(LabelTermoRef, row, 0);
    grid->addWidget(edTermoRef, row, 1);
    grid->addWidget(UpDown2, row, 2, Qt::AlignLeft);
    grid->addWidget(bbWriteTermo, row++, 3);
    grid->addWidget(LabelRefZH, row, 0);
    grid->addWidget(edRefZH, row, 1);
    grid->addWidget(bbControlRefZH, row, 2);
    grid->addWidget(rbControlRefZH, row++, 3);
    grid->addWidget(LabelRefZL, row, 0);
    grid->addWidget(edRefZL, row, 1);
    grid->addWidget(bbControlRefZL, row, 2);
    grid->addWidget(rbControlRefZL, row++, 3);
    grid->addWidget(LabelAbsolute, row, 0);
    grid->addWidget(edAbsolute, row, 1);
    grid->addWidget(bbAbsolute, row, 2);
    grid->addWidget(bbAbsoluteSll, row++, 3);
    grid->addWidget(LabelDiap, row, 0);
    grid->addWidget(edDiap, row, 1);
    grid->addWidget(bbZoom, row++, 2);
    grid->addWidget(LabelZoom, row, 0);
    grid->addWidget(edZoom, row++, 1);
    // Runs once so the panel has its captions before it is shown; later calls recaption it in the
    // current language.
    retranslate();
}

void EngineeringChecksPanel::retranslate()
{
    const QString check = uiText(texts::CheckGlyph);
    // Only these four buttons get the glyph as their text; bbControlRefZNull gets it as its
    // accessible name in the constructor.
    for (QPushButton* b : {bbControlRefZH, bbControlRefZL, bbAbsolute, bbZoom})
        b->setText(check);
    bbAbsoluteSll->setText(localText("Показать", "Show"));
    LabelTermoRef->setText(localText("Опорная температура, °C", "Reference temperature, °C"));
    LabelRefZH->setText(localText("Точка \"А\", pF", "Point \"A\", pF"));
    LabelRefZL->setText(localText("Точка \"В\", pF", "Point \"B\", pF"));
    LabelAbsolute->setText(localText("Абсолютная емкость, pF", "Absolute capacitance, pF"));
    LabelDiap->setText(localText("Диапазон, pF", "Range, pF"));
    LabelZoom->setText(localText("Масштаб", "Scale"));
}

void EngineeringChecksPanel::attach(RequestMachine& machine)
{
    // The lambdas hold references to machine.checks and machine.measurement, so the machine must
    // outlive the panel's connections.
    EngineeringChecks& checks = machine.checks;
    connect(bbControlRefZH, &QPushButton::clicked, this, [&checks] { checks.bbControlRefZHClick(); });
    connect(bbControlRefZL, &QPushButton::clicked, this, [&checks] { checks.bbControlRefZLClick(); });
    connect(bbControlRefZNull, &QPushButton::clicked, this, [&checks] { checks.bbControlRefZNullClick(); });
    connect(bbAbsoluteSll, &QPushButton::clicked, this, [&checks] { checks.bbAbsoluteSllClick(); });
    connect(bbAbsolute, &QPushButton::clicked, this, [&checks] { checks.bbAbsoluteClick(); });
    connect(bbZoom, &QPushButton::clicked, this, [&checks] { checks.bbZoomClick(); });
    connect(bbSaveNull, &QPushButton::clicked, this, [&checks] { checks.bbSaveNullClick(); });
    connect(bbWriteTermo, &QPushButton::clicked, this, [&checks] { checks.bbWriteTermoClick(); });
    // The edit is rewritten before UpDown2Click runs, so a handler that reads
    // temperatureOffsetText gets the new position, not the old text.
    connect(UpDown2, &UpDown::clicked, this, [this, &checks] {
        edTermoRef->setText(QString::number(UpDown2->position()));
        checks.UpDown2Click();
    });
    // Lets the measurement call readingTaken and pollLost on this panel.
    machine.measurement.addObserver(this);
}

bool EngineeringChecksPanel::refZHDown() const { return bbControlRefZH->isChecked(); }

bool EngineeringChecksPanel::refZLDown() const { return bbControlRefZL->isChecked(); }

bool EngineeringChecksPanel::refZNullDown() const { return bbControlRefZNull->isChecked(); }

bool EngineeringChecksPanel::absoluteDown() const { return bbAbsoluteSll->isChecked(); }

void EngineeringChecksPanel::showChecks(bool refZH, bool refZL, bool refZNull)
{
    // The toggles go through setQuietly, while the indicators are set directly; nothing here is
    // connected to the indicators' signals.
    setQuietly(bbControlRefZH, refZH);
    setQuietly(bbControlRefZL, refZL);
    setQuietly(bbControlRefZNull, refZNull);
    rbControlRefZH->setChecked(refZH);
    rbControlRefZL->setChecked(refZL);
    rbControlRefZNull->setChecked(refZNull);
}

void EngineeringChecksPanel::showPointA(const QString& text, const QString& hint)
{
    edRefZH->setText(text);
    edRefZH->setToolTip(hint);
}

void EngineeringChecksPanel::showPointB(const QString& text, const QString& hint)
{
    edRefZL->setText(text);
    // Shares the tooltip step with showPointBHint, which a caller can also use alone to change
    // only the hint.
    showPointBHint(hint);
}

void EngineeringChecksPanel::showPointBHint(const QString& hint) { edRefZL->setToolTip(hint); }

void EngineeringChecksPanel::clearNullCheck()
{
    edMetrNull->clear();
    edTermo->clear();
}

void EngineeringChecksPanel::showCalData(const QString& nominal, int temperature)
{
    edRefNull->setText(nominal);
    edRefT->setText(QString::number(temperature));
}

void EngineeringChecksPanel::showScale(const QString& range, const QString& zoom)
{
    edDiap->setText(range);
    edZoom->setText(zoom);
}

QString EngineeringChecksPanel::temperatureOffsetText() const { return edTermoRef->text(); }

void EngineeringChecksPanel::readingTaken(const Reading& reading, const ReadingDisplay& display)
{
    // A field changes only while its toggle is down, so a point shown through showPointA or
    // showPointB stays until its toggle is pressed.
    if (refZHDown())
        edRefZH->setText(display.refZH);
    if (refZLDown())
        edRefZL->setText(display.refZL);
    if (refZNullDown()) {
        edMetrNull->setText(display.metrNull);
        edTermo->setText(display.temperature);
    }
    if (absoluteDown())
        edAbsolute->setText(display.absolute);
    // This runs on every reading, whatever the toggles. The up-down follows the reading's
    // temperature and the edit is rewritten from its position, so a typed offset is replaced at
    // the next reading.
    UpDown2->setPosition(reading.temperature);
    edTermoRef->setText(QString::number(UpDown2->position()));
}

// Only what a reading fills: a point read from the sensor stays.
void EngineeringChecksPanel::pollLost()
{
    // Fields whose toggle is up keep their last text, and so do edTermoRef and the up-down.
    if (refZHDown())
        edRefZH->clear();
    if (refZLDown())
        edRefZL->clear();
    if (refZNullDown())
        clearNullCheck();
    if (absoluteDown())
        edAbsolute->clear();
}

}  // namespace brindor
