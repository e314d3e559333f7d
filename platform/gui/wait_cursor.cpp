/*
 * Pairs one setOverrideCursor with one restoreOverrideCursor through shown_, so repeated show or
 * restore calls never stack.
 */
#include "platform/gui/wait_cursor.h"

#include <QApplication>

namespace platform {

void WaitCursor::show()
{
    if (!shown_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    shown_ = true;
}

void WaitCursor::restore()
{
    if (shown_)
        QApplication::restoreOverrideCursor();
    shown_ = false;
}

}  // namespace platform
