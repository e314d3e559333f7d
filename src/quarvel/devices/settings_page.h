#pragma once

#include "src/quarvel/devices/device_page.h"

#include <QStringList>

#include <optional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace quarvel {

class MaskedNumberEdit;
class RadioGroup;

// The settings page (TabSheet1) every device window opens on: the main settings, the profiles,
// the additional settings group gbSecondRef and the apply, read-all and next buttons. One class for
// all eight windows; the controls whose names differ between classes take them from the row.
class SettingsPage : public DevicePage {
    Q_OBJECT
public:
    SettingsPage(const DeviceWindowRow& row, QWidget* parent = nullptr);

    bool built() const override { return true; }

    // The lists as creation fills them, item 0 selected.
    void FillIntervalList(int items);
    void FillAveragingList();
    void FillAddressList();
    void FillDataClassList(bool fourClasses);
    // The KW lists: the port assignment, usable for a type with both interfaces, and the
    // inclinometer's addresses, whose output box is usable from the firmware that has it.
    void FillPortAssignment(uint8_t typeByte);
    void FillInclinometerAddresses(uint8_t firmwareVersion);

    // The page's values (the coefficient is read apart, from its text).
    SettingsControls controls() const;
    // A profile's values, set as its selection sets them; the check boxes run their handlers.
    void setControls(const SettingsControls& controls);
    void ShowTermoCoeff(int value);
    // The coefficient as the edit's text gives it, shown again as it will be sent; nothing when the
    // text is no number.
    std::optional<int16_t> ReadTermoCoeff();
    // The profile list: the names given, item 0 selected.
    void setProfileList(const QStringList& names);
    // The image-only buttons' names for a screen reader, in the language in effect.
    void setAccessibleNames();

    // Handlers of the page's own controls.
    void cbAutoDataClick();
    void cbFilterClick();
    void cbOutDataInclClick();
    // TForm6 keeps the inclinometer's address apart from the sensor's after either list's pick.
    void cbInclAddrSelect();
    void cbNetAddrDevSelect();
    // Both buttons of the additional settings toggle gbSecondRef; each shows only while it can act.
    void toggleMoreSettings();

    // SettingsView: what read all brings to this page.
    void showDeviceInfo(uint8_t byteA, uint8_t interval, uint8_t address) override;
    void showThermoParams(int baseTemperature, int16_t coefficient) override;
    void showModeFrame(const sensor::ModeFrame& mode) override;
    void enableThermoControls(bool on) override;
    void showDataClass(int dataClass) override;
    void showThermoComp(bool on) override;
    void showInclinometerOutput(bool on) override;
    void showInclinometerAddress(uint8_t address) override;
    // A control whose value is not known shows none (a list without an item, a box unchecked, an
    // edit empty) and is disabled, except the inclinometer's address list: the fitter's pick there
    // counts as known.
    void showKnownValues(const ReadMarks& known, bool dataClassKnown) override;

    QGroupBox* MainGroup;  // GroupBox1 or GroupBox7: the main settings
    QLabel* lbNetAddrDev;
    QComboBox* cbNetAddrDev;
    QCheckBox* cbAutoData;
    QLabel* lbInterAutoData;
    QComboBox* cbInterAutoData;
    QCheckBox* cbFilter;
    QLabel* lbFilter;
    QComboBox* cbTimeFilter;
    RadioGroup* rgDataClass;
    QComboBox* cbProffile;
    QPushButton* SaveProfileButton;    // Button5, Button6 or Button10 by class
    QPushButton* DeleteProfileButton;  // Button6, Button7 or Button11 by class
    QPushButton* ShowMoreButton;       // Button3, Button5 or Button14 by class
    QGroupBox* gbSecondRef;
    QCheckBox* cbTextFormat;
    QCheckBox* cbFreqOut;
    QCheckBox* cbNetMode;
    QLabel* lbSpeedUart;
    QComboBox* cbSpeedUart;
    QCheckBox* cbOnOffTermoComp;
    QLabel* BaseTemperatureLabel;  // Label1, or Label21 in TForm3
    QSpinBox* seTempComp;
    QLabel* CoefficientLabel;      // Label2, or Label20 in TForm3
    MaskedNumberEdit* meKoeffTermoComp;
    QPushButton* HideMoreButton;   // Button4, or Button12 in TForm7
    QPushButton* ApplyButton;      // Button1, or Button7 in TForm3, TForm10 and TForm12
    QPushButton* bbReLoad;
    QPushButton* bbNextPage;
    // The KW windows only (null in the others).
    QLabel* PortAssignmentLabel = nullptr;  // Label1: names cbConfigPort
    QComboBox* cbConfigPort = nullptr;
    QCheckBox* cbOutDataIncl = nullptr;
    QComboBox* cbInclAddr = nullptr;

private:
    void buildLayout();
    void buildKwSettings(QGridLayout* main, int row);
    void keepAddressesApart();
    bool known(SensorValue value) const { return known_.wasRead(value); }
    // Each control enabled by its own rule and only while its value is known.
    void enableKnownControls();

    const DeviceWindowRow& row_;
    ReadMarks known_;
    bool dataClassKnown_ = false;
    bool thermoVariant_ = false;
    bool portAssignmentOffered_ = false;
    bool inclinometerOffered_ = false;
};

}  // namespace quarvel
