/*
 * Builds the settings page shared by all device windows and keeps its controls in step with what a
 * read of the sensor brought. The constructor lays out the main group, the hidden additional group
 * and the bottom buttons. It creates the KW-only controls only when row_.kwSettings is set, so
 * every later use of them checks for null or for that flag. Read-all results arrive through the
 * show methods, which set values; showKnownValues then records which values were read, blanks the
 * rest and calls enableKnownControls, which also reruns whenever thermoVariant_,
 * portAssignmentOffered_ or inclinometerOffered_ changes. controls() gathers the current values,
 * and setControls puts a profile's values back.
 */
#include "src/quarvel/devices/settings_page.h"

#include "src/quarvel/devices/device_controls.h"

#include "platform/gui/controls.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/named.h"
#include "src/protocols/sensor/uart_speed.h"
#include "src/quarvel/devices/core/masked_number.h"
#include "src/quarvel/lang/caption_numbers.h"
#include "src/quarvel/lang/caption_table.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace quarvel {

namespace {

using platform::iconButton;
using platform::labelFor;
using platform::named;
using platform::spinBox;

constexpr int kAveragingItems = 129;  // 0 to 128 s
// 256 items numbered from 0, so an item's index equals the address it shows: index 17 is the item
// "17", which showDeviceInfo and showInclinometerAddress rely on when they use a raw address as
// the index.
constexpr int kAddressItems = 256;
// The range of the base-temperature spin box, passed as its minimum and maximum in buildLayout.
constexpr int kBaseTemperatureMin = -40;
constexpr int kBaseTemperatureMax = 80;

// Returns count strings, each being first plus i followed by suffix, for i counting up from 0:
// numberedItems(1, 3, "x") gives "1x", "2x", "3x". A count of zero or less gives an empty list.
QStringList numberedItems(int first, int count, const QString& suffix)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << QString::number(first + i) + suffix;
    return items;
}

// Replaces the whole list and selects the first item, so a refill never keeps a selection left
// over from the previous items.
void fillList(QComboBox* box, const QStringList& items)
{
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(0);
}

}  // namespace

// The handlers run once after wiring so the dependent lists start enabled or disabled to match
// their check boxes and the known values. The inclinometer handler is wired and run only on KW
// rows, because cbInclAddr exists only there.
SettingsPage::SettingsPage(const DeviceWindowRow& row, QWidget* parent)
    : DevicePage(PageKind::Settings, parent), row_(row)
{
    buildLayout();
    onCheckBoxClick(cbAutoData, [this] { cbAutoDataClick(); });
    onCheckBoxClick(cbFilter, [this] { cbFilterClick(); });
    if (row_.kwSettings) {
        onCheckBoxClick(cbOutDataIncl, [this] { cbOutDataInclClick(); });
        cbOutDataInclClick();
    }
    onButtonClick(ShowMoreButton, [this] { toggleMoreSettings(); });
    onButtonClick(HideMoreButton, [this] { toggleMoreSettings(); });
    cbAutoDataClick();
    cbFilterClick();
}

