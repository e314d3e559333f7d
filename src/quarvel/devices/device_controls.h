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
void onCheckBoxClick(QCheckBox* box, std::function<void()> handler);
void onComboSelect(QComboBox* box, std::function<void(int index)> handler);
void onSpinChange(QSpinBox* box, std::function<void()> handler);
void onButtonClick(QAbstractButton* button, std::function<void()> handler);
// A radio group runs its click handler when its checked item changes, by the fitter or from code.
class RadioGroup;
void onRadioGroupClick(RadioGroup* group, std::function<void()> handler);

// The small dialogs' windows: a title with a close box, no parent (a disabled main window would
// disable them too), shown centred on the screen, raised and active.
inline constexpr Qt::WindowFlags kDialogWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
void showCentred(QWidget* dialog);

// A radio group (rgDataClass): a titled box of radio items in one or more columns. Its index is
// -1 while no item is checked; an index set below 0 unchecks every item, one past the last checks
// the last item.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr);

    void setItems(const QStringList& captions, int columns);
    QList<QAbstractButton*> items() const;
    int count() const;
    int itemIndex() const;
    void setItemIndex(int index);
    QButtonGroup* buttonGroup() const { return group_; }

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
    // The text in the format's fixed layout, blanks where no digit was written (" 2.10", "  0.0").
    QString maskedText() const { return maskedLayout(format_, text()); }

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
    void nameArrowsAfter(const QString& editName);

    QToolButton* Up;
    QToolButton* Down;
};

}  // namespace quarvel
