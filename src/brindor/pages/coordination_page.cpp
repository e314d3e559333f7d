/*
 * Builds the coordination page: an azimuth edit paired with a spin box in tenths of a degree, a
 * write button, labels for the inclinometer's X and Y angles, and Start and Stop buttons for its
 * poll. The constructor lays out the widgets and links the edit and the spin box to each other.
 * attach() then routes the buttons to the request machine's extended parameters and its walk. The
 * machine drives the page back through the CoordinationView methods: it reads the spin-box
 * position and pushes the azimuth, the angle texts and the poll state.
 */
#include "src/brindor/pages/coordination_page.h"

#include "src/brindor/core/request_machine.h"
#include "src/brindor/pages/page_controls.h"
#include "src/brindor/texts/number_format.h"
#include "src/brindor/texts/ui_texts.h"

#include "platform/gui/controls.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/named.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace brindor {

using platform::named;
using platform::spinBox;

CoordinationPage::CoordinationPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet7"));
    GroupBox28 = named<QGroupBox>("GroupBox28");
    Label89 = named<QLabel>("Label89");
    meAzz = named<QLineEdit>("meAzz");
    // In the mask "999,9" each digit is optional, giving up to three whole digits and one decimal;
    // meAzzKeyUp turns any spaces in the text into zeros before parsing.
    meAzz->setInputMask(QStringLiteral("999,9"));
    // 0..3600 tenths covers 0.0 to 360.0 degrees.
    udAzz = spinBox("udAzz", 0, 3600);
    Button8 = named<QPushButton>("Button8");
    Label90 = named<QLabel>("Label90");
    Label92 = named<QLabel>("Label92");
    Label91 = named<QLabel>("Label91");
    Label93 = named<QLabel>("Label93");
    Button9 = named<QPushButton>("Button9", QStringLiteral("Start"));
    Button10 = named<QPushButton>("Button10", QStringLiteral("Stop"));
    // Stop starts disabled; showPollRunning swaps the two buttons while a poll runs.
    Button10->setEnabled(false);
    BitBtn22 = named<QPushButton>("BitBtn22");
    BitBtn21 = named<QPushButton>("BitBtn21");
    Label89->setBuddy(meAzz);
    Label90->setBuddy(Label92);
    Label91->setBuddy(Label93);

    auto* grid = new QGridLayout(GroupBox28);
    grid->addWidget(Label89, 0, 0);
    grid->addWidget(meAzz, 0, 1);
    grid->addWidget(udAzz, 0, 2);
    grid->addWidget(Button8, 0, 3);
    grid->addWidget(Label90, 1, 0);
    grid->addWidget(Label92, 1, 1);
    grid->addWidget(Label91, 2, 0);
    grid->addWidget(Label93, 2, 1);
    grid->addWidget(Button9, 3, 0);
    grid->addWidget(Button10, 3, 1);
    auto* walk = new QHBoxLayout;
    walk->addWidget(BitBtn22);
    walk->addStretch();
    walk->addWidget(BitBtn21);
    auto* page = new QVBoxLayout(this);
    page->addWidget(GroupBox28);
    page->addStretch();
    page->addLayout(walk);

    // textEdited fires only when the user types, not on setText, so udAzzClick writing the edit
    // does not call meAzzKeyUp back.
    connect(udAzz, &QSpinBox::valueChanged, this, &CoordinationPage::udAzzClick);
    connect(meAzz, &QLineEdit::textEdited, this, &CoordinationPage::meAzzKeyUp);
    // Fills the edit from the spin box's starting value, so both show the same azimuth before any
    // data arrives.
    udAzzClick();
}

// The lambdas hold references into machine, so the machine must outlive this page's connections.
void CoordinationPage::attach(RequestMachine& machine)
{
    ExtendedParameters& extended = machine.extended;
    connect(Button8, &QPushButton::clicked, this, [&extended] { extended.Button8Click(); });
    connect(Button9, &QPushButton::clicked, this, [&extended] { extended.Button9Click(); });
    connect(Button10, &QPushButton::clicked, this, [&extended] { extended.Button10Click(); });
    connect(BitBtn22, &QPushButton::clicked, this, [&machine] { machine.walk.press(WalkButton::BitBtn22); });
    connect(BitBtn21, &QPushButton::clicked, this, [&machine] { machine.walk.press(WalkButton::BitBtn21); });
}

int CoordinationPage::azimuthPosition() const { return udAzz->value(); }

void CoordinationPage::showAzimuth(float degrees)
{
    meAzz->setText(formatNumber(degrees, 1, 5));
    // Multiplied by ten into the spin box's tenths: 12.5 degrees is passed as 125.
    setFloorQuietly(udAzz, degrees * 10.0);
}

void CoordinationPage::showAngles(const QString& x, const QString& y)
{
    Label92->setText(x);
    Label93->setText(y);
}

void CoordinationPage::showPollRunning(bool running)
{
    Button9->setEnabled(!running);
    Button10->setEnabled(running);
}

// For example, a position of 1234 becomes 123.4 and is written with one decimal.
void CoordinationPage::udAzzClick() { meAzz->setText(formatNumber(udAzz->value() / 10.0, 1, 5)); }

void CoordinationPage::meAzzKeyUp()
{
    QString text = meAzz->text();
    text.replace(QLatin1Char(' '), QLatin1Char('0'));
    if (const auto v = parseNumber(text)) {
        setFloorQuietly(udAzz, *v * 10.0);
        return;
    }
    // If the text does not parse, the spin box keeps its old value and the warning names the
    // allowed range.
    platform::showMessage(this, QMessageBox::Warning, QStringLiteral("Brindor"),
                          localText("Азимут задается числом от 0 до 360", "The azimuth is a number from 0 to 360"));
}

}  // namespace brindor
