/*
 * Builds the protocol header form of four groups (customer, vehicle, tank, fitter) and moves its
 * values to and from a GeneralData. Header text fields and the combos' edits get a validator that
 * limits them to their coded form. attach must run before the name lists work: it keeps the
 * SettingsStore, loads the user and vehicle-name lists from it and installs this page as an event
 * filter on their edits. There eventFilter catches Return or Enter and hands it to nameEntered,
 * which stores the name and rebuilds that combo's items.
 */
#include "src/brindor/pages/protocol_data_page.h"

#include "src/brindor/core/request_machine.h"
#include "src/brindor/protocol/protocol_selection.h"
#include "src/brindor/protocol/protocol_text.h"
#include "src/brindor/settings/recent_lists.h"

#include "platform/gui/controls.h"
#include "platform/gui/named.h"
#include "platform/gui/text_budget.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace brindor {

using platform::named;
using platform::spinBox;

namespace {

// These are the items of the maker combo, added in this order by the constructor. The combo is
// editable, so a maker missing from the list can still be typed.
const char* const kMakers[] = {
    "Bova", "Citroen", "CCJ", "DAF", "Daewoo", "Drogmoller", "Fiat", "Ford", "Freightliner", "Golden Dragon",
    "HIGER", "Hyundai", "Icarus", "Isuzu", "Iveco", "Kia", "MAN", "Mercedes-Benz", "Mitsubishi", "Navistar",
    "Neoplan", "Nissan", "Pegas", "Peugeot", "Renault", "Scania", "Setra", "Ssang", "Yong", "Ssang", "Temsa",
    "Volkswagen", "VanHool", "Volvo", "Yutong", "-----------", "БелАЗ", "ГАЗ", "ЗИЛ", "КамАЗ", "КрАЗ", "МАЗ",
    "МЗКТ", "УАЗ", "УРАЛ"};

// This is the upper bound of both tank spin boxes, the volume and the height alike.
constexpr int kLargestTankSize = 2000;

// A header text takes no more than its coded form can hold, so what the fitter sees is what the
// protocol gives back.
void limitToCodedForm(QLineEdit* edit)
{
    // The validator is parented to the edit, so it is destroyed together with it.
    edit->setValidator(new platform::TextBudget(kHeaderTextCoded, codedSize, edit));
}

// A list of names that takes a name typed as well as one picked.
QComboBox* ringCombo(const char* name)
{
    auto* box = platform::editableCombo(name);
    // Enter adds nothing by itself: the names' rings decide what the lists hold.
    box->setInsertPolicy(QComboBox::NoInsert);
    // The limit applies to the combo's own edit, so typed names obey it just as the header edits
    // do.
    limitToCodedForm(box->lineEdit());
    return box;
}

QLineEdit* headerEdit(const char* name)
{
    auto* edit = named<QLineEdit>(name);
    limitToCodedForm(edit);
    return edit;
}

void row(QFormLayout* form, QLabel* label, QWidget* field)
{
    // The buddy lets the label's mnemonic move focus to its field.
    label->setBuddy(field);
    form->addRow(label, field);
}

}  // namespace

ProtocolDataPage::ProtocolDataPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet4"));
    GroupBox21 = named<QGroupBox>("GroupBox21");
    Label55 = named<QLabel>("Label55");
    edCompanyName = headerEdit("edCompanyName");
    Label56 = named<QLabel>("Label56");
    edFirma = headerEdit("edFirma");
    auto* customer = new QFormLayout(GroupBox21);
    row(customer, Label55, edCompanyName);
    row(customer, Label56, edFirma);

    GroupBox22 = named<QGroupBox>("GroupBox22");
    Label60 = named<QLabel>("Label60");
    cbProizvMashine = ringCombo("cbProizvMashine");
    for (const char* maker : kMakers)
        cbProizvMashine->addItem(QString::fromUtf8(maker));
    // The maker combo starts on the first maker.
    cbProizvMashine->setCurrentIndex(0);
    Label59 = named<QLabel>("Label59");
    cbTypeMashine = ringCombo("cbTypeMashine");
    Label58 = named<QLabel>("Label58");
    cbNameMashine = ringCombo("cbNameMashine");
    Label57 = named<QLabel>("Label57");
    edNamberMashine = headerEdit("edNamberMashine");
    Label61 = named<QLabel>("Label61");
    cbYear = ringCombo("cbYear");
    // The loop adds one item per year in its range. Because the combo is editable, a year outside
    // the range can still be typed.
    for (int year = 1960; year <= 2008; ++year)
        cbYear->addItem(QString::number(year));
    auto* vehicle = new QFormLayout(GroupBox22);
    row(vehicle, Label60, cbProizvMashine);
    row(vehicle, Label59, cbTypeMashine);
    row(vehicle, Label58, cbNameMashine);
    row(vehicle, Label57, edNamberMashine);
    row(vehicle, Label61, cbYear);

    GroupBox23 = named<QGroupBox>("GroupBox23");
    Label63 = named<QLabel>("Label63");
    UpDown5 = spinBox("UpDown5", 0, kLargestTankSize);
    Label64 = named<QLabel>("Label64");
    UpDown6 = spinBox("UpDown6", 0, kLargestTankSize);
    auto* tank = new QFormLayout(GroupBox23);
    row(tank, Label63, UpDown5);
    row(tank, Label64, UpDown6);

    GroupBox24 = named<QGroupBox>("GroupBox24");
    Label67 = named<QLabel>("Label67");
    meNambePlomb = named<QLineEdit>("meNambePlomb");
    // The seal number edit accepts at most six characters.
    meNambePlomb->setMaxLength(6);
    Label66 = named<QLabel>("Label66");
    cbNameUser = ringCombo("cbNameUser");
    auto* fitter = new QFormLayout(GroupBox24);
    row(fitter, Label67, meNambePlomb);
    row(fitter, Label66, cbNameUser);

    BitBtn4 = named<QPushButton>("BitBtn4");
    BitBtn11 = named<QPushButton>("BitBtn11");
    auto* walk = new QHBoxLayout;
    walk->addWidget(BitBtn11);
    walk->addStretch();
    walk->addWidget(BitBtn4);
    // Two columns keep the page within the identified sensor's form height; Tab goes down the
    // customer's and the vehicle's column first.
    auto* columns = new QGridLayout;
    columns->addWidget(GroupBox21, 0, 0);
    columns->addWidget(GroupBox22, 1, 0);
    columns->addWidget(GroupBox23, 0, 1);
    // AlignTop keeps the fitter group at its natural height, and row 2 takes the grid's spare
    // height.
    columns->addWidget(GroupBox24, 1, 1, Qt::AlignTop);
    columns->setRowStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(walk);
}

