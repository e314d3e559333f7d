/*
 * Sets a control's caption by testing its kind in turn: menu, action, group box, button, label.
 * Any other widget is treated as a tab page, and its tab's text is changed.
 */
#include "platform/gui/control_caption.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

namespace platform {

namespace {

void setTabCaption(QWidget* page, const QString& text)
{
    // Walks up the page's ancestors, because the tab widget need not be the page's direct parent.
    for (QWidget* w = page->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            const int index = tabs->indexOf(page);
            if (index >= 0)
                tabs->setTabText(index, text);
            // Stops at the first tab widget found, even when the page is not one of its tabs, so
            // an outer tab widget is never tried.
            return;
        }
    }
}

}  // namespace

void setControlCaption(QObject* control, const QString& text)
{
    // Every kind tested before the last is also a QWidget except QAction, so the generic widget
    // case must stay last.
    if (auto* menu = qobject_cast<QMenu*>(control))
        menu->setTitle(text);
    else if (auto* action = qobject_cast<QAction*>(control))
        action->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* page = qobject_cast<QWidget*>(control))
        setTabCaption(page, text);
}

}  // namespace platform
