#pragma once

#include "src/brindor/core/probe_length.h"
#include "src/brindor/settings/settings_store.h"

#include <QDialog>

#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brindor {

// Property_Zond_U.TForm9: the constants of the probe-length estimate, kept in the settings. The
// main form takes no input while it is shown; it closes only with constants the estimate can use.
class TForm9 : public QDialog {
    Q_OBJECT
public:
    // accepted: the constants the form holds, at its creation and at every accepted close.
    TForm9(SettingsStore& store, std::function<void(const ProbeConstants&)> accepted, QWidget* mainForm);

    QGroupBox* GroupBox1 = nullptr;  // the probe's parameters
    QLabel* Label8 = nullptr;        // the fixing's capacitance
    QLineEdit* meCF1 = nullptr;
    QLabel* Label1 = nullptr;        // "pF"
    QLineEdit* meCF2 = nullptr;      // hidden: kept, used by no calculation
    QLabel* Label7 = nullptr;        // the linear capacitance
    QLineEdit* meCL = nullptr;
    QLabel* Label2 = nullptr;          // "pF/ мм"
    QPushButton* BitBtn3 = nullptr;    // factory settings
    QPushButton* BitBtn1 = nullptr;    // OK
    QPushButton* BitBtn2 = nullptr;    // Cancel: the stored values again

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    // Stores the constants and hides the form; false (and a message) when they cannot be used.
    bool FormClose();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void showConstants(const ProbeConstants& constants);
    std::optional<ProbeConstants> typedConstants() const;

    SettingsStore& store_;
    std::function<void(const ProbeConstants&)> accepted_;
};

}  // namespace brindor
