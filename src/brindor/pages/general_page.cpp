/*
 * Builds the sensor's general-parameters page and relays it to the core. The constructor builds
 * four groups (identity, head, exchange, codes) and lays them out in two columns. It also wires a
 * few page-local aids that keep related controls in step. attach then routes the buttons to
 * RequestMachine handlers and registers the page as a reading observer, so it must run after
 * construction. The show* methods write core values into controls with signals held back, so
 * filling a control never fires its own handler; the getters read controls back for the core's
 * requests. Readings fill the code displays, and a lost poll clears them.
 */
#include "src/brindor/pages/general_page.h"

#include "src/brindor/pages/engineering_checks_panel.h"
#include "src/brindor/pages/page_controls.h"

#include "src/brindor/core/request_machine.h"
#include "src/brindor/texts/ui_text_ids.h"
#include "src/brindor/texts/ui_texts.h"

#include "platform/gui/controls.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/named.h"
#include "src/protocols/sensor/uart_speed.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace brindor {

using platform::addSpeedItems;
using platform::named;
using platform::readOnlyEdit;
using platform::spinBox;

namespace {

// Adds the items "0" through "last", so each item's index equals its number; for example, last 255
// gives 256 items, with index 42 showing "42". The address setters rely on this to select an
// address by passing it as an index.
void fillNumbers(QComboBox* box, int last)
{
    for (int i = 0; i <= last; ++i)
        box->addItem(QString::number(i));
}

// Reads the selected text as a number: "12" yields 12 and "300" is clamped to 255. Text that does
// not parse, including an empty text when nothing is selected, also yields 255.
int addressOf(const QComboBox* box)
{
    bool ok = false;
    const int address = box->currentText().toInt(&ok);
    return ok ? std::clamp(address, 0, 255) : 255;
}

// The blocker holds back the box's signals while the index changes, so slots connected to its
// index-change signals do not run for a value that came from the core.
void selectQuietly(QComboBox* box, int index)
{
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(index);
}

}  // namespace

// The build steps must come first, because the connects and retranslate below use the widgets they
// create.
GeneralPage::GeneralPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet1"));
    buildIdentity();
    buildHead();
    buildExchange();
    buildCodes();

    BitBtn9 = named<QPushButton>("BitBtn9");
    BitBtn6 = named<QPushButton>("BitBtn6");
    auto* walk = new QHBoxLayout;
    walk->addWidget(BitBtn9);
    walk->addStretch();
    walk->addWidget(BitBtn6);

    // Two columns, so that the page lies whole within the form's height once a sensor is
    // identified (the engineering checks make the form taller): the sensor and its readings on
    // the left, the exchange settings on the right. Tab follows the columns.
    auto* sensor = new QVBoxLayout;
    sensor->addWidget(GroupBox1);
    sensor->addWidget(GroupBox4);
    sensor->addWidget(GroupBox20);
    sensor->addStretch();
    auto* exchange = new QVBoxLayout;
    exchange->addWidget(GroupBox3);
    exchange->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(sensor);
    // The stretch factor 1 gives any spare width to the exchange column; the sensor column keeps
    // its natural width.
    columns->addLayout(exchange, 1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(columns, 1);
    page->addLayout(walk);

    connect(UpDown1, &QSpinBox::valueChanged, this, &GeneralPage::UpDown1Click);
    connect(cbPeriod, &QCheckBox::toggled, this, &GeneralPage::cbPeriodClick);
    // idToggled fires for the button turned off as well as the one turned on. Filtering on "on"
    // runs RadioGroupClick once for each change of choice.
    connect(widthGroup_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            RadioGroupClick();
    });
    connect(cbModeIncl, &QCheckBox::toggled, this, &GeneralPage::cbModeInclClick);
    retranslate();
    // Connections react only to later changes. These two calls bring the serial text and the
    // period controls' enabled state in line with the initial values.
    UpDown1Click();
    cbPeriodClick();
}

