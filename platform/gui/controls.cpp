/*
 * Each maker builds its control through named, so the objectName is set as the control is made. It
 * then applies only the properties that define the kind and returns the control for the form to
 * lay out. Any parent is passed to the constructor and may be null.
 */
#include "platform/gui/controls.h"

#include "platform/gui/named.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

namespace platform {

QLabel* labelFor(const char* name, QWidget* field, QWidget* parent)
{
    auto* label = named<QLabel>(name, parent);
    // The buddy lets the label's mnemonic move focus to field, so field must exist before the
    // label is made.
    label->setBuddy(field);
    return label;
}

QLineEdit* readOnlyEdit(const char* name, QWidget* parent)
{
    auto* edit = named<QLineEdit>(name, parent);
    edit->setReadOnly(true);
    return edit;
}

QComboBox* editableCombo(const char* name, QWidget* parent)
{
    auto* box = named<QComboBox>(name, parent);
    box->setEditable(true);
    return box;
}

void addSpeedItems(QComboBox* list, std::span<const uint32_t> speeds)
{
    // Items hold only the decimal text, with no item data, so a caller gets the speed back by
    // parsing the text.
    for (const uint32_t speed : speeds)
        list->addItem(QString::number(speed));
}

QSpinBox* spinBox(const char* name, int minimum, int maximum, QWidget* parent)
{
    auto* box = named<QSpinBox>(name, parent);
    box->setRange(minimum, maximum);
    return box;
}

QSlider* trackBar(const char* name, int maximum, QWidget* parent)
{
    // Qt::Vertical reaches QSlider's constructor ahead of parent through named's forwarded
    // arguments.
    auto* bar = named<QSlider>(name, Qt::Vertical, parent);
    bar->setRange(0, maximum);
    return bar;
}

QProgressBar* progressGauge(const char* name, int maximum, QWidget* parent)
{
    auto* bar = named<QProgressBar>(name, parent);
    bar->setRange(0, maximum);
    // Set explicitly, since a new QProgressBar holds no value (-1) until one is given.
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

QPushButton* toggleButton(const char* name, QWidget* parent)
{
    auto* button = named<QPushButton>(name, parent);
    button->setCheckable(true);
    return button;
}

QPushButton* iconButton(const char* name, QStyle::StandardPixmap icon, QWidget* parent)
{
    auto* button = named<QPushButton>(name, parent);
    // The icon comes from the button's own style, so it matches the style the button paints with.
    button->setIcon(button->style()->standardIcon(icon));
    return button;
}

QToolButton* toolButton(const char* name, const QString& description, QWidget* parent)
{
    auto* button = named<QToolButton>(name, parent);
    button->setToolTip(description);
    button->setAccessibleName(description);
    return button;
}

QToolButton* toolButton(const char* name, QStyle::StandardPixmap icon, const QString& description, QWidget* parent)
{
    // Builds on the first overload, so the tip and accessible name are set the same way, then adds
    // the icon.
    auto* button = toolButton(name, description, parent);
    button->setIcon(button->style()->standardIcon(icon));
    return button;
}

// Added with an empty text; setControlCaption later gives the caption by the item's name.
QAction* menuItem(QMenu* menu, const char* name) { return named(menu->addAction(QString()), name); }

QAction* radioItem(QMenu* menu, QActionGroup* group, const char* name, bool checked)
{
    QAction* item = menuItem(menu, name);
    item->setCheckable(true);
    item->setChecked(checked);
    // The group makes the item exclusive with its other items while the group is exclusive, which
    // is QActionGroup's default.
    group->addAction(item);
    return item;
}

}  // namespace platform