void SettingsPage::buildLayout()
{
    const SettingsControlNames& names = row_.names;
    auto* page = new QVBoxLayout(this);

    MainGroup = named<QGroupBox>(names.mainGroup, this);
    auto* main = new QGridLayout(MainGroup);
    cbNetAddrDev = named<QComboBox>("cbNetAddrDev", MainGroup);
    lbNetAddrDev = labelFor("lbNetAddrDev", cbNetAddrDev, MainGroup);
    cbAutoData = named<QCheckBox>("cbAutoData", MainGroup);
    cbInterAutoData = named<QComboBox>("cbInterAutoData", MainGroup);
    lbInterAutoData = labelFor("lbInterAutoData", cbInterAutoData, MainGroup);
    cbFilter = named<QCheckBox>("cbFilter", MainGroup);
    cbTimeFilter = named<QComboBox>("cbTimeFilter", MainGroup);
    lbFilter = labelFor("lbFilter", cbTimeFilter, MainGroup);
    rgDataClass = named<RadioGroup>("rgDataClass", MainGroup);
    cbProffile = named<QComboBox>("cbProffile", MainGroup);
    SaveProfileButton = iconButton(names.saveProfile, QStyle::SP_DialogSaveButton, MainGroup);
    DeleteProfileButton = iconButton(names.deleteProfile, QStyle::SP_DialogDiscardButton, MainGroup);
    ShowMoreButton = named<QPushButton>(names.showMore, MainGroup);
    main->addWidget(lbNetAddrDev, 0, 0);
    main->addWidget(cbNetAddrDev, 0, 1);
    main->addWidget(cbAutoData, 1, 0, 1, 2);
    main->addWidget(lbInterAutoData, 2, 0);
    main->addWidget(cbInterAutoData, 2, 1);
    main->addWidget(cbFilter, 3, 0, 1, 2);
    main->addWidget(lbFilter, 4, 0);
    main->addWidget(cbTimeFilter, 4, 1);
    main->addWidget(rgDataClass, 5, 0, 1, 2);
    // Rows 6 and 7 belong to the KW controls, so the profile row sits at 8 whether or not they
    // exist.
    if (row_.kwSettings)
        buildKwSettings(main, 6);
    auto* profiles = new QHBoxLayout;
    profiles->addWidget(cbProffile, 1);
    profiles->addWidget(SaveProfileButton);
    profiles->addWidget(DeleteProfileButton);
    main->addLayout(profiles, 8, 0, 1, 2);
    main->addWidget(ShowMoreButton, 9, 0, 1, 2);
    page->addWidget(MainGroup);

    gbSecondRef = named<QGroupBox>("gbSecondRef", this);
    auto* more = new QGridLayout(gbSecondRef);
    cbTextFormat = named<QCheckBox>("cbTextFormat", gbSecondRef);
    cbFreqOut = named<QCheckBox>("cbFreqOut", gbSecondRef);
    cbNetMode = named<QCheckBox>("cbNetMode", gbSecondRef);
    cbSpeedUart = named<QComboBox>("cbSpeedUart", gbSecondRef);
    platform::addSpeedItems(cbSpeedUart, sensor::kUartSpeeds);
    lbSpeedUart = labelFor("lbSpeedUart", cbSpeedUart, gbSecondRef);
    cbOnOffTermoComp = named<QCheckBox>("cbOnOffTermoComp", gbSecondRef);
    seTempComp = spinBox("seTempComp", kBaseTemperatureMin, kBaseTemperatureMax, gbSecondRef);
    BaseTemperatureLabel = labelFor(names.baseTemperatureLabel, seTempComp, gbSecondRef);
    meKoeffTermoComp = named<MaskedNumberEdit>("meKoeffTermoComp", kCoefficientFormat, gbSecondRef);
    CoefficientLabel = labelFor(names.coefficientLabel, meKoeffTermoComp, gbSecondRef);
    HideMoreButton = iconButton(names.hideMore, QStyle::SP_TitleBarShadeButton, gbSecondRef);
    more->addWidget(cbTextFormat, 0, 0, 1, 2);
    more->addWidget(cbFreqOut, 1, 0, 1, 2);
    more->addWidget(cbNetMode, 2, 0, 1, 2);
    more->addWidget(lbSpeedUart, 3, 0);
    more->addWidget(cbSpeedUart, 3, 1);
    more->addWidget(cbOnOffTermoComp, 4, 0, 1, 2);
    more->addWidget(BaseTemperatureLabel, 5, 0);
    more->addWidget(seTempComp, 5, 1);
    more->addWidget(CoefficientLabel, 6, 0);
    more->addWidget(meKoeffTermoComp, 6, 1);
    more->addWidget(HideMoreButton, 7, 1, Qt::AlignRight);
    page->addWidget(gbSecondRef);
    // The additional group starts hidden; ShowMoreButton opens it and HideMoreButton closes it
    // again.
    gbSecondRef->hide();
    // The KW and KM windows have no thermo-compensation controls.
    if (row_.thermo == ThermoRule::Never)
        for (QWidget* w : std::initializer_list<QWidget*> {cbOnOffTermoComp, BaseTemperatureLabel, seTempComp,
                                                            CoefficientLabel, meKoeffTermoComp})
            w->hide();
    page->addStretch(1);

    auto* buttons = new QHBoxLayout;
    ApplyButton = named<QPushButton>(names.apply, this);
    bbReLoad = named<QPushButton>("bbReLoad", this);
    bbNextPage = named<QPushButton>("bbNextPage", this);
    buttons->addStretch(1);
    for (QPushButton* b : {ApplyButton, bbReLoad, bbNextPage})
        buttons->addWidget(b);
    page->addLayout(buttons);
}