void GeneralPage::buildIdentity()
{
    GroupBox1 = named<QGroupBox>("GroupBox1");
    Label20 = named<QLabel>("Label20");
    edType = readOnlyEdit("edType");
    Label9 = named<QLabel>("Label9");
    edVersionPo = readOnlyEdit("edVersionPo");
    Label7 = named<QLabel>("Label7");
    DateTimePicker = named<QDateEdit>("DateTimePicker");
    DateTimePicker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DateTimePicker->setCalendarPopup(true);
    // Today's date stays here until showIdentity writes the sensor's own date.
    DateTimePicker->setDate(QDate::currentDate());
    Label8 = named<QLabel>("Label8");
    meSN = named<QLineEdit>("meSN");
    // The mask lets through up to six digits, matching the 0..999999 range of UpDown1 and the
    // six-digit zero padding used elsewhere.
    meSN->setInputMask(QStringLiteral("999999"));
    keepRoomFor(meSN, QStringLiteral("000000"));
    UpDown1 = spinBox("UpDown1", 0, 999999);
    bbReadSN = named<QPushButton>("bbReadSN", QString::fromUtf8("Обновить"));
    bbWriteSN = named<QPushButton>("bbWriteSN", QString::fromUtf8("Запись"));
    bbOutput = named<QPushButton>("bbOutput", QString::fromUtf8("Cброс"));
    Label20->setBuddy(edType);
    Label9->setBuddy(edVersionPo);
    Label7->setBuddy(DateTimePicker);
    Label8->setBuddy(meSN);
    auto* grid = new QGridLayout(GroupBox1);
    grid->addWidget(Label20, 0, 0);
    grid->addWidget(edType, 0, 1, 1, 2);
    grid->addWidget(Label9, 1, 0);
    grid->addWidget(edVersionPo, 1, 1, 1, 2);
    grid->addWidget(Label7, 2, 0);
    grid->addWidget(DateTimePicker, 2, 1, 1, 2);
    grid->addWidget(Label8, 3, 0);
    grid->addWidget(meSN, 3, 1);
    grid->addWidget(UpDown1, 3, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bbReadSN);
    buttons->addWidget(bbWriteSN);
    buttons->addWidget(bbOutput);
    grid->addLayout(buttons, 4, 0, 1, 3);
}

void GeneralPage::buildHead()
{
    GroupBox4 = named<QGroupBox>("GroupBox4");
    Label10 = named<QLabel>("Label10");
    edDC = readOnlyEdit("edDC");
    keepRoomFor(edDC, QStringLiteral("00,000"));
    bbControlDC = named<QPushButton>("bbControlDC");
    Label10->setBuddy(edDC);
    auto* head = new QVBoxLayout(GroupBox4);
    auto* row = new QHBoxLayout;
    row->addWidget(Label10);
    row->addWidget(edDC);
    row->addWidget(bbControlDC);
    head->addLayout(row);
    // The checks panel starts hidden; setEngineeringView shows it together with the
    // capacitance-code displays.
    checks = new EngineeringChecksPanel;
    head->addWidget(checks);
    checks->hide();
}

