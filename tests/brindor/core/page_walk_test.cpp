/*
 * Drives the machine's page navigation on a BareMachine with a faked view. Each table row sets the
 * firmware major version and model, the visible pages and the current one, and any queued answers
 * to the protocol question. It then presses one walk button, or calls NextTab or
 * PageControlChange, and compares the page shown, the visible pages, the question and selection
 * counts, control states, request codes and timer states. Every row builds its own machine, so no
 * state carries over between rows.
 */
#include "tests/brindor/core/machine_fixture.h"

#include "src/brindor/link/comander.h"

#include <gtest/gtest.h>

namespace {

using namespace brindortest;
using brindor::Comander;
using brindor::Page;
using brindor::WalkButton;

TEST(PageWalk, EachButtonGoesWhereFirmwareAndModelSay)
{
    using enum Page;
    struct Case {
        const char* name;
        WalkButton button;
        int major, model;
        Page from;
        bool protocol;
        std::deque<bool> answers;  // to the protocol question
        Page shown;
        bool protocolPageVisible;
        // In these rows, selections is 1 only where the answer queued is Yes.
        int questions, selections;
        // With nullopt, sbModeFSM is left unchecked. Otherwise its enabled state is compared; in
        // the rows given it is true on major 5 and false on major 4.
        std::optional<bool> fullScaleButton;
    };
    // Next from TabSheet1 branches on the firmware. Major 5 goes to TabSheet2, or to TabSheet5 for
    // model 17. Major 4 with model 17 asks the protocol question unless the protocol is already
    // on; Yes leads to TabSheet4 and No to TabSheet3. Major 8 goes to TabSheet6, and major 6 stays
    // on TabSheet1.
    const Case cases[] = {
        {"info next", WalkButton::BitBtn5, 5, 1, TabSheet3, false, {}, TabSheet1, false, 0, 0, std::nullopt},
        {"general back", WalkButton::BitBtn9, 5, 1, TabSheet1, false, {}, TabSheet3, false, 0, 0, std::nullopt},
        {"general next, KT 0800 on 5", WalkButton::BitBtn6, 5, 1, TabSheet1, false, {}, TabSheet2, false, 0, 0, true},
        {"general next, KT 0800 on 4", WalkButton::BitBtn6, 4, 2, TabSheet1, false, {}, TabSheet2, false, 0, 0, false},
        {"general next, XXL on 5", WalkButton::BitBtn6, 5, 17, TabSheet1, false, {}, TabSheet5, false, 0, 0, true},
        {"general next, XXL on 4, No", WalkButton::BitBtn6, 4, 17, TabSheet1, false, {false}, TabSheet3, false, 1, 0,
         false},
        {"general next, XXL on 4, Yes", WalkButton::BitBtn6, 4, 17, TabSheet1, false, {true}, TabSheet4, true, 1, 1,
         false},
        {"general next, XXL on 4, protocol open", WalkButton::BitBtn6, 4, 17, TabSheet1, true, {}, TabSheet4, true, 0,
         0, false},
        {"general next on 8", WalkButton::BitBtn6, 8, 176, TabSheet1, false, {}, TabSheet6, false, 0, 0, std::nullopt},
        {"general next on 6: nowhere", WalkButton::BitBtn6, 6, 176, TabSheet1, false, {}, TabSheet1, false, 0, 0,
         std::nullopt},
        {"calibration back", WalkButton::BitBtn10, 5, 1, TabSheet2, false, {}, TabSheet1, false, 0, 0, std::nullopt},
        {"calibration next on 5", WalkButton::BitBtn8, 5, 1, TabSheet2, false, {}, TabSheet5, false, 0, 0,
         std::nullopt},
        {"calibration next on 4, No", WalkButton::BitBtn8, 4, 1, TabSheet2, false, {false}, TabSheet3, false, 1, 0,
         std::nullopt},
        {"scale back, KT 0800", WalkButton::BitBtn12, 5, 1, TabSheet5, false, {}, TabSheet2, false, 0, 0, std::nullopt},
        {"scale back, XXL", WalkButton::BitBtn12, 5, 17, TabSheet5, false, {}, TabSheet1, false, 0, 0, std::nullopt},
        {"scale next, Yes", WalkButton::BitBtn7, 5, 17, TabSheet5, false, {true}, TabSheet4, true, 1, 1, std::nullopt},
        {"FSM scale back", WalkButton::BitBtn19, 8, 176, TabSheet6, false, {}, TabSheet1, false, 0, 0, std::nullopt},
        {"FSM scale next shows the hidden coordination page", WalkButton::BitBtn20, 8, 176, TabSheet6, false, {},
         TabSheet7, false, 0, 0, std::nullopt},
        {"coordination back", WalkButton::BitBtn22, 8, 176, TabSheet7, false, {}, TabSheet6, false, 0, 0,
         std::nullopt},
        {"coordination next, Yes", WalkButton::BitBtn21, 8, 176, TabSheet7, false, {true}, TabSheet4, true, 1, 1,
         std::nullopt},
        {"coordination next, No", WalkButton::BitBtn21, 8, 176, TabSheet7, false, {false}, TabSheet3, false, 1, 0,
         std::nullopt},
        {"protocol back on 5", WalkButton::BitBtn11, 5, 17, TabSheet4, true, {}, TabSheet5, true, 0, 0, std::nullopt},
        {"protocol back on 4, KT 0800", WalkButton::BitBtn11, 4, 2, TabSheet4, true, {}, TabSheet2, true, 0, 0,
         std::nullopt},
        {"protocol back on 4, XXL", WalkButton::BitBtn11, 4, 17, TabSheet4, true, {}, TabSheet1, true, 0, 0,
         std::nullopt},
        {"protocol back on 8", WalkButton::BitBtn11, 8, 176, TabSheet4, true, {}, TabSheet7, true, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BareMachine b;
        b.firmware(c.major, 0, c.model);
        // Only TabSheet3, TabSheet1 and the starting page are visible. A row whose target lies
        // outside that set, such as TabSheet7, therefore also checks that the press makes that
        // page visible.
        b.view.onPages({TabSheet3, TabSheet1, c.from}, c.from);
        b.view.protocol = c.protocol;
        // Rows that expect a question queue exactly one answer.
        b.view.protocolAnswers = c.answers;
        b.machine.walk.press(c.button);
        EXPECT_EQ(b.view.page, c.shown);
        EXPECT_TRUE(b.view.visible.count(c.shown));
        EXPECT_EQ(b.view.visible.count(TabSheet4) == 1, c.protocolPageVisible);
        EXPECT_EQ(b.view.protocolQuestions, c.questions);
        EXPECT_EQ(b.view.protocolSelections, c.selections);
        if (c.fullScaleButton) {
            EXPECT_EQ(b.view.controls.at("sbModeFSM").enabled, c.fullScaleButton);
        }
    }
}

TEST(PageRequests, NextTabStopsThePollOnTheGeneralPageAndReadsTheSensorElsewhere)
{
    using enum Page;
    BareMachine b;
    // This is the address that request frames carry, checked below through lastAddressOf.
    b.view.current = 7;
    b.view.onPages({TabSheet3, TabSheet1, TabSheet2, TabSheet5, TabSheet4}, TabSheet1);
    b.machine.TimerStart.start();
    b.machine.TimerReadData.start();
    b.machine.TimerReset.start();
    b.machine.NextTab();
    EXPECT_FALSE(b.machine.TimerStart.enabled() || b.machine.TimerReadData.enabled() || b.machine.TimerReset.enabled());
    EXPECT_TRUE(b.view.requestCodes().empty());

    b.view.page = TabSheet2;
    b.view.variant = 3;  // a fixed length: the probe set-up controls are off
    b.machine.NextTab();
    EXPECT_TRUE(b.machine.TimerReadData.enabled());
    EXPECT_EQ(b.machine.TimerReadData.interval(), 2000);
    EXPECT_TRUE(b.machine.TimerStartReadDate.enabled());
    EXPECT_EQ(b.view.requestCodes(), std::vector<uint8_t> {Comander.READ_PARAM});
    EXPECT_EQ(b.view.lastAddressOf(Comander.READ_PARAM), 7);
    EXPECT_EQ(b.view.controls.at("BitBtn1").enabled, std::optional<bool>(false));
    EXPECT_EQ(b.view.controls.at("bbCalibration").enabled, std::optional<bool>(false));

    // While the sensor is silent the information page comes first.
    b.view.variant = 6;
    // With TimerReset running again, NextTab shows TabSheet3 instead. It adds one request to the
    // READ_PARAM already sent, so the count becomes 2.
    b.machine.TimerReset.start();
    b.machine.NextTab();
    EXPECT_EQ(b.view.page, TabSheet3);
    EXPECT_EQ(b.view.requestCodes().size(), 2u);
    EXPECT_EQ(b.view.controls.at("UpDownCAPOFF").enabled, std::optional<bool>(true));
    b.machine.portClosed();
}

TEST(PageRequests, PageControlChangeAsksForTheProtocolAndStopsTheInclinometer)
{
    using enum Page;
    struct Case {
        const char* name;
        int major, model;
        std::initializer_list<Page> pages;
        Page shown;
        int questions;
        Page after;
        bool readParam;
    };
    // Only a shown TabSheet4 raises a protocol question, and the page then falls back to
    // TabSheet3. Any page other than TabSheet1 gets a READ_PARAM and keeps TimerStart running.
    // TimerReadInclinometerData is stopped only on major 8.
    const Case cases[] = {
        {"general page", 5, 1, {TabSheet3, TabSheet1, TabSheet2, TabSheet5, TabSheet4}, TabSheet1, 0, TabSheet1, false},
        {"protocol page of a KT 0800 on 5", 5, 1, {TabSheet3, TabSheet1, TabSheet2, TabSheet5, TabSheet4}, TabSheet4, 1,
         TabSheet3, true},
        {"protocol page of an XXL on 5", 5, 17, {TabSheet3, TabSheet1, TabSheet5, TabSheet4}, TabSheet4, 1, TabSheet3,
         true},
        {"scale page on 5", 5, 1, {TabSheet3, TabSheet1, TabSheet2, TabSheet5, TabSheet4}, TabSheet5, 0, TabSheet5,
         true},
        {"coordination page on 8", 8, 176, {TabSheet3, TabSheet1, TabSheet6, TabSheet7, TabSheet4}, TabSheet7, 0,
         TabSheet7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BareMachine b;
        b.firmware(c.major, 3, c.model);
        // This is the full tab order; each row's visible pages are a subset of it.
        b.view.order = {TabSheet3, TabSheet1, TabSheet2, TabSheet5, TabSheet6, TabSheet7, TabSheet4};
        b.view.onPages(c.pages, c.shown);
        b.machine.TimerStart.start();
        b.machine.TimerReadInclinometerData.start();
        b.machine.PageControlChange();
        EXPECT_EQ(b.view.protocolQuestions, c.questions);
        EXPECT_EQ(b.view.page, c.after);
        EXPECT_EQ(b.view.requestCodes() == std::vector<uint8_t> {Comander.READ_PARAM}, c.readParam);
        EXPECT_EQ(b.machine.TimerStart.enabled(), c.shown != TabSheet1);
        EXPECT_EQ(b.machine.TimerReadInclinometerData.enabled(), c.major != 8);
        EXPECT_TRUE(b.machine.TimerReadData.enabled());
        EXPECT_TRUE(b.machine.TimerStartReadDate.enabled());
        b.machine.portClosed();
    }
}

}  // namespace
