#pragma once

#include "platform/gui/dialogs.h"

#include <deque>
#include <functional>
#include <mutex>
#include <vector>

namespace testsupport {

// Answers the programs' dialogs for a test: queued answers in order, then the default (Ok,
// accepted with an empty text); records every request. Restores the real dialogs when destroyed.
class ScriptedDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs();

    void push(platform::DialogAnswer answer);
    void pushButton(QMessageBox::StandardButton button);
    void pushText(const QString& text);  // a file name or a typed text
    void pushCancel();
    // Runs on every request before it is answered, while whoever asked waits for the answer.
    void onRequest(std::function<void(const platform::DialogRequest&)> observer);

    std::vector<platform::DialogRequest> requests() const;
    // The texts of the messages shown, in order.
    QStringList messages() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::deque<platform::DialogAnswer> answers_;
    std::vector<platform::DialogRequest> requests_;
    std::function<void(const platform::DialogRequest&)> observer_;
};

}  // namespace testsupport