void GeneralPage::buildExchange()
{
    GroupBox3 = named<QGroupBox>("GroupBox3");
    Label2 = named<QLabel>("Label2");
    cbSetingAdres = named<QComboBox>("cbSetingAdres");
    lbTimeReset = named<QLabel>("lbTimeReset");
    lbNewAdres = named<QLabel>("lbNewAdres");
    cbDublSetingAdres = named<QComboBox>("cbDublSetingAdres");
    cbPeriod = named<QCheckBox>("cbPeriod");
    Label22 = named<QLabel>("Label22");
    UpDown3 = spinBox("UpDown3", 1, 256);
    cbtextbinformat = named<QCheckBox>("cbtextbinformat");
    Label35 = named<QLabel>("Label35");
    cbSpeedUart = named<QComboBox>("cbSpeedUart");
    addSpeedItems(cbSpeedUart, sensor::kUartSpeeds);
    // The speed list starts on the factory index until showModeSettings selects the sensor's
    // speed.
    cbSpeedUart->setCurrentIndex(kFactorySpeedIndex);
    cbCenter = named<QCheckBox>("cbCenter");
    Label72 = named<QLabel>("Label72");
    SpinEdit1 = spinBox("SpinEdit1", 0, 128);
    cbModeFreqOut = named<QCheckBox>("cbModeFreqOut");
    cbSetingProperty = named<QCheckBox>("cbSetingProperty");
    cbErrMode = named<QCheckBox>("cbErrMode");
    Label94 = named<QLabel>("Label94");
    cbConfigPort = named<QComboBox>("cbConfigPort");
    cbConfigPort->addItems({QStringLiteral("RS232-FLS, RS485-HUB"), QStringLiteral("RS232-HUB, RS485-FLS")});
    Label97 = named<QLabel>("Label97");
    Label97->setWordWrap(true);
    Image2 = named<QLabel>("Image2");
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    RadioGroup = named<QGroupBox>("RadioGroup");
    widthGroup_ = new QButtonGroup(this);
    auto* widths = new QGridLayout(RadioGroup);
    // The buttons get ids 0..3, equal to their array index, so checkedId and showWidthItem use the
    // same numbering as ModeSettings::widthIndex. The grid puts item i at row i % 2 and column i /
    // 2: items 0 and 1 fill the first column, 2 and 3 the second.
    for (int i = 0; i < 4; ++i) {
        widthItems[i] = named<QRadioButton>(QStringLiteral("RadioGroupItem%1").arg(i).toLatin1().constData());
        widthGroup_->addButton(widthItems[i], i);
        widths->addWidget(widthItems[i], i % 2, i / 2);
    }
    cbNdate = named<QCheckBox>("cbNdate");
    // cbNdate stays hidden; it only mirrors whether the width choice is item 1 (12 bit) or item 0.
    cbNdate->hide();
    Panel19 = named<QWidget>("Panel19");
    cbModeIncl = named<QCheckBox>("cbModeIncl");
    Label99 = named<QLabel>("Label99");
    cbVisableIncAdr = named<QComboBox>("cbVisableIncAdr");
    bbPeriod = named<QPushButton>("bbPeriod", QString::fromUtf8("Запись"));
    bbNewAdres = named<QPushButton>("bbNewAdres");
    bbReadAvtomod = named<QPushButton>("bbReadAvtomod");
    bbConnect = named<QPushButton>("bbConnect", QString::fromUtf8("Авто поиск устройства"));
    bbResetRef = named<QPushButton>("bbResetRef");
    Label2->setBuddy(cbSetingAdres);
    lbNewAdres->setBuddy(cbDublSetingAdres);
    Label22->setBuddy(UpDown3);
    Label35->setBuddy(cbSpeedUart);
    Label72->setBuddy(SpinEdit1);
    Label94->setBuddy(cbConfigPort);
    Label99->setBuddy(cbVisableIncAdr);

    auto* incl = new QHBoxLayout(Panel19);
    incl->setContentsMargins(0, 0, 0, 0);
    incl->addWidget(cbModeIncl);
    incl->addWidget(Label99);
    incl->addWidget(cbVisableIncAdr);

    auto* grid = new QGridLayout(GroupBox3);
    int row = 0;
    grid->addWidget(Label2, row, 0);
    grid->addWidget(cbSetingAdres, row, 1);
    grid->addWidget(lbTimeReset, row++, 2);
    grid->addWidget(lbNewAdres, row, 0);
    grid->addWidget(cbDublSetingAdres, row++, 1);
    grid->addWidget(cbPeriod, row, 0);
    grid->addWidget(Label22, row, 1);
    grid->addWidget(UpDown3, row++, 2);
    grid->addWidget(cbtextbinformat, row++, 0, 1, 3);
    grid->addWidget(Label35, row, 0);
    grid->addWidget(cbSpeedUart, row++, 1);
    grid->addWidget(cbCenter, row, 0);
    grid->addWidget(SpinEdit1, row, 1);
    grid->addWidget(Label72, row++, 2);
    grid->addWidget(cbModeFreqOut, row++, 0, 1, 3);
    grid->addWidget(cbSetingProperty, row, 0);
    grid->addWidget(cbErrMode, row++, 1, 1, 2);
    grid->addWidget(Label94, row, 0);
    grid->addWidget(cbConfigPort, row++, 1, 1, 2);
    grid->addWidget(Image2, row, 0, Qt::AlignRight);
    grid->addWidget(Label97, row++, 1, 1, 2);
    grid->addWidget(RadioGroup, row++, 0, 1, 3);
    grid->addWidget(cbNdate, row, 0);
    grid->addWidget(Panel19, row++, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {bbPeriod, bbNewAdres, bbReadAvtomod, bbConnect, bbResetRef})
        buttons->addWidget(b);
    grid->addLayout(buttons, row, 0, 1, 3);

    // Both address lists run 0..255, and "255" is selected by default. addressOf also falls back
    // to 255 when the text cannot be read.
    fillNumbers(cbSetingAdres, 255);
    cbSetingAdres->setCurrentIndex(255);
    fillNumbers(cbDublSetingAdres, 255);
    cbDublSetingAdres->setCurrentIndex(255);
    // The inclinometer list stops at 254, and its index is used directly as the address.
    fillNumbers(cbVisableIncAdr, 254);
    // Shown only for the sensors that need them (the identification's tables).
    for (QWidget* w : std::initializer_list<QWidget*> {Label97, Image2, Panel19})
        w->hide();
    // The page starts with only the first two width items visible.
    setWideOutput(false);
}

