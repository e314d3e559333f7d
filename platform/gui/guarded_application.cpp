/*
 * Wraps every event delivery in runGuarded, so an exception from a handler becomes an error box
 * and notify returns false for that event.
 */
#include "platform/gui/guarded_application.h"

#include "platform/gui/dialogs.h"

#include <exception>

namespace platform {

namespace {

void showError(const QString& what)
{
    showMessage(nullptr, QMessageBox::Critical, QApplication::applicationName(), what);
}

}  // namespace

bool runGuarded(const std::function<bool()>& work)
{
    try {
        return work();
    } catch (const std::exception& e) {
        showError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // An exception that is not a std::exception has no text, so the box shows an empty
        // message.
        showError(QString());
    }
    return false;
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    return runGuarded([&] { return QApplication::notify(receiver, event); });
}

}  // namespace platform
