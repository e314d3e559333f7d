#include "general_page.h"

#include "platform/gui/named.h"

#include <QComboBox>
#include <QDateEdit>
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

namespace {

void fillNumbers(QComboBox* box, int last)
{
    for (int i = 0; i <= last; ++i)
        box->addItem(QString::number(i));
}

int addressOf(const QComboBox* box)
{
    bool ok = false;
    const int address = box->currentText().toInt(&ok);
    return ok ? std::clamp(address, 0, 255) : 255;
}

}  // namespace

GeneralPage::GeneralPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet1"));

    GroupBox1 = named<QGroupBox>("GroupBox1");
    Label8 = named<QLabel>("Label8");
    meSN = named<QLineEdit>("meSN");
    meSN->setInputMask(QStringLiteral("999999"));
    UpDown1 = named<QSpinBox>("UpDown1");
    UpDown1->setRange(0, 999999);
    Label7 = named<QLabel>("Label7");
    DateTimePicker = named<QDateEdit>("DateTimePicker");
    DateTimePicker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    Label8->setBuddy(meSN);
    Label7->setBuddy(DateTimePicker);
    auto* identity = new QGridLayout(GroupBox1);
    identity->addWidget(Label8, 0, 0);
    identity->addWidget(meSN, 0, 1);
    identity->addWidget(UpDown1, 0, 2);
    identity->addWidget(Label7, 1, 0);
    identity->addWidget(DateTimePicker, 1, 1);

    GroupBox3 = named<QGroupBox>("GroupBox3");
    Label2 = named<QLabel>("Label2");
    cbSetingAdres = named<QComboBox>("cbSetingAdres");
    lbTimeReset = named<QLabel>("lbTimeReset");
    Label43 = named<QLabel>("Label43");
    cbDublSetingAdres = named<QComboBox>("cbDublSetingAdres");
    bbNewAdres = named<QPushButton>("bbNewAdres");
    bbReadAvtomod = named<QPushButton>("bbReadAvtomod");
    bbConnect = named<QPushButton>("bbConnect", QString::fromUtf8("Авто поиск устройства"));
    Label2->setBuddy(cbSetingAdres);
    Label43->setBuddy(cbDublSetingAdres);
    auto* exchange = new QGridLayout(GroupBox3);
    exchange->addWidget(Label2, 0, 0);
    exchange->addWidget(cbSetingAdres, 0, 1);
    exchange->addWidget(lbTimeReset, 0, 2);
    exchange->addWidget(Label43, 1, 0);
    exchange->addWidget(cbDublSetingAdres, 1, 1);
    exchange->addWidget(bbNewAdres, 2, 0);
    exchange->addWidget(bbReadAvtomod, 2, 1);
    exchange->addWidget(bbConnect, 2, 2);

    GroupBox20 = named<QGroupBox>("GroupBox20");
    Label39 = named<QLabel>("Label39");
    GroupBox10 = named<QGroupBox>("GroupBox10");
    Label14 = named<QLabel>("Label14");
    edC = named<QLineEdit>("edC");
    edC->setReadOnly(true);
    Label14->setBuddy(edC);
    auto* codes = new QHBoxLayout(GroupBox20);
    codes->addWidget(Label39);
    codes->addWidget(GroupBox10);
    auto* codeC = new QHBoxLayout(GroupBox10);
    codeC->addWidget(Label14);
    codeC->addWidget(edC);

    BitBtn9 = named<QPushButton>("BitBtn9");
    auto* page = new QVBoxLayout(this);
    page->addWidget(GroupBox1);
    page->addWidget(GroupBox3);
    page->addWidget(GroupBox20);
    page->addStretch();
    page->addWidget(BitBtn9, 0, Qt::AlignLeft);

    meSN->setText(QStringLiteral("%1").arg(UpDown1->value(), 6, 10, QLatin1Char('0')));
    fillNumbers(cbSetingAdres, 255);
    cbSetingAdres->setCurrentIndex(255);
    fillNumbers(cbDublSetingAdres, 255);
    cbDublSetingAdres->setCurrentIndex(255);
    DateTimePicker->setDate(QDate::currentDate());
}

void GeneralPage::setEngineeringView(bool on)
{
    GroupBox20->setFixedHeight(on ? 65 : 41);
    for (QWidget* w : std::initializer_list<QWidget*> {Label39, GroupBox10, Label14, edC})
        w->setVisible(on);
}

int GeneralPage::currentAddress() const { return addressOf(cbSetingAdres); }

int GeneralPage::newAddress() const { return addressOf(cbDublSetingAdres); }

void GeneralPage::setCurrentAddress(int address)
{
    const QSignalBlocker quiet(cbSetingAdres);
    cbSetingAdres->setCurrentIndex(address);
}

void GeneralPage::setCountdownLabel(const QString& text) { lbTimeReset->setText(text); }

}  // namespace brindor
