/*
 * Builds the TabSheet6 page: the mode and hub check boxes, a manual or automatic reference choice,
 * offset and scale spin boxes with their write buttons, a probe-type combo, and the zero length
 * and permittivity, each shown as a masked edit paired with a spin box. attach() forwards user
 * changes to the request machine's ExtendedParameters and ProbeSetup, and the walk buttons to its
 * walk. Those objects read the controls through the getters and push device values back through
 * the show methods. The show methods block signals, so a pushed value does not reach the handlers
 * connected in attach.
 */
#include "src/brindor/pages/fsm_scale_page.h"

#include "src/brindor/core/request_machine.h"
#include "src/brindor/pages/page_controls.h"
#include "src/brindor/texts/number_format.h"
#include "src/brindor/texts/ui_text_ids.h"
#include "src/brindor/texts/ui_texts.h"

#include "platform/gui/controls.h"
#include "platform/gui/named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace brindor {

using platform::named;
using platform::spinBox;

// probeTypes fills the combo, and its order sets the index that probeType returns and that
// showFsmCalc selects.
FsmScalePage::FsmScalePage(const QStringList& probeTypes, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet6"));
    cbModeFSM = named<QCheckBox>("cbModeFSM");
    cbHUBonOff = named<QCheckBox>("cbHUBonOff");
    rbFRMRef = named<QRadioButton>("rbFRMRef");
    rbFRMAutoRef = named<QRadioButton>("rbFRMAutoRef");
    Label84 = named<QLabel>("Label84");
    seFSMOffset = spinBox("seFSMOffset", 0, 99999);
    BitBtn15 = named<QPushButton>("BitBtn15");
    Label88 = named<QLabel>("Label88");
    seFSMScale = spinBox("seFSMScale", 0, 99999);
    BitBtn16 = named<QPushButton>("BitBtn16");
    Label86 = named<QLabel>("Label86");
    cbFMSCALCPARAM = named<QComboBox>("cbFMSCALCPARAM");
    Label85 = named<QLabel>("Label85");
    meZeroLen = named<QLineEdit>("meZeroLen");
    // The mask "99,9999" takes two whole digits and four decimals, matching the four decimals at
    // width 7 that showFsmCalc writes.
    meZeroLen->setInputMask(QStringLiteral("99,9999"));
    // This spin box holds hundredths, so 0..9999 covers 0.00 to 99.99; udOrsana below uses the
    // same scale.
    udZeroLen = spinBox("udZeroLen", 0, 9999);
    lbOrsana = named<QLabel>("lbOrsana", uiText(texts::FuelPermittivity));
    meOrsana = named<QLineEdit>("meOrsana");
    // The mask "99,99" matches showFsmCalc's two decimals at width 5.
    meOrsana->setInputMask(QStringLiteral("99,99"));
    udOrsana = spinBox("udOrsana", 0, 9999);
    BitBtn17 = named<QPushButton>("BitBtn17");
    BitBtn18 = named<QPushButton>("BitBtn18");
    BitBtn19 = named<QPushButton>("BitBtn19");
    BitBtn20 = named<QPushButton>("BitBtn20");
    Label84->setBuddy(seFSMOffset);
    Label88->setBuddy(seFSMScale);
    Label86->setBuddy(cbFMSCALCPARAM);
    Label85->setBuddy(meZeroLen);
    lbOrsana->setBuddy(meOrsana);

    auto* grid = new QGridLayout;
    int row = 0;
    grid->addWidget(cbModeFSM, row, 0);
    grid->addWidget(cbHUBonOff, row++, 1);
    grid->addWidget(rbFRMRef, row, 0);
    grid->addWidget(rbFRMAutoRef, row++, 1);
    grid->addWidget(Label84, row, 0);
    grid->addWidget(seFSMOffset, row, 1);
    grid->addWidget(BitBtn15, row++, 2);
    grid->addWidget(Label88, row, 0);
    grid->addWidget(seFSMScale, row, 1);
    grid->addWidget(BitBtn16, row++, 2);
    grid->addWidget(Label86, row, 0);
    grid->addWidget(cbFMSCALCPARAM, row++, 1, 1, 2);
    grid->addWidget(Label85, row, 0);
    grid->addWidget(meZeroLen, row, 1);
    grid->addWidget(udZeroLen, row++, 2);
    grid->addWidget(lbOrsana, row, 0);
    grid->addWidget(meOrsana, row, 1);
    grid->addWidget(udOrsana, row++, 2);
    auto* apply = new QHBoxLayout;
    apply->addWidget(BitBtn17);
    apply->addWidget(BitBtn18);
    grid->addLayout(apply, row, 0, 1, 3);
    auto* walk = new QHBoxLayout;
    walk->addWidget(BitBtn19);
    walk->addStretch();
    walk->addWidget(BitBtn20);
    auto* page = new QVBoxLayout(this);
    page->addLayout(grid);
    page->addStretch();
    page->addLayout(walk);

    cbFMSCALCPARAM->addItems(probeTypes);
    // Checked before attach connects toggled, so the starting choice sends nothing.
    rbFRMRef->setChecked(true);
}

