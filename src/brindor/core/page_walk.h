#pragma once

#include "src/brindor/core/page.h"
#include "src/brindor/core/page_views.h"

namespace brindor {

class RequestMachine;

// The "Далее" and "Назад" buttons of the pages.
enum class WalkButton {
    BitBtn5,   // information: next
    BitBtn9,   // general parameters: back
    BitBtn6,   // general parameters: next
    BitBtn10,  // calibration: back
    BitBtn8,   // calibration: next
    BitBtn12,  // scale (firmware 5): back
    BitBtn7,   // scale (firmware 5): next
    BitBtn19,  // scale (firmware 8): back
    BitBtn20,  // scale (firmware 8): next
    BitBtn22,  // coordination: back
    BitBtn21,  // coordination: next
    BitBtn11,  // protocol data: back
};

// What follows on the protocol page when no protocol is open.
enum class ProtocolQuestion {
    None,
    // Yes opens the protocol selection; No selects the information page and hides the protocol page.
    Ask,
    // As Ask; Yes then selects the protocol page again.
    AskThenReselect,
    // As Ask; Yes first selects the protocol page again and starts its requests.
    AskReselectFirst,
};

// One walk from one table of button, firmware and model: the page a button goes to.
class PageWalk {
public:
    PageWalk(RequestMachine& machine, const MachineViews& views);

    void press(WalkButton button);
    // The question when no protocol is open.
    void askForProtocol(ProtocolQuestion kind);

private:
    RequestMachine& machine_;
    MachineViews views_;
};

}  // namespace brindor
