#pragma once

#include <QList>
#include <QRect>

class QWidget;

namespace platform {

// Where a window with a stored position and size may go, whatever the store holds: its size at
// most the available area of the screen it lands on (zero or less: fallbackSize), and its top
// edge and at least kReachable pixels of its width on that screen, so it can always be seen and
// moved. The screen is the one holding the stored top-left corner, else the nearest. Values are
// taken as 64-bit, so sums of stored extremes cannot overflow.
QRect fitToScreens(qint64 left, qint64 top, qint64 width, qint64 height, QSize fallbackSize,
                   const QList<QRect>& screens);

inline constexpr int kReachable = 50;

// Moves and sizes a window to its stored geometry, fitted to the screens available now.
void placeWindow(QWidget& window, qint64 left, qint64 top, qint64 width, qint64 height);

}  // namespace platform