void ProtocolDataPage::attach(RequestMachine& machine, ProtocolSelection& selection, SettingsStore& store)
{
    // Storing the store is what turns on eventFilter. Before attach, Return in the name combos
    // gets the default handling.
    store_ = &store;
    // Both lambdas hold references, so machine and selection must outlive the page.
    connect(BitBtn11, &QPushButton::clicked, this, [&machine] { machine.walk.press(WalkButton::BitBtn11); });
    connect(BitBtn4, &QPushButton::clicked, this, [&selection] { selection.BitBtn4Click(); });
    for (QComboBox* box : {cbNameUser, cbNameMashine}) {
        // Each list is rebuilt from its ring in the store. The edit text is then emptied so that
        // no loaded name is preset.
        box->clear();
        box->addItems(RecentNames(store, ringPrefix(box)).items());
        box->setEditText({});
        // The combo hands a Return its edit left unaccepted to the edit again, which would signal
        // it twice: the key is taken here, once.
        box->lineEdit()->installEventFilter(this);
    }
}

QString ProtocolDataPage::ringPrefix(const QComboBox* box) const
{
    // Any combo other than cbNameUser maps to the vehicle-name ring; only the two name combos are
    // passed here.
    return box == cbNameUser ? QStringLiteral("Name") : QStringLiteral("NameMashine");
}

bool ProtocolDataPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses after attach are examined. Other events and keys fall through to the base
    // filter.
    if (event->type() == QEvent::KeyPress && store_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (QComboBox* box : {cbNameUser, cbNameMashine})
            if (watched == box->lineEdit() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                nameEntered(box, ringPrefix(box));
                // Returning true consumes the key, so the combo never receives it and the name is
                // handled once.
                return true;
            }
    }
    return QWidget::eventFilter(watched, event);
}

void ProtocolDataPage::nameEntered(QComboBox* box, const QString& prefix)
{
    // The text is read before clear(), which would otherwise empty the edit.
    const QString text = box->currentText();
    RecentNames names(*store_, prefix);
    // The name is added to the ring in the store, and the items shown next come back from
    // names.items().
    names.add(text);
    box->clear();
    box->addItems(names.items());
    // This puts the typed text back after the rebuild, so the entered name stays in the edit.
    box->setEditText(text);
}

GeneralData ProtocolDataPage::generalData() const
{
    GeneralData d;
    d.CompanyName = edCompanyName->text();
    d.Firma = edFirma->text();
    // currentText returns the edit's text, so a typed entry is taken as well as a picked one.
    d.ProizvMashine = cbProizvMashine->currentText();
    d.TypeMashine = cbTypeMashine->currentText();
    d.NameMashine = cbNameMashine->currentText();
    d.Year = cbYear->currentText();
    d.NamberMashine = edNamberMashine->text();
    d.NameUser = cbNameUser->currentText();
    d.NambePlomb = meNambePlomb->text();
    // UpDown5 fills UpDown2 and UpDown6 fills UpDown3, and showGeneralData maps them back the same
    // way.
    d.UpDown2 = UpDown5->value();
    d.UpDown3 = UpDown6->value();
    return d;
}

void ProtocolDataPage::showGeneralData(const GeneralData& d)
{
    edCompanyName->setText(d.CompanyName);
    edFirma->setText(d.Firma);
    // setEditText shows the value even when it is not among the list's items.
    cbProizvMashine->setEditText(d.ProizvMashine);
    cbTypeMashine->setEditText(d.TypeMashine);
    cbNameMashine->setEditText(d.NameMashine);
    cbYear->setEditText(d.Year);
    edNamberMashine->setText(d.NamberMashine);
    cbNameUser->setEditText(d.NameUser);
    meNambePlomb->setText(d.NambePlomb);
    // QSpinBox::setValue clamps, so a value above kLargestTankSize shows as the maximum and a
    // negative one as 0.
    UpDown5->setValue(d.UpDown2);
    UpDown6->setValue(d.UpDown3);
}

void ProtocolDataPage::clearHeaderFields()
{
    edCompanyName->clear();
    edFirma->clear();
    edNamberMashine->clear();
    // The year combo, the seal number and both tank sizes keep their values.
    for (QComboBox* box : {cbNameUser, cbNameMashine, cbProizvMashine, cbTypeMashine})
        box->setEditText({});
}

}  // namespace brindor
