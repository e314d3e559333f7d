/*
 * TForm7 edits the auto-save settings: an on/off choice, a constant from 1 to 10 set by an edit
 * and an up-down, a flag shown only in the engineering view, and prefix and suffix strings
 * defaulting to kDefaultVigilPrefix and kDefaultVigilSuffix. The constructor lays out the widgets,
 * then calls FormCreate, which loads them from the AvtoSave section of the store. The window
 * closes only through OK, whose handler validates the constant. closeEvent then writes every value
 * back with FormClose and calls the closed callback.
 */
#include "src/brindor/auto_save_form.h"

#include "src/brindor/pages/up_down.h"
#include "src/brindor/protocol/protocol_text.h"
#include "src/brindor/reports/vigil_export.h"
#include "src/brindor/settings/settings_store.h"
#include "src/brindor/texts/program_identity.h"

#include "platform/gui/dialogs.h"
#include "platform/gui/named.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brindor {

using platform::named;

TForm7::TForm7(SettingsStore& store, std::function<bool()> engineeringView, std::function<void()> closed)
    : store_(store), engineeringView_(std::move(engineeringView)), closed_(std::move(closed))
{
    setObjectName(QStringLiteral("TForm7"));
    // No close box: OK closes it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    rgAvtoSave = named<QGroupBox>("rgAvtoSave");
    Label2 = named<QLabel>("Label2");
    Label3 = named<QLabel>("Label3");
    auto* items = new QGridLayout(rgAvtoSave);
    QLabel* itemLabels[2] = {Label2, Label3};
    for (int i = 0; i < 2; ++i) {
        rgAvtoSaveItems[i] = new QRadioButton;
        itemLabels[i]->setBuddy(rgAvtoSaveItems[i]);
        items->addWidget(rgAvtoSaveItems[i], i, 0);
        items->addWidget(itemLabels[i], i, 1);
        // Both buttons report toggles, so one click can run the handler once for each button, with
        // the same result.
        connect(rgAvtoSaveItems[i], &QRadioButton::toggled, this, &TForm7::rgAvtoSaveClick);
    }
    items->setColumnStretch(1, 1);
    Label1 = named<QLabel>("Label1");
    meAvtoSave = named<QLineEdit>("meAvtoSave");
    // Two characters are enough for 10, the largest constant.
    meAvtoSave->setMaxLength(2);
    meAvtoSave->setMaximumWidth(50);
    UpDown1 = named(new UpDown(1, 10), "UpDown1");
    Label1->setBuddy(meAvtoSave);
    // The up-down drives the edit one way only. Typed text reaches the up-down when OK is pressed.
    connect(UpDown1, &UpDown::clicked, this, [this] { meAvtoSave->setText(QString::number(UpDown1->position())); });

    GroupBox1 = named<QGroupBox>("GroupBox1");
    cbRefCTS = named<QCheckBox>("cbRefCTS");
    (new QVBoxLayout(GroupBox1))->addWidget(cbRefCTS);

    GroupBox2 = named<QGroupBox>("GroupBox2");
    Label4 = named<QLabel>("Label4");
    edPrefixRezString = named<QLineEdit>("edPrefixRezString");
    Label5 = named<QLabel>("Label5");
    edSufixRezString = named<QLineEdit>("edSufixRezString");
    cbforVigil = named<QCheckBox>("cbforVigil");
    Label4->setBuddy(edPrefixRezString);
    Label5->setBuddy(edSufixRezString);
    auto* vigil = new QGridLayout(GroupBox2);
    vigil->addWidget(Label4, 0, 0);
    vigil->addWidget(edPrefixRezString, 0, 1);
    vigil->addWidget(Label5, 1, 0);
    vigil->addWidget(edSufixRezString, 1, 1);
    vigil->addWidget(cbforVigil, 2, 0, 1, 2);

    BitBtn1 = named<QPushButton>("BitBtn1", QStringLiteral("OK"));
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm7::BitBtn1Click);

    auto* constant = new QHBoxLayout;
    constant->addWidget(Label1);
    auto* field = new QHBoxLayout;  // the up-down against its edit, as one control
    field->setSpacing(0);
    field->addWidget(meAvtoSave);
    field->addWidget(UpDown1);
    constant->addLayout(field);
    constant->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rgAvtoSave);
    layout->addLayout(constant);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    resize(480, 358);
    // This runs last because its setChecked fires rgAvtoSaveClick, which uses meAvtoSave and
    // UpDown1.
    FormCreate();
}