// Adds the KW-only port-assignment and inclinometer controls at the given grid row and the one
// below it, and links them into the Tab chain ending at cbProffile. FillDataClassList later points
// the last data-class item at cbConfigPort to join this chain.
void SettingsPage::buildKwSettings(QGridLayout* main, int row)
{
    cbConfigPort = named<QComboBox>("cbConfigPort", MainGroup);
    PortAssignmentLabel = labelFor("Label1", cbConfigPort, MainGroup);
    cbOutDataIncl = named<QCheckBox>("cbOutDataIncl", MainGroup);
    cbInclAddr = named<QComboBox>("cbInclAddr", MainGroup);
    main->addWidget(PortAssignmentLabel, row, 0);
    main->addWidget(cbConfigPort, row, 1);
    main->addWidget(cbOutDataIncl, row + 1, 0);
    main->addWidget(cbInclAddr, row + 1, 1);
    setTabOrder(cbConfigPort, cbOutDataIncl);
    setTabOrder(cbOutDataIncl, cbInclAddr);
    setTabOrder(cbInclAddr, cbProffile);
}

// Interval items start at 1: with items = 3 the list reads 1, 2 and 3 with the seconds suffix, so
// list index i shows the value i + 1.
void SettingsPage::FillIntervalList(int items)
{
    fillList(cbInterAutoData, numberedItems(1, items, captionText(caption::kSecondsSuffix)));
}

void SettingsPage::FillAveragingList()
{
    fillList(cbTimeFilter, numberedItems(0, kAveragingItems, captionText(caption::kSecondsSuffix)));
}

void SettingsPage::FillAddressList() { fillList(cbNetAddrDev, numberedItems(0, kAddressItems, QString())); }

// Takes consecutive captions starting at kDataClass10Bit: four when fourClasses is true, two
// otherwise. It passes 2 or 1 to setItems to match, then selects item 0.
void SettingsPage::FillDataClassList(bool fourClasses)
{
    const int count = fourClasses ? 4 : 2;
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << captionText(caption::kDataClass10Bit + i);
    rgDataClass->setItems(items, fourClasses ? 2 : 1);
    rgDataClass->setItemIndex(0);
    // The items are made after the page: Tab reaches them where the layout has them.
    QWidget* previous = cbTimeFilter;
    for (QAbstractButton* item : rgDataClass->items()) {
        setTabOrder(previous, item);
        previous = item;
    }
    // On KW rows the chain goes on at cbConfigPort, which buildKwSettings continues to cbProffile.
    // Elsewhere it goes straight to cbProffile, since cbConfigPort is null there.
    setTabOrder(previous, row_.kwSettings ? static_cast<QWidget*>(cbConfigPort) : cbProffile);
}

// Offers two captions, kPortsFlsHub and the one after it, so index 1 stands for the set
// port-assignment bit, as showModeFrame reads it. The type byte decides whether the list may be
// enabled, and enableKnownControls applies that at once.
void SettingsPage::FillPortAssignment(uint8_t typeByte)
{
    fillList(cbConfigPort, {captionText(caption::kPortsFlsHub), captionText(caption::kPortsFlsHub + 1)});
    portAssignmentOffered_ = offersPortAssignment(row_, typeByte);
    enableKnownControls();
}

