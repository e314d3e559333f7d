#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

// Small setters the pages share.
namespace brindor {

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

// The box set, without running its handler, to the whole steps below `steps`, held within its range:
// a number the sensor sends may lie beyond any the box (or an int) can hold.
inline void setFloorQuietly(QSpinBox* box, double steps)
{
    const QSignalBlocker quiet(box);
    const double low = box->minimum();
    const double high = box->maximum();
    box->setValue(static_cast<int>(std::isnan(steps) ? low : std::clamp(std::floor(steps), low, high)));
}

}  // namespace brindor