void GeneralPage::buildCodes()
{
    GroupBox20 = named<QGroupBox>("GroupBox20");
    Label40 = named<QLabel>("Label40");
    edN = readOnlyEdit("edN");
    Label83 = named<QLabel>("Label83");
    edFreq = readOnlyEdit("edFreq");
    Label39 = named<QLabel>("Label39");
    GroupBox10 = named<QGroupBox>("GroupBox10");
    Label14 = named<QLabel>("Label14");
    edC = readOnlyEdit("edC");
    edCProc = readOnlyEdit("edCProc");
    Label40->setBuddy(edN);
    Label83->setBuddy(edFreq);
    Label14->setBuddy(edC);
    auto* grid = new QGridLayout(GroupBox20);
    grid->addWidget(Label40, 0, 0);
    grid->addWidget(edN, 0, 1);
    grid->addWidget(Label83, 1, 0);
    grid->addWidget(edFreq, 1, 1);
    grid->addWidget(Label39, 2, 0);
    grid->addWidget(GroupBox10, 2, 1);
    auto* codeC = new QHBoxLayout(GroupBox10);
    codeC->addWidget(Label14);
    codeC->addWidget(edC);
    codeC->addWidget(edCProc);
}

void GeneralPage::attach(RequestMachine& machine)
{
    GeneralParameters& general = machine.general;
    // The lambdas hold references into machine, and the connections end only when the page is
    // destroyed. The machine must therefore outlive the page.
    connect(bbReadSN, &QPushButton::clicked, this, [&general] { general.bbReadSNClick(); });
    connect(bbWriteSN, &QPushButton::clicked, this, [&general] { general.bbWriteSNClick(); });
    connect(bbOutput, &QPushButton::clicked, this, [&general] { general.bbOutputClick(); });
    connect(bbPeriod, &QPushButton::clicked, this, [&general] { general.bbPeriodClick(); });
    connect(bbResetRef, &QPushButton::clicked, this, [&general] { general.bbResetRefClick(); });
    connect(bbControlDC, &QPushButton::clicked, this, [&machine] { machine.measurement.bbControlDCClick(); });
    // A choice of the fitter's only: the decoders select entries without running it.
    connect(cbSetingAdres, &QComboBox::activated, this, [&machine] { machine.cbSetingAdresClick(); });
    connect(bbConnect, &QPushButton::clicked, this, [&machine] { machine.bbConnectClick(); });
    connect(bbReadAvtomod, &QPushButton::clicked, this, [&machine] { machine.bbReadAvtomodClick(); });
    connect(bbNewAdres, &QPushButton::clicked, this, [&machine] { machine.bbNewAdresClick(); });
    connect(BitBtn9, &QPushButton::clicked, this, [&machine] { machine.walk.press(WalkButton::BitBtn9); });
    connect(BitBtn6, &QPushButton::clicked, this, [&machine] { machine.walk.press(WalkButton::BitBtn6); });
    // Once registered, the page receives readingTaken for each reading and pollLost when polling
    // stops.
    machine.measurement.addObserver(this);
    checks->attach(machine);
}

