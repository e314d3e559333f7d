#pragma once

#include <QString>
#include <QStyle>

#include <cstdint>
#include <span>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;
class QWidget;

// The small controls every form makes, one maker per kind. Each gives the control its design name
// (objectName) and nothing a form decides for itself: captions, sizes and handlers stay with the form.
namespace platform {

// A label that names its field for the keyboard and a screen reader (its buddy).
QLabel* labelFor(const char* name, QWidget* field, QWidget* parent = nullptr);

// An edit that shows a value and takes no typing.
QLineEdit* readOnlyEdit(const char* name, QWidget* parent = nullptr);

// A combo box whose text can be typed as well as picked.
QComboBox* editableCombo(const char* name, QWidget* parent = nullptr);

// Appends the speeds to a speed list, each as its number, in their order.
void addSpeedItems(QComboBox* list, std::span<const uint32_t> speeds);

// A spin box that takes minimum to maximum.
QSpinBox* spinBox(const char* name, int minimum, int maximum, QWidget* parent = nullptr);

// A vertical track bar from 0 to maximum.
QSlider* trackBar(const char* name, int maximum, QWidget* parent = nullptr);

// A bar that shows how far a value is from 0 to maximum, at 0, with no text over it.
QProgressBar* progressGauge(const char* name, int maximum, QWidget* parent = nullptr);

// A push button that stays down once pressed until pressed again.
QPushButton* toggleButton(const char* name, QWidget* parent = nullptr);

// A push button showing one of the style's standard images.
QPushButton* iconButton(const char* name, QStyle::StandardPixmap icon, QWidget* parent = nullptr);

// A tool button with no caption of its own: its description is its tip and what a screen reader
// calls it. The second form shows one of the style's standard images.
QToolButton* toolButton(const char* name, const QString& description, QWidget* parent = nullptr);
QToolButton* toolButton(const char* name, QStyle::StandardPixmap icon, const QString& description,
                        QWidget* parent = nullptr);

// A menu's item, at the end of the menu; its caption comes later.
QAction* menuItem(QMenu* menu, const char* name);

// A menu's item that is one of the choices of group, checked or not.
QAction* radioItem(QMenu* menu, QActionGroup* group, const char* name, bool checked);

}  // namespace platform
