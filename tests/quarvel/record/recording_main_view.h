#pragma once

#include "src/quarvel/record/main_view.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace testsupport {

// The fitter and the desktop as Quarvel's core sees them, for a test: file names and Yes/No
// answers queued in order, else a cancelled dialog and No; every message, question and dialog is
// recorded, and written documents go to `opener`.
class RecordingMainView : public quarvel::MainView {
public:
    enum class Kind { Message, Question, OpenFile, SaveFile };
    struct Request {
        Kind kind;
        QString text;  // the message or question; the filter of a file dialog
    };

    void pushText(const QString& name) { names_.push_back(name); }
    void pushCancel() { names_.push_back(QString()); }
    void pushAnswer(bool yes) { answers_.push_back(yes); }

    const std::vector<Request>& requests() const { return requests_; }
    // The texts of the messages and questions shown, in order.
    QStringList messages() const
    {
        QStringList texts;
        for (const Request& r : requests_)
            if (r.kind == Kind::Message || r.kind == Kind::Question)
                texts << r.text;
        return texts;
    }
    void clear() { requests_.clear(); }

    // The desktop: takes each document and says later, through its outcome, whether it opened it.
    std::function<void(const QString& path, platform::OpenOutcome opened)> opener = [](const QString&,
                                                                                     platform::OpenOutcome opened) {
        opened(true);
    };

    void showMessageText(const QString& text) override { requests_.push_back({Kind::Message, text}); }
    bool confirmYesNo(const QString& text) override
    {
        requests_.push_back({Kind::Question, text});
        return next(answers_, false);
    }
    QString askProtocolToOpen() override { return askFile(Kind::OpenFile, QStringLiteral("*.qvrn")); }
    QString askProtocolToSave() override { return askFile(Kind::SaveFile, QStringLiteral("*.qvrn")); }
    QString askTextToSave() override { return askFile(Kind::SaveFile, QStringLiteral("*.txt")); }
    void openDocument(const QString& path, platform::OpenOutcome opened) override { opener(path, std::move(opened)); }

private:
    template <typename T>
    static T next(std::deque<T>& queue, T fallback)
    {
        if (queue.empty())
            return fallback;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
    QString askFile(Kind kind, const QString& filter)
    {
        requests_.push_back({kind, filter});
        return next(names_, QString());
    }

    std::deque<QString> names_;
    std::deque<bool> answers_;
    std::vector<Request> requests_;
};

}  // namespace testsupport