// Fills addresses 0 to 255, decides from the firmware version whether cbOutDataIncl may be
// enabled, and applies that at once.
void SettingsPage::FillInclinometerAddresses(uint8_t firmwareVersion)
{
    fillList(cbInclAddr, numberedItems(0, kAddressItems, QString()));
    inclinometerOffered_ = offersInclinometer(row_, firmwareVersion);
    enableKnownControls();
}

// Reads every shared control. The three KW fields are filled only on KW rows and otherwise keep
// their SettingsControls defaults. The thermo coefficient is not read here; ReadTermoCoeff reads
// it.
SettingsControls SettingsPage::controls() const
{
    SettingsControls c;
    c.AutoData = cbAutoData->isChecked();
    c.TextFormat = cbTextFormat->isChecked();
    c.Filter = cbFilter->isChecked();
    c.FreqOut = cbFreqOut->isChecked();
    c.NetMode = cbNetMode->isChecked();
    c.ThermoComp = cbOnOffTermoComp->isChecked();
    c.SpeedIndex = cbSpeedUart->currentIndex();
    c.DataClass = rgDataClass->itemIndex();
    c.IntervalIndex = cbInterAutoData->currentIndex();
    c.AveragingIndex = cbTimeFilter->currentIndex();
    c.AddressIndex = cbNetAddrDev->currentIndex();
    c.BaseTemperature = seTempComp->value();
    if (row_.kwSettings) {
        c.PortAssignment = cbConfigPort->currentIndex();
        c.InclinometerOutput = cbOutDataIncl->isChecked();
        c.InclinometerAddress = cbInclAddr->currentIndex();
    }
    return c;
}

// The KW values are applied only when given: InclinometerOutput when it holds a value, and
// InclinometerAddress when it is 0 or more. A profile without them leaves those controls as they
// are.
void SettingsPage::setControls(const SettingsControls& c)
{
    cbAutoData->setChecked(c.AutoData);
    cbTextFormat->setChecked(c.TextFormat);
    cbSpeedUart->setCurrentIndex(c.SpeedIndex);
    cbInterAutoData->setCurrentIndex(c.IntervalIndex);
    cbFilter->setChecked(c.Filter);
    cbFreqOut->setChecked(c.FreqOut);
    cbNetMode->setChecked(c.NetMode);
    cbTimeFilter->setCurrentIndex(c.AveragingIndex);
    cbNetAddrDev->setCurrentIndex(c.AddressIndex);
    rgDataClass->setItemIndex(c.DataClass);
    // Set also for a sensor that is not of the thermo variant: the controls stay disabled there
    // and apply leaves them out.
    seTempComp->setValue(c.BaseTemperature);
    ShowTermoCoeff(c.Coefficient);
    cbOnOffTermoComp->setChecked(c.ThermoComp);
    if (row_.kwSettings && c.InclinometerOutput)
        cbOutDataIncl->setChecked(*c.InclinometerOutput);
    if (row_.kwSettings && c.InclinometerAddress >= 0)
        cbInclAddr->setCurrentIndex(c.InclinometerAddress);
}

// Formats the raw coefficient through the free function of the same name and shows the result in
// the masked edit.
void SettingsPage::ShowTermoCoeff(int value) { meKoeffTermoComp->setText(quarvel::ShowTermoCoeff(value)); }

// Parses the masked text. On success the edit is rewritten from the parsed value, so what is shown
// matches what will be sent. On failure the text stays as typed and nothing is returned.
std::optional<int16_t> SettingsPage::ReadTermoCoeff()
{
    const std::optional<int16_t> value = quarvel::ReadTermoCoeff(meKoeffTermoComp->maskedText());
    if (value)
        ShowTermoCoeff(*value);
    return value;
}

void SettingsPage::setProfileList(const QStringList& names) { fillList(cbProffile, names); }

void SettingsPage::setAccessibleNames()
{
    SaveProfileButton->setAccessibleName(captionText(caption::kEditorSave));
    DeleteProfileButton->setAccessibleName(captionText(caption::kDelete));
    HideMoreButton->setAccessibleName(captionText(caption::kAdditionalSettings).trimmed());
    // The address list has no label of its own: it is the inclinometer's network address.
    if (cbInclAddr)
        cbInclAddr->setAccessibleName(captionText(caption::kInclinometer).trimmed() + QStringLiteral(": ") +
                                      captionText(caption::kNetworkAddress).trimmed());
}