void TForm7::FormCreate()
{
    GroupBox1->setVisible(engineeringView_());
    const int save = store_.value(settings::AvtoSave, QStringLiteral("Save"), 1).toInt();
    // A stored 0 means on (item 0), and any other value selects off.
    rgAvtoSaveItems[save == 0 ? 0 : 1]->setChecked(true);
    const int constant = store_.value(settings::AvtoSave, QStringLiteral("ConstSave"), 5).toInt();
    // A stored constant outside 1 to 10 is clamped, so 0 shows 1 and 25 shows 10.
    UpDown1->setPosition(std::clamp(constant, 1, 10));
    meAvtoSave->setText(QString::number(UpDown1->position()));
    cbRefCTS->setChecked(store_.value(settings::AvtoSave, QStringLiteral("RefCTS"), false).toBool());
    edPrefixRezString->setText(store_.value(settings::AvtoSave, QStringLiteral("PrefixStr"), kDefaultVigilPrefix).toString());
    edSufixRezString->setText(store_.value(settings::AvtoSave, QStringLiteral("SufixStr"), kDefaultVigilSuffix).toString());
    cbforVigil->setChecked(store_.value(settings::AvtoSave, QStringLiteral("VIGILcb"), false).toBool());
    // Sets the enabled state from the choice just loaded, whether or not a toggle fired.
    rgAvtoSaveClick();
}

bool TForm7::autoSaveOn() const { return rgAvtoSaveItems[0]->isChecked(); }

int TForm7::autoSaveConstant() const { return UpDown1->position(); }

void TForm7::rgAvtoSaveClick()
{
    // The constant matters only with auto-save on, so its controls are disabled otherwise.
    meAvtoSave->setEnabled(autoSaveOn());
    UpDown1->setEnabled(autoSaveOn());
}

void TForm7::showEvent(QShowEvent* event)
{
    // The carrier check belongs to the engineering view: the normal view never keeps it on.
    const bool engineering = engineeringView_();
    GroupBox1->setVisible(engineering);
    if (!engineering)
        cbRefCTS->setChecked(false);
    QWidget::showEvent(event);
}

void TForm7::BitBtn1Click()
{
    const auto constant = storedInteger(meAvtoSave->text().trimmed().toStdString());
    // On text that does not parse, the edit shows 0 and the window stays open.
    if (!constant) {
        meAvtoSave->setText(QStringLiteral("0"));
        platform::showMessage(this, QMessageBox::Information, kProgramTitle,
                              QString::fromUtf8("Неверно введена константа автосохранения."));
        return;
    }
    // A number outside 1 to 10 is clamped, so 0 becomes 1, and the edit is rewritten to match.
    UpDown1->setPosition(std::clamp(*constant, 1, 10));
    meAvtoSave->setText(QString::number(UpDown1->position()));
    // Set before close() so that closeEvent lets this close through.
    accepted_ = true;
    close();
}

void TForm7::closeEvent(QCloseEvent* event)
{
    // Only OK closes the window (it has no close box; Alt+F4 changes nothing).
    if (!accepted_) {
        event->ignore();
        return;
    }
    // Reset so that the next close attempt is refused again until OK.
    accepted_ = false;
    // Saves before accepting, so the closed callback runs after the values are stored.
    FormClose();
    event->accept();
    if (closed_)
        closed_();
}

void TForm7::FormClose()
{
    // Save is inverted as in FormCreate: 0 for on, 1 for off.
    store_.setValue(settings::AvtoSave, QStringLiteral("Save"), autoSaveOn() ? 0 : 1);
    // The up-down's position is saved, not the edit text, which BitBtn1Click has already aligned.
    store_.setValue(settings::AvtoSave, QStringLiteral("ConstSave"), UpDown1->position());
    store_.setValue(settings::AvtoSave, QStringLiteral("RefCTS"), cbRefCTS->isChecked());
    store_.setValue(settings::AvtoSave, QStringLiteral("PrefixStr"), edPrefixRezString->text());
    store_.setValue(settings::AvtoSave, QStringLiteral("SufixStr"), edSufixRezString->text());
    store_.setValue(settings::AvtoSave, QStringLiteral("VIGILcb"), cbforVigil->isChecked());
}

}  // namespace brindor
