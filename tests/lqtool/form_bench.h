#pragma once

#include "src/lqtool/main_window.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Pumps events until the condition holds (the command thread's synchronised calls run meanwhile).
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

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

// The LQ20 tool's main window over its own folder, shown (which runs the start-up).
struct FormBench {
    explicit FormBench(const lqtool::LqProgram& program = lqtool::kLq20Program) : program(program) {}
    std::string ini() const { return dir.file(std::string(program.name) + ".ini"); }
    std::string lng() const { return dir.file(std::string(program.name) + ".lng"); }
    lqtool::Unit_Main::TForm1& show()
    {
        form = std::make_unique<lqtool::Unit_Main::TForm1>(program, QString::fromStdString(dir.path().string()));
        form->show();
        return *form;
    }

    lqtool::LqProgram program;
    testsupport::TempDir dir;
    testsupport::ScriptedDialogs dialogs;
    std::unique_ptr<lqtool::Unit_Main::TForm1> form;
};
