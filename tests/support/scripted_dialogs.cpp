/*
 * Installs a process-wide dialog handler. For each request it first calls the observer outside the
 * lock, then records the request, then answers with the oldest queued answer or a
 * default-constructed one. One mutex guards the queue, the record and the observer, so a test may
 * queue answers while another thread asks. The destructor removes the handler.
 */
#include "tests/support/scripted_dialogs.h"

namespace testsupport {

ScriptedDialogs::ScriptedDialogs()
{
    platform::setDialogHandler([this](const platform::DialogRequest& request) {
        // The observer is copied under the lock and called without it, so it may itself call push
        // or onRequest without deadlocking on the mutex.
        std::function<void(const platform::DialogRequest&)> observer;
        {
            std::lock_guard lock(mutex_);
            observer = observer_;
        }
        if (observer)
            observer(request);
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        if (answers_.empty())
            return platform::DialogAnswer {};
        platform::DialogAnswer a = answers_.front();
        answers_.pop_front();
        return a;
    });
}

ScriptedDialogs::~ScriptedDialogs() { platform::setDialogHandler({}); }

void ScriptedDialogs::push(platform::DialogAnswer answer)
{
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(answer));
}

void ScriptedDialogs::pushButton(QMessageBox::StandardButton button) { push({button, true, {}}); }

void ScriptedDialogs::pushText(const QString& text) { push({QMessageBox::Ok, true, text}); }

void ScriptedDialogs::onRequest(std::function<void(const platform::DialogRequest&)> observer)
{
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

void ScriptedDialogs::pushCancel() { push({QMessageBox::Cancel, false, {}}); }

std::vector<platform::DialogRequest> ScriptedDialogs::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

QStringList ScriptedDialogs::messages() const
{
    std::lock_guard lock(mutex_);
    QStringList texts;
    for (const auto& r : requests_)
        if (r.kind == platform::DialogRequest::Kind::Message)
            texts << r.text;
    return texts;
}

// The observer set by onRequest stays in place; only the queued answers and the recorded requests
// are emptied.
void ScriptedDialogs::clear()
{
    std::lock_guard lock(mutex_);
    answers_.clear();
    requests_.clear();
}

}  // namespace testsupport
