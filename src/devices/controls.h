#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QLabel;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QSpinBox;

namespace quarvel {

// The toolkit behaviour the device windows rely on, mapped to Qt in one place:
// - a check box whose state changes, by the fitter or from code, runs its click handler;
// - a combo box runs its select handler only on the fitter's pick, never when code sets it;
// - a spin edit clamps a value set from code to its range and runs its change handler;
// - clicking a button runs its click handler.
void OnCheckBoxClick(QCheckBox* box, std::function<void()> handler);
void OnComboSelect(QComboBox* box, std::function<void(int index)> handler);
void OnSpinChange(QSpinBox* box, std::function<void()> handler);
void OnButtonClick(QAbstractButton* button, std::function<void()> handler);

// A label named `name` that names its field for the keyboard and a screen reader (its buddy).
QLabel* LabelFor(const char* name, QWidget* field, QWidget* parent);

// A radio group (rgDataClass): a titled box of radio items in one or more columns. Its index is
// -1 while no item is checked; an index set below 0 unchecks every item, one past the last checks
// the last item.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr);

    void SetItems(const QStringList& items, int columns);
    QList<QAbstractButton*> Items() const;
    int Count() const;
    int ItemIndex() const;
    void SetItemIndex(int index);

private:
    QButtonGroup* group_;
    QGridLayout* grid_;
};

// A masked edit of six characters: sign or blank, digit, '.', three digits (blanks where nothing
// was typed), as the thermo-compensation coefficient is entered.
class CoefficientEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CoefficientEdit(QWidget* parent = nullptr);
    // The six characters as shown, blanks included.
    QString MaskedText() const { return displayText(); }
};

}  // namespace quarvel
