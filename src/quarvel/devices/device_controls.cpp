/*
 * Qt helpers for the device windows: signal hookups that call a plain callback, RadioGroup as an
 * exclusive button group laid out in a grid, a line edit whose validator reformats its text
 * through writtenMaskedNumber, a stacked pair of arrow buttons, and centring a dialog on the
 * primary screen.
 */
#include "src/quarvel/devices/device_controls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

namespace quarvel {

namespace {

// Keeps what the format takes of a text typed or set (WrittenMaskedNumber).
class MaskedNumberValidator : public QValidator {
public:
    MaskedNumberValidator(const MaskedNumberFormat& format, QObject* parent) : QValidator(parent), format_(format) {}

    // Text the format rejects is refused outright; otherwise the edit takes the formatted text and
    // the cursor moves. Leading spaces before it are dropped, and characters the format added move
    // it right. For example, " 123" at position 4 formatted as "12.3" gives 4 - 1 + 1 = 4, clamped
    // to 0..4.
    State validate(QString& input, int& pos) const override
    {
        const std::optional<QString> written = writtenMaskedNumber(format_, input);
        if (!written)
            return Invalid;
        qsizetype leading = 0;
        while (leading < input.size() && input[leading].isSpace())
            ++leading;
        // A point put in stands before the cursor, which follows the last character typed.
        const qsizetype added = written->size() - input.trimmed().size();
        pos = static_cast<int>(std::clamp<qsizetype>(pos - leading + added, 0, written->size()));
        input = *written;
        return Acceptable;
    }

private:
    MaskedNumberFormat format_;
};

}  // namespace

void onCheckBoxClick(QCheckBox* box, std::function<void()> handler)
{
    // toggled is emitted on any change of the checked state, including setChecked from code, not
    // only on a user's click.
    QObject::connect(box, &QCheckBox::toggled, box, [handler = std::move(handler)](bool) { handler(); });
}

void onComboSelect(QComboBox* box, std::function<void(int)> handler)
{
    // activated is emitted only on a user's choice, not when the current index is set from code.
    QObject::connect(box, &QComboBox::activated, box, std::move(handler));
}

void onSpinChange(QSpinBox* box, std::function<void()> handler)
{
    // valueChanged is also emitted when the value is set from code.
    QObject::connect(box, &QSpinBox::valueChanged, box, [handler = std::move(handler)](int) { handler(); });
}

void onButtonClick(QAbstractButton* button, std::function<void()> handler)
{
    // clicked is not emitted by setChecked, so only presses or click() call the handler.
    QObject::connect(button, &QAbstractButton::clicked, button, [handler = std::move(handler)](bool) { handler(); });
}

void onRadioGroupClick(RadioGroup* group, std::function<void()> handler)
{
    // idToggled is emitted for the button that turns off as well as the one that turns on; the
    // check makes one handler call per choice.
    QObject::connect(group->buttonGroup(), &QButtonGroup::idToggled, group,
                     [handler = std::move(handler)](int, bool checked) {
                         if (checked)
                             handler();
                     });
}

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this)), grid_(new QGridLayout(this))
{
    group_->setExclusive(true);
}

void RadioGroup::setItems(const QStringList& captions, int columns)
{
    // The old buttons are deleted, not just removed from the group, so calling setItems again
    // replaces the items.
    for (QAbstractButton* button : group_->buttons()) {
        group_->removeButton(button);
        delete button;
    }
    // Fills column by column with rows rounded up: 5 captions in 2 columns give 3 rows, so items 0
    // to 2 fill the first column and items 3 and 4 the second. Each button's id is its index,
    // which is what itemIndex returns.
    const int rows = (static_cast<int>(captions.size()) + columns - 1) / columns;
    for (int i = 0; i < captions.size(); ++i) {
        auto* button = new QRadioButton(captions[i], this);
        group_->addButton(button, i);
        grid_->addWidget(button, i % rows, i / rows);
    }
}

QList<QAbstractButton*> RadioGroup::items() const { return group_->buttons(); }

int RadioGroup::count() const { return static_cast<int>(group_->buttons().size()); }

// checkedId is -1 when no item is checked.
int RadioGroup::itemIndex() const { return group_->checkedId(); }

void RadioGroup::setItemIndex(int index)
{
    if (index < 0 || count() == 0) {
        // An exclusive group keeps one item checked; letting go of exclusivity clears it.
        group_->setExclusive(false);
        for (QAbstractButton* button : group_->buttons())
            button->setChecked(false);
        group_->setExclusive(true);
        return;
    }
    // An index past the end checks the last item.
    group_->button(std::min(index, count() - 1))->setChecked(true);
}

MaskedNumberEdit::MaskedNumberEdit(const MaskedNumberFormat& format, QWidget* parent)
    : QLineEdit(parent), format_(format)
{
    setValidator(new MaskedNumberValidator(format, this));
    setAlignment(Qt::AlignRight);
}

SpinButton::SpinButton(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Up = new QToolButton(this);
    Up->setObjectName(QStringLiteral("Up"));
    Up->setArrowType(Qt::UpArrow);
    Down = new QToolButton(this);
    Down->setObjectName(QStringLiteral("Down"));
    Down->setArrowType(Qt::DownArrow);
    // Auto-repeat keeps stepping while an arrow is held down.
    for (QToolButton* b : {Up, Down}) {
        b->setFocusPolicy(Qt::StrongFocus);
        b->setAutoRepeat(true);
        layout->addWidget(b);
    }
}

void SpinButton::nameArrowsAfter(const QString& editName)
{
    Up->setAccessibleName(editName + QStringLiteral(" +"));
    Down->setAccessibleName(editName + QStringLiteral(" -"));
}

void showCentred(QWidget* dialog)
{
    dialog->show();
    // The size is settled before moving, so rect().center() is the centre of the final size.
    dialog->adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        dialog->move(screen->availableGeometry().center() - dialog->rect().center());
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace quarvel