void FsmScalePage::attach(RequestMachine& machine)
{
    ExtendedParameters& extended = machine.extended;
    connect(rbFRMAutoRef, &QRadioButton::toggled, this, [&extended](bool on) {
        // Switching radios emits toggled on both buttons, one off and one on; checking for on
        // makes a click call exactly one handler.
        if (on)
            extended.rbFRMAutoRefClick();
    });
    connect(rbFRMRef, &QRadioButton::toggled, this, [&extended](bool on) {
        if (on)
            extended.rbFRMRefClick();
    });
    connect(cbModeFSM, &QCheckBox::toggled, this, [this, &extended](bool on) {
        // Only user toggles reach this lambda; showModeFsm sets the box with signals blocked and
        // so leaves the caption unchanged.
        cbModeFSM->setText(uiText(on ? texts::ModeFsmOn : texts::ModeFsmOff));
        extended.cbModeFSMClick();
    });
    connect(cbHUBonOff, &QCheckBox::toggled, this, [&extended] { extended.cbHUBonOffClick(); });
    ProbeSetup& probe = machine.probe;
    // The edit and the spin box of each value both report to ProbeSetup; textEdited fires only for
    // typing, so the show methods writing text do not call back.
    connect(udZeroLen, &QSpinBox::valueChanged, this, [&probe] { probe.udZeroLenClick(); });
    connect(meZeroLen, &QLineEdit::textEdited, this, [&probe] { probe.meZeroLenKeyUp(); });
    connect(udOrsana, &QSpinBox::valueChanged, this, [&probe] { probe.udOrsanaClick(); });
    connect(meOrsana, &QLineEdit::textEdited, this, [&probe] { probe.meOrsanaKeyUp(); });
    connect(BitBtn15, &QPushButton::clicked, this, [&probe] { probe.BitBtn15Click(); });
    connect(BitBtn16, &QPushButton::clicked, this, [&probe] { probe.BitBtn16Click(); });
    connect(BitBtn17, &QPushButton::clicked, this, [&extended] { extended.BitBtn17Click(); });
    connect(BitBtn18, &QPushButton::clicked, this, [&extended] { extended.BitBtn18Click(); });
    connect(BitBtn19, &QPushButton::clicked, this, [&machine] { machine.walk.press(WalkButton::BitBtn19); });
    connect(BitBtn20, &QPushButton::clicked, this, [&machine] { machine.walk.press(WalkButton::BitBtn20); });
}

void FsmScalePage::showFsmBounds(int offset, int scale)
{
    // Both are blocked so setting the values emits no valueChanged.
    const QSignalBlocker quietOffset(seFSMOffset);
    const QSignalBlocker quietScale(seFSMScale);
    seFSMOffset->setValue(offset);
    seFSMScale->setValue(scale);
}

int FsmScalePage::fsmOffset() const { return seFSMOffset->value(); }

int FsmScalePage::fsmScale() const { return seFSMScale->value(); }

bool FsmScalePage::modeFsm() const { return cbModeFSM->isChecked(); }

void FsmScalePage::showModeFsm(bool on)
{
    const QSignalBlocker quiet(cbModeFSM);
    cbModeFSM->setChecked(on);
}

bool FsmScalePage::hub() const { return cbHUBonOff->isChecked(); }

void FsmScalePage::showHub(bool on)
{
    const QSignalBlocker quiet(cbHUBonOff);
    cbHUBonOff->setChecked(on);
}

bool FsmScalePage::autoReference() const { return rbFRMAutoRef->isChecked(); }

bool FsmScalePage::manualReference() const { return rbFRMRef->isChecked(); }

void FsmScalePage::showAutoReference(bool autoReference)
{
    const QSignalBlocker quietAuto(rbFRMAutoRef);
    // Both are blocked: checking one radio unchecks the other, and either toggled signal would
    // otherwise reach the handlers connected in attach.
    const QSignalBlocker quietManual(rbFRMRef);
    (autoReference ? rbFRMAutoRef : rbFRMRef)->setChecked(true);
}

int FsmScalePage::probeType() const { return cbFMSCALCPARAM->currentIndex(); }

int FsmScalePage::permittivityPosition() const { return udOrsana->value(); }

void FsmScalePage::showFsmCalc(const TFsmCalcParams& params)
{
    const QSignalBlocker quietType(cbFMSCALCPARAM);
    cbFMSCALCPARAM->setCurrentIndex(params.CalcIndex);
    // Permittivity goes in as hundredths: 2.1 gives 210 on the spin box, while the edit shows it
    // with two decimals.
    setFloorQuietly(udOrsana, params.Permittivity * 100.0);
    meOrsana->setText(formatNumber(params.Permittivity, 2, 5));
    // Reads back currentIndex rather than using CalcIndex directly. If the combo cannot select
    // CalcIndex it is left at -1, and the clamp then picks ZeroLen[0]; an index above 7 becomes 7.
    const int selected = std::clamp(cbFMSCALCPARAM->currentIndex(), 0, 7);
    const float zeroLen = params.ZeroLen[static_cast<size_t>(selected)];
    // Also in hundredths, even though the edit shows four decimals: 1.2345 is passed as 123.45.
    setFloorQuietly(udZeroLen, zeroLen * 100.0);
    meZeroLen->setText(formatNumber(zeroLen, 4, 7));
}

// displayText is what the user sees, including the mask's blank characters.
QString FsmScalePage::zeroLenText() const { return meZeroLen->displayText(); }

void FsmScalePage::showZeroLenText(const QString& text) { meZeroLen->setText(text); }

int FsmScalePage::zeroLenPosition() const { return udZeroLen->value(); }

void FsmScalePage::showZeroLenPosition(int position)
{
    const QSignalBlocker quiet(udZeroLen);
    udZeroLen->setValue(position);
}

QString FsmScalePage::permittivityText() const { return meOrsana->displayText(); }

void FsmScalePage::showPermittivityText(const QString& text) { meOrsana->setText(text); }

void FsmScalePage::showPermittivityPosition(int position)
{
    const QSignalBlocker quiet(udOrsana);
    udOrsana->setValue(position);
}

}  // namespace brindor
