#pragma once

#include "src/brindor/protocol/protocol_file.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace brindor {

class ProtocolSelection;
class RequestMachine;
class SettingsStore;

// TabSheet4: the general data of the calibration protocol (customer, vehicle, tank, fitter).
class ProtocolDataPage : public QWidget {
    Q_OBJECT
public:
    explicit ProtocolDataPage(QWidget* parent = nullptr);

    void attach(RequestMachine& machine, ProtocolSelection& selection, SettingsStore& store);

    QGroupBox* GroupBox21 = nullptr;  // customer
    QLabel* Label55 = nullptr;
    QLineEdit* edCompanyName = nullptr;
    QLabel* Label56 = nullptr;
    QLineEdit* edFirma = nullptr;
    QGroupBox* GroupBox22 = nullptr;  // vehicle
    QLabel* Label60 = nullptr;
    QComboBox* cbProizvMashine = nullptr;
    QLabel* Label59 = nullptr;
    QComboBox* cbTypeMashine = nullptr;
    QLabel* Label58 = nullptr;
    QComboBox* cbNameMashine = nullptr;
    QLabel* Label57 = nullptr;
    QLineEdit* edNamberMashine = nullptr;
    QLabel* Label61 = nullptr;
    QComboBox* cbYear = nullptr;
    QGroupBox* GroupBox23 = nullptr;  // tank
    QLabel* Label63 = nullptr;
    QSpinBox* UpDown5 = nullptr;  // the volume in litres (its edit edVDA is the spin box's own)
    QLabel* Label64 = nullptr;
    QSpinBox* UpDown6 = nullptr;  // the external height in mm (its edit edHBac is the spin box's own)
    QGroupBox* GroupBox24 = nullptr;  // fitter
    QLabel* Label67 = nullptr;
    QLineEdit* meNambePlomb = nullptr;
    QLabel* Label66 = nullptr;
    QComboBox* cbNameUser = nullptr;
    QPushButton* BitBtn4 = nullptr;   // "Далее": the header written, the calibration started
    QPushButton* BitBtn11 = nullptr;  // "Назад"

    GeneralData generalData() const;
    void showGeneralData(const GeneralData& data);
    // The customer, vehicle and fitter fields emptied; the lists stay.
    void clearHeaderFields();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Enter in a name's combo: the name into its ring of ten, the items rebuilt.
    void nameEntered(QComboBox* box, const QString& prefix);
    // The settings' keys of the combo's ring: Name1 .. Name10 or NameMashine1 .. NameMashine10.
    QString ringPrefix(const QComboBox* box) const;

    SettingsStore* store_ = nullptr;
};

}  // namespace brindor
