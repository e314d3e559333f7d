/*
 * Provides a LoaderView for tests that appends every call from the worker and its actions to
 * per-kind lists under one mutex, and answers the file dialogs from a queue of prepared results.
 * Tests set the inputs and queue the answers before an action runs. They then read copies of the
 * lists through the getters while the worker thread may still be adding to them.
 */
#pragma once

#include "src/loader/core/loader_view.h"

#include <deque>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace loadertest {

// A LoaderView that records what the worker and the actions show and answers the file dialogs
// from a queue (an empty queue cancels). Safe to call from the worker's thread.
class RecordingView : public loader::LoaderView {
public:
    // The defaulted comparison and PrintTo let gtest compare and print whole status lists in
    // EXPECT_EQ.
    struct Status {
        std::string text;
        std::string percent;
        bool operator==(const Status&) const = default;
        friend void PrintTo(const Status& s, std::ostream* os) { *os << '"' << s.text << "\" " << s.percent; }
    };

    // Returned whole by readInputs; setModuleFileName writes into it, so a file chosen during an
    // action shows up in the next read.
    loader::LoaderInputs inputs;
    bool replaceAnswer = false;  // to the question before an existing file is replaced

    loader::LoaderInputs readInputs() override
    {
        std::lock_guard lock(mutex_);
        return inputs;
    }
    void showInfo(const loader::BootInfoTexts& texts) override
    {
        std::lock_guard lock(mutex_);
        info_.push_back(texts);
    }
    void showStatus(const std::string& text, const std::string& percent) override
    {
        std::lock_guard lock(mutex_);
        statuses_.push_back({text, percent});
    }
    void setModuleFileName(const std::string& path) override
    {
        std::lock_guard lock(mutex_);
        inputs.moduleFile = path;
    }
    std::optional<std::string> askModuleFile(const std::string& initialFolder) override
    {
        return answer(initialFolder);
    }
    std::optional<std::string> askBackupFile(const std::string& initialPath) override { return answer(initialPath); }
    bool confirmReplace(const std::string& path) override
    {
        std::lock_guard lock(mutex_);
        replaceQuestions_.push_back(path);
        return replaceAnswer;
    }
    void showError(const std::string& text) override
    {
        std::lock_guard lock(mutex_);
        errors_.push_back(text);
    }
    void setActionsEnabled(bool enabled) override
    {
        std::lock_guard lock(mutex_);
        enabledChanges_.push_back(enabled);
    }
    void postExit() override
    {
        std::lock_guard lock(mutex_);
        ++exitsPosted_;
    }

    void pushFileAnswer(std::optional<std::string> path)
    {
        std::lock_guard lock(mutex_);
        fileAnswers_.push_back(std::move(path));
    }

    std::vector<Status> statuses() const { return locked(statuses_); }
    std::vector<loader::BootInfoTexts> info() const { return locked(info_); }
    std::vector<std::string> errors() const { return locked(errors_); }
    std::vector<bool> enabledChanges() const { return locked(enabledChanges_); }
    std::vector<std::string> fileDialogsAt() const { return locked(fileDialogsAt_); }
    int exitsPosted() const { return locked(exitsPosted_); }
    std::vector<std::string> replaceQuestions() const { return locked(replaceQuestions_); }

private:
    // Logs where each file dialog opened, even when it is cancelled, and hands out answers in the
    // order they were pushed; with none queued it returns nullopt, the cancelled dialog.
    std::optional<std::string> answer(const std::string& initial)
    {
        std::lock_guard lock(mutex_);
        fileDialogsAt_.push_back(initial);
        if (fileAnswers_.empty())
            return std::nullopt;
        auto a = fileAnswers_.front();
        fileAnswers_.pop_front();
        return a;
    }
    // Copies the value while holding the lock, so a test gets a consistent snapshot rather than a
    // reference the worker thread keeps changing.
    template <typename T>
    T locked(const T& value) const
    {
        std::lock_guard lock(mutex_);
        return value;
    }

    // Mutable so the const getters can lock it.
    mutable std::mutex mutex_;
    std::vector<Status> statuses_;
    std::vector<loader::BootInfoTexts> info_;
    std::vector<std::string> errors_;
    std::vector<bool> enabledChanges_;
    std::vector<std::string> fileDialogsAt_;
    std::vector<std::string> replaceQuestions_;
    std::deque<std::optional<std::string>> fileAnswers_;
    int exitsPosted_ = 0;
};

}  // namespace loadertest