void SettingsPage::cbAutoDataClick()
{
    // The interval list is usable only while auto data is checked and the interval was read. If
    // either is missing, both the label and the list are disabled.
    const bool on = cbAutoData->isChecked() && known(SensorValue::Interval);
    lbInterAutoData->setEnabled(on);
    cbInterAutoData->setEnabled(on);
}

void SettingsPage::cbFilterClick()
{
    const bool on = cbFilter->isChecked() && known(SensorValue::Averaging);
    lbFilter->setEnabled(on);
    cbTimeFilter->setEnabled(on);
}

// The constructor and enableKnownControls call this only on KW rows, where cbOutDataIncl and
// cbInclAddr exist.
void SettingsPage::cbOutDataInclClick() { cbInclAddr->setEnabled(cbOutDataIncl->isChecked()); }

void SettingsPage::cbInclAddrSelect() { keepAddressesApart(); }

void SettingsPage::cbNetAddrDevSelect() { keepAddressesApart(); }

// Does nothing unless the row asks for the check. inclinometerAddressApart gives an index only
// when the two picks clash; the user is then told, and the inclinometer list, not the sensor's,
// moves to that index.
void SettingsPage::keepAddressesApart()
{
    if (!row_.addressClashCheck)
        return;
    const std::optional<int> apart = inclinometerAddressApart(cbInclAddr->currentIndex(), cbNetAddrDev->currentIndex());
    if (!apart)
        return;
    platform::showMessage(this, QMessageBox::Information, QStringLiteral("Quarvel"),
                          captionText(caption::kAddressesCoincide));
    cbInclAddr->setCurrentIndex(*apart);
}

// The group's visibility is flipped first, and both buttons then read the new state. Opening the
// hidden group hides ShowMoreButton and shows HideMoreButton; closing it does the opposite.
void SettingsPage::toggleMoreSettings()
{
    gbSecondRef->setVisible(gbSecondRef->isHidden());
    ShowMoreButton->setVisible(gbSecondRef->isHidden());
    HideMoreButton->setVisible(!gbSecondRef->isHidden());
}

// Decodes byteA into a scratch SettingsControls and copies only the fields it sets. Interval and
// address are used directly as list indexes, so an address byte of 17 selects the item "17" and an
// interval byte of 4 selects the item showing 5.
void SettingsPage::showDeviceInfo(uint8_t byteA, uint8_t interval, uint8_t address)
{
    SettingsControls c;
    showByteA(byteA, c);
    cbAutoData->setChecked(c.AutoData);
    cbTextFormat->setChecked(c.TextFormat);
    cbSpeedUart->setCurrentIndex(c.SpeedIndex);
    rgDataClass->setItemIndex(c.DataClass);
    cbInterAutoData->setCurrentIndex(interval);
    cbNetAddrDev->setCurrentIndex(address);
    cbFilter->setChecked(c.Filter);
}

void SettingsPage::showThermoParams(int baseTemperature, int16_t coefficient)
{
    seTempComp->setValue(baseTemperature);
    ShowTermoCoeff(coefficient);
}

// Decodes reportMode2 for the FreqOut and NetMode boxes. timerAvanteg is used as the averaging
// list index, which equals the seconds shown because that list starts at 0. On KW rows a set
// port-assignment bit picks item 1, otherwise item 0.
void SettingsPage::showModeFrame(const sensor::ModeFrame& mode)
{
    SettingsControls c;
    showByteB(mode.reportMode2, c);
    cbFreqOut->setChecked(c.FreqOut);
    cbNetMode->setChecked(c.NetMode);
    cbTimeFilter->setCurrentIndex(mode.timerAvanteg);
    if (row_.kwSettings)
        cbConfigPort->setCurrentIndex((mode.reportMode2 & report_mode::kPortAssignment) != 0 ? 1 : 0);
}

