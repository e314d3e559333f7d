/*
 * Maps the Page values onto PageControl's tabs and moves between them. Positions exchanged with
 * the request machine count visible tabs only, so pagePosition and selectPosition are inverses
 * over the tabs shown at the time. Every tab change here holds PageControl's signals, so no
 * page-change handler runs for a switch the machine asked for itself.
 */
#include "src/brindor/main_form.h"

#include "src/brindor/language_ref.h"

#include "src/brindor/pages/calibration_page.h"
#include "src/brindor/pages/coordination_page.h"
#include "src/brindor/pages/fsm_scale_page.h"
#include "src/brindor/pages/general_page.h"
#include "src/brindor/pages/information_page.h"
#include "src/brindor/pages/protocol_data_page.h"
#include "src/brindor/pages/scale_page.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

// The main form's page control: which pages show, in what order, and which is current, as the
// request machine's page walk and control states ask.
namespace brindor {

void TForm1::showPageControl(bool on)
{
    // What leaves goes first: laid out together for a moment, the port group, the picture and the
    // pages would make the form grow to hold them all, and it would keep that height.
    if (on) {
        GroupBox5->hide();
        Image->hide();
        PageControl->show();
    } else {
        PageControl->hide();
        GroupBox5->show();
        Image->show();
    }
}

int TForm1::pagePosition() const
{
    // Hidden tabs before the current one are skipped: with tab 1 hidden and index 3 current, the
    // position is 2. With no tabs, currentIndex is -1 and the position is 0.
    int position = 0;
    for (int i = 0; i < PageControl->currentIndex(); ++i)
        if (PageControl->isTabVisible(i))
            ++position;
    return position;
}

QWidget* TForm1::pageWidget(Page page) const
{
    switch (page) {
    case Page::TabSheet3:
        return TabSheet3;
    case Page::TabSheet1:
        return TabSheet1;
    case Page::TabSheet2:
        return TabSheet2;
    case Page::TabSheet5:
        return TabSheet5;
    case Page::TabSheet6:
        return TabSheet6;
    case Page::TabSheet7:
        return TabSheet7;
    case Page::TabSheet4:
        return TabSheet4;
    }
    return TabSheet3;
}

Page TForm1::shownPage() const
{
    for (const Page page : {Page::TabSheet3, Page::TabSheet1, Page::TabSheet2, Page::TabSheet5, Page::TabSheet6,
                            Page::TabSheet7, Page::TabSheet4})
        if (pageWidget(page) == PageControl->currentWidget())
            return page;
    // If the current widget is none of the seven pages, TabSheet3 is returned.
    return Page::TabSheet3;
}

void TForm1::selectPage(Page page)
{
    const QSignalBlocker quiet(PageControl);
    const int index = PageControl->indexOf(pageWidget(page));
    // The page is made visible before it becomes current, so a hidden page can still be selected.
    PageControl->setTabVisible(index, true);
    PageControl->setCurrentIndex(index);
}

void TForm1::setPageVisible(Page page, bool visible)
{
    const QSignalBlocker quiet(PageControl);
    PageControl->setTabVisible(PageControl->indexOf(pageWidget(page)), visible);
}

void TForm1::applyPageOrder(const std::vector<Page>& order)
{
    // Moving tabs may move the current one: no page-change handler runs for it.
    const QSignalBlocker quiet(PageControl);
    // Each listed page is moved into its slot in turn: for order {TabSheet1, TabSheet3} with
    // TabSheet3 at 0 and TabSheet1 at 1, the first step moves TabSheet1 to 0, pushing TabSheet3 to
    // 1, and the second moves nothing. Unlisted pages keep their relative order after the listed
    // ones.
    for (int position = 0; position < static_cast<int>(order.size()); ++position) {
        const int from = PageControl->indexOf(pageWidget(order[static_cast<size_t>(position)]));
        if (from != position)
            PageControl->tabBar()->moveTab(from, position);
    }
}

void TForm1::applyControlStates(const ControlStates& states)
{
    for (const ControlState& state : states) {
        const QString name = QLatin1String(state.name);
        // A name is tried as a tab page, then as a form action, then as any form widget; the
        // indexOf check keeps a widget merely nested inside a page from being treated as a tab.
        // Only the optional fields that are set change anything.
        if (auto* page = PageControl->findChild<QWidget*>(name); page && PageControl->indexOf(page) >= 0) {
            // Hiding or disabling the current tab can move the current index, which would
            // otherwise signal a page change.
            const QSignalBlocker quiet(PageControl);
            if (state.visible)
                PageControl->setTabVisible(PageControl->indexOf(page), *state.visible);
            if (state.enabled)
                PageControl->setTabEnabled(PageControl->indexOf(page), *state.enabled);
            continue;
        }
        if (auto* action = formControl<QAction>(this, name)) {
            if (state.enabled)
                action->setEnabled(*state.enabled);
            if (state.visible)
                action->setVisible(*state.visible);
            continue;
        }
        QWidget* control = formControl<QWidget>(this, name);
        if (!control)
            continue;
        if (state.enabled)
            control->setEnabled(*state.enabled);
        if (state.visible)
            control->setVisible(*state.visible);
        if (auto* box = qobject_cast<QAbstractButton*>(control); box && state.checked) {
            // The check is set quietly, so the button's own toggle handler does not run.
            const QSignalBlocker quiet(box);
            box->setChecked(*state.checked);
        }
    }
}

void TForm1::showFirstPage() { selectPosition(0); }

void TForm1::selectPosition(int position)
{
    int seen = 0;
    for (int i = 0; i < PageControl->count(); ++i) {
        if (!PageControl->isTabVisible(i))
            continue;
        // A position past the last visible tab selects nothing and leaves the current page as it
        // is.
        if (seen++ == position) {
            const QSignalBlocker quiet(PageControl);
            PageControl->setCurrentIndex(i);
            return;
        }
    }
}

}  // namespace brindor