void GeneralPage::setEngineeringView(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*> {Label39, GroupBox10, Label14, edC, checks})
        w->setVisible(on);
}

// Yields the selected address, or 255 when the text is not a number.
int GeneralPage::currentAddress() const { return addressOf(cbSetingAdres); }

int GeneralPage::newAddress() const { return addressOf(cbDublSetingAdres); }

// Passes the address as an index, which works because fillNumbers made each index equal to its
// number.
void GeneralPage::setCurrentAddress(int address) { selectQuietly(cbSetingAdres, address); }

void GeneralPage::setNewAddress(int address) { selectQuietly(cbDublSetingAdres, address); }

void GeneralPage::setCountdownLabel(const QString& text) { lbTimeReset->setText(text); }

// Both widgets are blocked so UpDown1Click does not run, and meSN is written directly with zero
// padding; for example, serial 4271 becomes "004271".
void GeneralPage::showIdentity(const QDate& date, int serial)
{
    const QSignalBlocker quietDate(DateTimePicker);
    const QSignalBlocker quietSpin(UpDown1);
    DateTimePicker->setDate(date);
    UpDown1->setValue(serial);
    meSN->setText(QStringLiteral("%1").arg(serial, 6, 10, QLatin1Char('0')));
}

void GeneralPage::showVersion(const QString& text) { edVersionPo->setText(text); }

void GeneralPage::showModel(const QString& text) { edType->setText(text); }

QDate GeneralPage::manufactureDate() const { return DateTimePicker->date(); }

QString GeneralPage::serialText() const { return meSN->text(); }

bool GeneralPage::askPassword(QString& typed)
{
    // Clears typed first, so nothing earlier is left in it, then passes the dialog's result back
    // to the caller.
    typed.clear();
    return platform::askText(this, QString::fromUtf8("Сброс паспортных данных"), QString::fromUtf8("Введите пароль"),
                             typed, QLineEdit::Password);
}

ModeSettings GeneralPage::modeSettings() const
{
    ModeSettings s;
    s.averaging = cbCenter->isChecked();
    s.textFormat = cbtextbinformat->isChecked();
    s.periodic = cbPeriod->isChecked();
    s.speedIndex = cbSpeedUart->currentIndex();
    // QButtonGroup::checkedId gives -1 when no width item is checked.
    s.widthIndex = widthGroup_->checkedId();
    return s;
}

void GeneralPage::showModeSettings(const ModeSettings& s)
{
    // Checkboxes are set quietly, so their toggle handlers do not run. cbPeriodClick is therefore
    // called directly to make the period controls follow the new cbPeriod state.
    setQuietly(cbCenter, s.averaging);
    setQuietly(cbtextbinformat, s.textFormat);
    setQuietly(cbPeriod, s.periodic);
    cbPeriodClick();
    selectQuietly(cbSpeedUart, s.speedIndex);
    // showWidthItem holds back the group's signals, so RadioGroupClick does not run; cbNdate is
    // set here instead. Width 1 gives the 12-bit text, and any other value, including 2 and 3,
    // gives the 10-bit text.
    showWidthItem(s.widthIndex);
    setQuietly(cbNdate, s.widthIndex == 1);
    cbNdate->setText(QString::fromUtf8(s.widthIndex == 1 ? "N - 12-ти разрядное" : "N - 10-ти разрядное"));
}

void GeneralPage::retranslate()
{
    // The text ids are listed in the same order as the button ids 0..3: 10, 12, 14 and 16 bit.
    const int widths[4] = {texts::Width10, texts::Width12, texts::Width14, texts::Width16};
    for (int i = 0; i < 4; ++i)
        widthItems[i]->setText(uiText(widths[i]));
    cbErrMode->setText(localText("Расширенный код ошибки", "Extended error mode"));
    // The table's address captions both read "Network address"; the address to write needs its own.
    lbNewAdres->setText(localText("Новый сетевой адрес", "New network address"));
    checks->retranslate();
}

void GeneralPage::setWideOutput(bool wide)
{
    // Items 0 and 1 are always visible. Items 2 and 3 show only when wide is true; with wide
    // false, items 2 and 3 are hidden.
    for (int i = 0; i < 4; ++i)
        widthItems[i]->setVisible(wide || i < 2);
}

