#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QStringList>
#include <QToolButton>

#include "src/quarvel/devices/core/masked_number.h"

#include <functional>

class QAbstractButton;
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
// A radio group runs its click handler when its checked item changes, by the fitter or from code.
class RadioGroup;
void OnRadioGroupClick(RadioGroup* group, std::function<void()> handler);

// The small dialogs' windows: a title with a close box, no parent (a disabled main window would
// disable them too), shown centred on the screen, raised and active.
inline constexpr Qt::WindowFlags kDialogWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
void ShowCentred(QWidget* dialog);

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
    QButtonGroup* Group() const { return group_; }

private:
    QButtonGroup* group_;
    QGridLayout* grid_;
};

// A masked number edit (meKoeffTermoComp, MaskEdit1 to MaskEdit3): the number right-aligned as it
// is written ("2.10", "0.0", never with blanks inside it), taking only what fits the format's
// positions around its point (writtenMaskedNumber); a text set with leading blanks shows without
// them.
class MaskedNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    MaskedNumberEdit(const MaskedNumberFormat& format, QWidget* parent = nullptr);
    const MaskedNumberFormat& Format() const { return format_; }
    // The text in the format's fixed layout, blanks where no digit was written (" 2.10", "  0.0").
    QString MaskedText() const { return maskedLayout(format_, text()); }

private:
    MaskedNumberFormat format_;
};

// A spin button (SpinButton1 to SpinButton3): a pair of arrow buttons beside a masked edit, up and
// down, each clicked by the keyboard as any button is.
class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(QWidget* parent = nullptr);
    // Names the arrows for a screen reader after the edit they step.
    void SetAccessibleNames(const QString& editName);

    QToolButton* Up;
    QToolButton* Down;
};

}  // namespace quarvel
