#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace brindor {

class SettingsStore;
class UpDown;

// AvtoSave_U.TForm7: the auto-save of calibration points, the carrier check of the port (in the
// engineering view) and the VIGIL export's prefix, suffix and integer mode. The settings are read
// when the program starts and written when the window closes with OK.
class TForm7 : public QWidget {
    Q_OBJECT
public:
    // engineeringView tells which view the main form is in; closed runs once OK closed the window.
    TForm7(SettingsStore& store, std::function<bool()> engineeringView, std::function<void()> closed);

    QGroupBox* rgAvtoSave = nullptr;       // the auto-save mode: item 0 on, item 1 off
    QRadioButton* rgAvtoSaveItems[2] = {};
    QLabel* Label2 = nullptr;              // item 0's text
    QLabel* Label3 = nullptr;              // item 1's text
    QLabel* Label1 = nullptr;              // the constant's label
    QLineEdit* meAvtoSave = nullptr;
    UpDown* UpDown1 = nullptr;             // the constant, 1 .. 10
    QGroupBox* GroupBox1 = nullptr;        // the port's carrier check
    QCheckBox* cbRefCTS = nullptr;
    QGroupBox* GroupBox2 = nullptr;        // the VIGIL export file
    QLabel* Label4 = nullptr;
    QLineEdit* edPrefixRezString = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* edSufixRezString = nullptr;
    QCheckBox* cbforVigil = nullptr;
    QPushButton* BitBtn1 = nullptr;        // OK

    bool autoSaveOn() const;
    int autoSaveConstant() const;

    void rgAvtoSaveClick();
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormClose();

    SettingsStore& store_;
    std::function<bool()> engineeringView_;
    std::function<void()> closed_;
    bool accepted_ = false;
};

}  // namespace brindor
