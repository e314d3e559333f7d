#pragma once

#include <QString>

#include <initializer_list>
#include <vector>

namespace quarvel {

// The settings one action sends in a row, each judged by its own acknowledgement: the action
// reports Caption138 only when every write was acknowledged, else Caption139 naming the settings
// that were not written. A failed write does not stop the ones after it.
class WriteTally {
public:
    // Notes the write just made of the setting named by these message-table entries; returns
    // `acknowledged`.
    bool note(bool acknowledged, std::initializer_list<int> setting);
    bool allWritten() const { return unwritten_.empty(); }
    // Caption138 or Caption139.
    int message() const;
    // The entries naming the settings not written, each once, in table order.
    const std::vector<int>& unwritten() const { return unwritten_; }

private:
    std::vector<int> unwritten_;
};

// The text of a message-table entry, followed after a blank line by the names of the settings not
// written (message-table entries, as the page's labels show them), one a line.
QString writeMessageText(int entry, const std::vector<int>& unwritten = {});

}  // namespace quarvel
