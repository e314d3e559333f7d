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

// Whether the control is the form's own: not one of a window opened from the form (a dialog that is
// its child), which may reuse the form's control names.
bool ownedByForm(const QObject* control, const QWidget* form);

// The form's own control of that name.
template <typename T>
T* formControl(QWidget* form, const QString& name)
{
    for (T* control : form->findChildren<T*>(name))
        if (ownedByForm(control, form))
            return control;
    return nullptr;
}

template <typename T>
T* findFormChild(const QString& form, const QString& child)
{
    QWidget* f = findForm(form);
    return f ? formControl<T>(f, child) : nullptr;
}

// The texts bound to the controls of this form.
void applyTexts(QWidget* form);

// Every form, the vehicle-type and probe-variant lists and the check button's glyph.
void Language_Ref();

// The glyph of the check button: its word in black on white.
QPixmap checkGlyph();

}  // namespace brindor
