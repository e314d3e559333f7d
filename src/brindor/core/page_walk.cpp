/*
 * Maps each page button, together with the sensor's firmware major (ParamKT.Version_H) and model
 * code (ParamKT.IntModel), to the page it selects, through one ordered table, kWalk. press scans
 * that table from top to bottom and acts only on the first row whose button matches and whose
 * predicate accepts the major and model. For that row it may set sbModeFSM, then selects the page
 * and starts the page's requests through the request machine. When the row carries a question and
 * no protocol is open, it hands over to askForProtocol.
 */
#include "src/brindor/core/page_walk.h"

#include "src/brindor/core/request_machine.h"

#include <optional>

namespace brindor {

namespace {

// Only model codes 1 and 2 pass, and only the rows that route to TabSheet2 test for them.
bool probeModel(int model) { return model == 1 || model == 2; }

// One row: a button, when it applies (firmware major, model code), the page it selects (made
// visible), whether the page's requests start (NextTab), the question when no protocol is open,
// and the full-scale switch sbModeFSM it enables or disables.
struct WalkRow {
    WalkButton button;
    bool (*applies)(int major, int model);
    Page target;
    bool startRequests;
    ProtocolQuestion question;
    std::optional<bool> fullScaleEnabled;
};

bool always(int, int) { return true; }

// Row order decides the result. For BitBtn6 with major 5 and model 1, the TabSheet2 row wins over
// the TabSheet5 row below it. With major 8, only the last BitBtn6 row applies, giving TabSheet6. A
// major of 6 or 7 matches no BitBtn6 row, so that press changes nothing.
const WalkRow kWalk[] = {
    {WalkButton::BitBtn5, always, Page::TabSheet1, true, ProtocolQuestion::None, std::nullopt},
    {WalkButton::BitBtn9, always, Page::TabSheet3, true, ProtocolQuestion::None, std::nullopt},
    {WalkButton::BitBtn6, [](int major, int model) { return major < 5 && probeModel(model); }, Page::TabSheet2, true,
     ProtocolQuestion::None, false},
    {WalkButton::BitBtn6, [](int major, int model) { return major == 5 && probeModel(model); }, Page::TabSheet2, true,
     ProtocolQuestion::None, true},
    {WalkButton::BitBtn6, [](int major, int) { return major == 5; }, Page::TabSheet5, true, ProtocolQuestion::None,
     true},
    {WalkButton::BitBtn6, [](int major, int) { return major < 5; }, Page::TabSheet4, true, ProtocolQuestion::Ask,
     false},
    {WalkButton::BitBtn6, [](int major, int) { return major == 8; }, Page::TabSheet6, true, ProtocolQuestion::None,
     std::nullopt},
    {WalkButton::BitBtn10, always, Page::TabSheet1, true, ProtocolQuestion::None, std::nullopt},
    {WalkButton::BitBtn8, [](int major, int) { return major > 4; }, Page::TabSheet5, true, ProtocolQuestion::None,
     std::nullopt},
    {WalkButton::BitBtn8, always, Page::TabSheet4, true, ProtocolQuestion::Ask, std::nullopt},
    {WalkButton::BitBtn12, [](int, int model) { return probeModel(model); }, Page::TabSheet2, true,
     ProtocolQuestion::None, std::nullopt},
    {WalkButton::BitBtn12, always, Page::TabSheet1, true, ProtocolQuestion::None, std::nullopt},
    {WalkButton::BitBtn7, always, Page::TabSheet4, true, ProtocolQuestion::AskThenReselect, std::nullopt},
    {WalkButton::BitBtn19, always, Page::TabSheet1, true, ProtocolQuestion::None, std::nullopt},
    // The coordination page is hidden until this button shows it.
    {WalkButton::BitBtn20, always, Page::TabSheet7, true, ProtocolQuestion::None, std::nullopt},
    {WalkButton::BitBtn22, always, Page::TabSheet6, true, ProtocolQuestion::None, std::nullopt},
    {WalkButton::BitBtn21, always, Page::TabSheet4, false, ProtocolQuestion::AskReselectFirst, std::nullopt},
    {WalkButton::BitBtn11, [](int major, int) { return major == 5; }, Page::TabSheet5, true, ProtocolQuestion::None,
     std::nullopt},
    {WalkButton::BitBtn11, [](int major, int model) { return major < 5 && probeModel(model); }, Page::TabSheet2, true,
     ProtocolQuestion::None, std::nullopt},
    {WalkButton::BitBtn11, [](int major, int) { return major < 5; }, Page::TabSheet1, true, ProtocolQuestion::None,
     std::nullopt},
    {WalkButton::BitBtn11, [](int major, int) { return major == 8; }, Page::TabSheet7, true, ProtocolQuestion::None,
     std::nullopt},
};

}  // namespace

PageWalk::PageWalk(RequestMachine& machine, const MachineViews& views) : machine_(machine), views_(views) {}

void PageWalk::press(WalkButton button)
{
    const int major = machine_.ParamKT.Version_H;
    const int model = machine_.ParamKT.IntModel;
    for (const WalkRow& row : kWalk) {
        if (row.button != button || !row.applies(major, model))
            continue;
        // The full-scale switch is set before the page is selected, so sbModeFSM already has its
        // state when the page is shown.
        if (row.fullScaleEnabled)
            views_.pages.applyControlStates({enable("sbModeFSM", *row.fullScaleEnabled)});
        views_.pages.selectPage(row.target);
        if (row.startRequests)
            machine_.NextTab();
        // The question is skipped once a protocol is open, so BitBtn21, whose row starts no
        // requests, then only selects TabSheet4.
        if (row.question != ProtocolQuestion::None && !views_.pages.protocolOpen())
            askForProtocol(row.question);
        return;
    }
}

void PageWalk::askForProtocol(ProtocolQuestion kind)
{
    // A refused question returns to TabSheet3 and hides TabSheet4.
    if (!views_.pages.askProtocolQuestion()) {
        views_.pages.selectPage(Page::TabSheet3);
        views_.pages.setPageVisible(Page::TabSheet4, false);
        return;
    }
    // For AskReselectFirst, the protocol page is selected and its requests started only after Yes,
    // before the selection opens. AskThenReselect instead selects that page again after the
    // selection.
    if (kind == ProtocolQuestion::AskReselectFirst) {
        views_.pages.selectPage(Page::TabSheet4);
        machine_.NextTab();
    }
    views_.pages.openProtocolSelection();
    if (kind == ProtocolQuestion::AskThenReselect)
        views_.pages.selectPage(Page::TabSheet4);
}

}  // namespace brindor
