#pragma once

#include <QString>

namespace brindor {

// What the request machine shows of the link itself, and its messages and questions; the main form
// implements it. Everything a page shows or holds goes through that page's own view.
class MachineView {
public:
    virtual ~MachineView() = default;

    // One line of the terminal window's trace.
    virtual void traceLine(const QString& line) = 0;
    // A reply passed its checks: the link indicator blinks.
    virtual void showReplyAccepted() = 0;
    // The sensor answers: animation stopped and hidden, pages shown, port group and picture hidden.
    virtual void showLinkAlive() = 0;
    // No reply: animation shown, information page selected, pages hidden, port group and picture
    // shown.
    virtual void showSearching() = 0;
    // A message box; returns once it is closed.
    virtual void showMessage(const QString& text) = 0;
    // Questions of the procedures: OK (true) or Cancel, Yes (true) or No.
    virtual bool askOkCancel(const QString& text) = 0;
    virtual bool askYesNo(const QString& text) = 0;
};

}  // namespace brindor