// Records whether the sensor is the thermo variant; the thermo controls are enabled only while
// this flag and the matching read marks both hold.
void SettingsPage::enableThermoControls(bool on)
{
    thermoVariant_ = on;
    enableKnownControls();
}

void SettingsPage::showDataClass(int dataClass) { rgDataClass->setItemIndex(dataClass); }

void SettingsPage::showThermoComp(bool on) { cbOnOffTermoComp->setChecked(on); }

// The null checks make this and showInclinometerAddress do nothing on windows without KW controls.
void SettingsPage::showInclinometerOutput(bool on)
{
    if (cbOutDataIncl)
        cbOutDataIncl->setChecked(on);
}

void SettingsPage::showInclinometerAddress(uint8_t address)
{
    if (cbInclAddr)
        cbInclAddr->setCurrentIndex(address);
}

// Stores the read marks first, because known() and enableKnownControls read them. Index -1 leaves
// a list with no item shown, so an unread value cannot be mistaken for item 0.
void SettingsPage::showKnownValues(const ReadMarks& marks, bool dataClassKnown)
{
    known_ = marks;
    dataClassKnown_ = dataClassKnown;
    if (!known(SensorValue::Address))
        cbNetAddrDev->setCurrentIndex(-1);
    if (!known(SensorValue::ByteA)) {
        for (QCheckBox* box : {cbAutoData, cbTextFormat, cbFilter})
            box->setChecked(false);
        cbSpeedUart->setCurrentIndex(-1);
    }
    if (!known(SensorValue::Interval))
        cbInterAutoData->setCurrentIndex(-1);
    if (!known(SensorValue::Averaging))
        cbTimeFilter->setCurrentIndex(-1);
    if (!dataClassKnown)
        rgDataClass->setItemIndex(-1);
    if (!known(SensorValue::ByteB)) {
        cbFreqOut->setChecked(false);
        cbNetMode->setChecked(false);
        if (cbConfigPort)
            cbConfigPort->setCurrentIndex(-1);
    }
    if (!known(SensorValue::ByteC)) {
        cbOnOffTermoComp->setChecked(false);
        if (cbOutDataIncl)
            cbOutDataIncl->setChecked(false);
    }
    if (!known(SensorValue::ThermoParams)) {
        seTempComp->clear();
        meKoeffTermoComp->clear();
    }
    if (cbInclAddr && !known(SensorValue::InclinometerAddress))
        cbInclAddr->setCurrentIndex(-1);
    enableKnownControls();
}

// Each group is enabled from its read mark; the KW and thermo controls also need their offered or
// variant flag. The lambda skips null pointers so the KW widgets can be listed on every row. The
// check-box handlers run last to set the dependent lists: with the interval read but auto data
// unchecked, the interval list ends up disabled.
void SettingsPage::enableKnownControls()
{
    const auto enable = [](std::initializer_list<QWidget*> widgets, bool on) {
        for (QWidget* w : widgets)
            if (w != nullptr)
                w->setEnabled(on);
    };
    const bool byteA = known(SensorValue::ByteA);
    const bool byteB = known(SensorValue::ByteB);
    const bool byteC = known(SensorValue::ByteC);
    enable({lbNetAddrDev, cbNetAddrDev}, known(SensorValue::Address));
    enable({cbAutoData, cbTextFormat, cbFilter, lbSpeedUart, cbSpeedUart}, byteA);
    enable({rgDataClass}, dataClassKnown_);
    enable({cbFreqOut, cbNetMode}, byteB);
    enable({PortAssignmentLabel, cbConfigPort}, portAssignmentOffered_ && byteB);
    enable({cbOutDataIncl}, inclinometerOffered_ && byteC);
    enable({cbOnOffTermoComp}, thermoVariant_ && byteC);
    enable({BaseTemperatureLabel, seTempComp, CoefficientLabel, meKoeffTermoComp},
           thermoVariant_ && known(SensorValue::ThermoParams));
    cbAutoDataClick();
    cbFilterClick();
    if (row_.kwSettings)
        cbOutDataInclClick();
}

}  // namespace quarvel
