/*
 * Edits the probe-length constants kept in the SettingsStore. The constructor lays out three
 * masked fields, loads the stored values and passes them to the accepted callback before the
 * dialog is ever shown. OK, Esc and the window's close button all end in closeEvent, which ignores
 * the event and leaves the decision to FormClose. FormClose stores, reports and hides only when
 * all three fields parse and the linear capacitance is above zero; otherwise it warns and the
 * dialog stays. Cancel reloads the stored values and the factory button shows default-constructed
 * ProbeConstants; neither one stores or closes.
 */
#include "src/brindor/probe_length_form.h"

#include "src/brindor/texts/number_format.h"
#include "src/brindor/texts/program_identity.h"
#include "src/brindor/texts/ui_texts.h"

#include "platform/gui/dialogs.h"
#include "platform/gui/named.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace brindor {

using platform::named;

TForm9::TForm9(SettingsStore& store, std::function<void(const ProbeConstants&)> accepted, QWidget* mainForm)
    : QDialog(mainForm), store_(store), accepted_(std::move(accepted))
{
    setObjectName(QStringLiteral("TForm9"));
    // Application-modal, so no other window of the program takes input until FormClose hides the
    // dialog.
    setWindowModality(Qt::ApplicationModal);
    GroupBox1 = named<QGroupBox>("GroupBox1");
    Label8 = named<QLabel>("Label8");
    meCF1 = named<QLineEdit>("meCF1");
    meCF1->setInputMask(QStringLiteral("9,999"));
    Label1 = named<QLabel>("Label1", QStringLiteral("pF"));
    meCF2 = named<QLineEdit>("meCF2");
    meCF2->setInputMask(QStringLiteral("9,999"));
    // Though hidden, meCF2 is still read by typedConstants, so its text must parse for the form to
    // close, and its value is stored with the others.
    meCF2->hide();
    Label7 = named<QLabel>("Label7");
    meCL = named<QLineEdit>("meCL");
    meCL->setInputMask(QStringLiteral("9,99999"));
    Label2 = named<QLabel>("Label2");
    BitBtn3 = named<QPushButton>("BitBtn3");
    BitBtn1 = named<QPushButton>("BitBtn1", QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    BitBtn2 = named<QPushButton>("BitBtn2", QString::fromUtf8("Отмена"));
    Label8->setBuddy(meCF1);
    Label7->setBuddy(meCL);

    auto* grid = new QGridLayout(GroupBox1);
    grid->addWidget(Label8, 0, 0);
    grid->addWidget(meCF1, 0, 1);
    grid->addWidget(Label1, 0, 2);
    grid->addWidget(meCF2, 1, 1);
    grid->addWidget(Label7, 2, 0);
    grid->addWidget(meCL, 2, 1);
    grid->addWidget(Label2, 2, 2);
    // The factory-settings button spans all three grid columns under the fields.
    grid->addWidget(BitBtn3, 3, 0, 1, 3, Qt::AlignLeft);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* form = new QVBoxLayout(this);
    form->addWidget(GroupBox1);
    form->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TForm9::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm9::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm9::BitBtn3Click);
    // Running FormCreate here means the caller's accepted callback fires during construction with
    // the stored constants.
    FormCreate();
}

void TForm9::FormCreate()
{
    const ProbeConstants constants = loadProbeConstants(store_);
    showConstants(constants);
    // Reported even though nothing was typed, so the estimate holds the stored constants from the
    // start.
    accepted_(constants);
}

void TForm9::showConstants(const ProbeConstants& c)
{
    meCF1->setText(formatNumber(c.CFK11, 3, 5));
    meCF2->setText(formatNumber(c.CFR21, 3, 5));
    meCL->setText(formatNumber(c.CLR1, 5, 7));
}

std::optional<ProbeConstants> TForm9::typedConstants() const
{
    // displayText keeps the mask's separators; parseMaskedNumber yields nothing for text that is
    // not a number, which makes the whole set unusable.
    const auto cf1 = parseMaskedNumber(meCF1->displayText());
    const auto cf2 = parseMaskedNumber(meCF2->displayText());
    const auto cl = parseMaskedNumber(meCL->displayText());
    // The estimate divides by the linear capacitance.
    if (!cf1 || !cf2 || !cl || *cl <= 0)
        return std::nullopt;
    return ProbeConstants {*cf1, *cf2, *cl};
}

// Storing happens in closeEvent, so OK, Esc and the title-bar close all pass the same check.
void TForm9::BitBtn1Click() { close(); }

// Cancel discards the typed values and keeps the dialog open.
void TForm9::BitBtn2Click() { showConstants(loadProbeConstants(store_)); }

// Only shows the defaults; they are stored only if the fitter then closes with OK.
void TForm9::BitBtn3Click() { showConstants(ProbeConstants {}); }

bool TForm9::FormClose()
{
    const auto constants = typedConstants();
    if (!constants) {
        platform::showMessage(this, QMessageBox::Warning, kProgramTitle,
                              localText("Постоянные расчета длины зонда должны быть числами, погонная емкость - "
                                        "больше 0.",
                                        "The probe-length constants must be numbers, the linear capacitance above 0."));
        return false;
    }
    // Stored before accepted_ is called, so the settings already hold what the callback receives.
    storeProbeConstants(store_, *constants);
    accepted_(*constants);
    hide();
    // The main form is re-activated explicitly because focus does not return to it when an
    // application-modal dialog is hidden.
    if (QWidget* mainForm = parentWidget()) {
        mainForm->activateWindow();
        mainForm->setFocus();
    }
    return true;
}

// QDialog's own reject would hide the dialog without the check; routing Esc to close sends it
// through FormClose.
void TForm9::reject() { close(); }

void TForm9::closeEvent(QCloseEvent* event)
{
    // FormClose hides the form itself when the constants can be used.
    event->ignore();
    // The result is not needed here: on success FormClose has already hidden the dialog, and on
    // failure the ignored event keeps it open.
    FormClose();
}

}  // namespace brindor
