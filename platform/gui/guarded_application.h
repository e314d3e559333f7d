#pragma once

#include <QApplication>

#include <functional>

namespace platform {

// Runs work. An exception that escapes it is shown in an error box titled with the application's
// name, and the result is false; nothing is rethrown.
bool runGuarded(const std::function<bool()>& work);

// The programs' application: an exception that escapes an event handler (a menu command, a button,
// a timer) is shown in an error box and the message loop goes on.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform
