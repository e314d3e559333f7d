#pragma once

#include "tests/support/wait_until.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace testsupport {

template <typename T>
T* child(QWidget& form, const char* name)
{
    return form.findChild<T*>(QLatin1String(name));
}

// Runs the steps on the modal dialog of type T once its loop runs, then closes it when the steps
// left it open; the caller then starts what opens it.
template <typename T>
void whenModal(std::function<void(T&)> steps)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, steps] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        steps(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    timer->start();
}

// The Yes and No of a question box as the programs' dialogs make it, in the language Qt speaks now.
inline QStringList yesNoTexts()
{
    const QMessageBox box(QMessageBox::Question, {}, {}, QMessageBox::Yes | QMessageBox::No);
    return {box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text()};
}

// The title and the file-name label of an open dialog as the programs' dialogs make it (Qt's own,
// with no title given), in the language Qt speaks now.
inline QStringList openDialogTexts()
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const auto* label = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
    return {dialog.windowTitle(), label ? label->text() : QString()};
}

}  // namespace testsupport
