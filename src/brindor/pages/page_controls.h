#pragma once

#include "platform/gui/named.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSpinBox>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionFrame>

// Small makers and setters the pages share.
namespace brindor {

// An edit that shows a value and takes no typing.
inline QLineEdit* readout(const char* name)
{
    auto* edit = platform::named<QLineEdit>(name);
    edit->setReadOnly(true);
    return edit;
}

// A spin edit that takes 0 to `maximum`.
inline QSpinBox* spinEdit(const char* name, int maximum)
{
    auto* box = platform::named<QSpinBox>(name);
    box->setRange(0, maximum);
    return box;
}

// Keeps the edit wide enough to show `sample` whole when its layout has little room.
inline void keepRoomFor(QLineEdit* edit, const QString& sample)
{
    QStyleOptionFrame frame;
    frame.initFrom(edit);
    frame.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, edit);
    // The edit keeps two pixels either side of its text.
    const QSize text(edit->fontMetrics().horizontalAdvance(sample) + 4, edit->fontMetrics().height());
    edit->setMinimumWidth(edit->style()->sizeFromContents(QStyle::CT_LineEdit, &frame, text, edit).width());
}

// A check box or button set without running its handler.
inline void setQuietly(QAbstractButton* button, bool on)
{
    const QSignalBlocker quiet(button);
    button->setChecked(on);
}

}  // namespace brindor
