#pragma once

#include "src/quarvel/devices/point_editor.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace quarvel {

// The KM window whose end asked for the litres output, as the dialog's answers reach it.
class LitresDialogTarget {
public:
    virtual ~LitresDialogTarget() = default;
    // Yes with a list item (the division price), No without one.
    virtual void litresAnswered(std::optional<int> item) = 0;
    // The close box: neither answer.
    virtual void litresDialogClosed() = 0;
    // The window usable again and focused.
    virtual void takeBackFromDialog() = 0;
};

// TDialSelLitToDit: the litres-per-bit question at the end of a KM calibration, made once at
// start-up and hidden until a KM window's end shows it. It has no parent, so that disabling the
// main window leaves it usable. Enter answers Yes (while a division price is chosen), Esc No; the
// close box answers neither.
class TDialSelLitToDit : public QWidget {
    Q_OBJECT
public:
    explicit TDialSelLitToDit(KmDialogHost& host);

    // The list's choice from a table's division price (MlPerBit), before it is shown.
    void preselect(uint16_t mlPerBit);
    // Shows the question for the window's end.
    void showFor(QWidget* window, LitresDialogTarget& target);

    void FormShow();
    void FormClose();
    void OKBtnClick();
    void CancelBtnClick();

    QLabel* Label2;  // Label2: the question
    QLabel* Label1;  // Label1: "Price of division Liter / bit"
    QComboBox* cbLitrToBit;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Hides the dialog and gives the windows back; false when the window is gone meanwhile.
    bool dismiss();
    void enableYes();

    KmDialogHost& host_;
    QPointer<QWidget> window_;
    LitresDialogTarget* target_ = nullptr;
    bool answered_ = false;
    // The list's chosen item, the dialog's only state from one showing to the next (-1: none).
    int chosen_ = 0;
};

}  // namespace quarvel