void GeneralPage::showWidthItem(int item)
{
    // Any value outside 0..3, including -1, is ignored, and the current check stays as it is.
    if (item < 0 || item > 3)
        return;
    // Blocking the group keeps idToggled, and with it RadioGroupClick, from running for a choice
    // made by the core.
    const QSignalBlocker quiet(widthGroup_);
    widthItems[item]->setChecked(true);
}

// Returns the raw spin value, within 1..256.
int GeneralPage::periodPosition() const { return UpDown3->value(); }

void GeneralPage::showPeriodPosition(int position)
{
    const QSignalBlocker quiet(UpDown3);
    UpDown3->setValue(position);
}

int GeneralPage::averagingTime() const { return SpinEdit1->value(); }

void GeneralPage::showAveragingTime(int value)
{
    const QSignalBlocker quiet(SpinEdit1);
    SpinEdit1->setValue(value);
}

bool GeneralPage::freqOutput() const { return cbModeFreqOut->isChecked(); }

bool GeneralPage::errorMode() const { return cbErrMode->isChecked(); }

bool GeneralPage::networkMode() const { return cbSetingProperty->isChecked(); }

// Index 0 is "RS232-FLS, RS485-HUB" and index 1 is "RS232-HUB, RS485-FLS", in the order added in
// buildExchange.
int GeneralPage::portAssignment() const { return cbConfigPort->currentIndex(); }

void GeneralPage::showExtendedSwitches(bool freqOutput, bool errorMode, bool networkMode, int portAssignment)
{
    setQuietly(cbModeFreqOut, freqOutput);
    setQuietly(cbErrMode, errorMode);
    setQuietly(cbSetingProperty, networkMode);
    selectQuietly(cbConfigPort, portAssignment);
}

bool GeneralPage::inclinometerOutput() const { return cbModeIncl->isChecked(); }

void GeneralPage::showInclinometerOutput(bool on)
{
    // The checkbox is set quietly, so cbModeInclClick is called directly to enable or disable the
    // address controls to match.
    setQuietly(cbModeIncl, on);
    cbModeInclClick();
}

// Returns the index, which equals the address (0..254) because the list was filled with
// fillNumbers.
int GeneralPage::inclinometerAddress() const { return cbVisableIncAdr->currentIndex(); }

void GeneralPage::showInclinometerAddress(int address) { selectQuietly(cbVisableIncAdr, address); }

void GeneralPage::showSupplyVoltage(const QString& volts) { edDC->setText(volts); }

void GeneralPage::readingTaken(const Reading& reading, const ReadingDisplay& display)
{
    edN->setText(QString::number(reading.N));
    edFreq->setText(QString::number(display.frequency));
    edC->setText(display.edC);
    edCProc->setText(display.edCProc);
}

void GeneralPage::pollLost()
{
    // Clears the four code displays so that values from the last reading are not left showing
    // after polling stops.
    for (QLineEdit* edit : {edN, edFreq, edC, edCProc})
        edit->clear();
}

// Copies the spin value into meSN with six-digit zero padding; for example, 42 becomes "000042".
void GeneralPage::UpDown1Click() { meSN->setText(QStringLiteral("%1").arg(UpDown1->value(), 6, 10, QLatin1Char('0'))); }

void GeneralPage::cbPeriodClick()
{
    // The period value and its label can be edited only while periodic output is checked.
    const bool on = cbPeriod->isChecked();
    UpDown3->setEnabled(on);
    Label22->setEnabled(on);
}

void GeneralPage::RadioGroupClick()
{
    const int item = widthGroup_->checkedId();
    // Only items 0 and 1 set cbNdate: item 1 checks it and item 0 unchecks it. Items 2 and 3 leave
    // it as it was.
    if (item == 0 || item == 1)
        cbNdate->setChecked(item == 1);
}

void GeneralPage::cbModeInclClick()
{
    // The inclinometer address and its label are enabled only while the inclinometer output is
    // checked.
    const bool on = cbModeIncl->isChecked();
    Label99->setEnabled(on);
    cbVisableIncAdr->setEnabled(on);
}

}  // namespace brindor
