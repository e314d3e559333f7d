#pragma once

#include <QApplication>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

// Puts the texts of the current language on every form that exists.
namespace brindor {

// A form by its class name (its objectName), or nothing while it does not exist.
QWidget* findForm(const QString& name);

template <typename T>
T* findFormChild(const QString& form, const QString& child)
{
    QWidget* f = findForm(form);
    return f ? f->findChild<T*>(child) : nullptr;
}

// The texts bound to the controls of this form.
void applyTexts(QWidget* form);

// Every form, the vehicle-type and probe-variant lists and the check button's glyph.
void Language_Ref();

// The glyph of the check button: its word in black on white.
QPixmap checkGlyph();

}  // namespace brindor
