/*
 * Fits a stored window geometry to the screens' available areas. fitToScreens picks the area
 * nearest the clamped top-left corner, caps the size to that area, then clamps the corner so the
 * top edge and a strip of kReachable pixels stay inside it. placeWindow gathers the areas of the
 * screens present now and applies the result.
 */
#include "platform/gui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// How far a point is from an area, along the axes (a point clamped to the int range is never
// more than 2^33 away).
qint64 distance(const QRect& area, qint64 x, qint64 y)
{
    // Inside the area a point is 0 away; outside, the gaps along each axis are added.
    const qint64 dx = x < area.left() ? area.left() - x : x > area.right() ? x - area.right() : 0;
    const qint64 dy = y < area.top() ? area.top() - y : y > area.bottom() ? y - area.bottom() : 0;
    return dx + dy;
}

qint64 toIntRange(qint64 v)
{
    return std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

}  // namespace

QRect fitToScreens(qint64 left, qint64 top, qint64 width, qint64 height, QSize fallbackSize,
                   const QList<QRect>& screens)
{
    // With no screens the window keeps the fallback size at the origin.
    if (screens.isEmpty())
        return QRect(QPoint(0, 0), fallbackSize);
    // Clamping bounds the distances the nearest-screen search compares.
    left = toIntRange(left);
    top = toIntRange(top);
    const QRect area = *std::min_element(screens.begin(), screens.end(), [&](const QRect& a, const QRect& b) {
        return distance(a, left, top) < distance(b, left, top);
    });
    const qint64 w = std::min<qint64>(width > 0 ? width : fallbackSize.width(), area.width());
    const qint64 h = std::min<qint64>(height > 0 ? height : fallbackSize.height(), area.height());
    const qint64 reachable = std::min<qint64>(kReachable, w);
    // Example: area 0..1919 and w 800 give reachable 50, so x lies in -750..1870 and at least 50
    // pixels of the window stay on screen.
    const qint64 x = std::clamp<qint64>(left, area.left() - (w - reachable), area.right() + 1 - reachable);
    // Unlike x, the top edge may never go above the area, so the title bar stays reachable.
    const qint64 y = std::clamp<qint64>(top, area.top(), area.bottom() + 1 - std::min<qint64>(kReachable, h));
    return QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(w), static_cast<int>(h));
}

void placeWindow(QWidget& window, qint64 left, qint64 top, qint64 width, qint64 height)
{
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas << screen->availableGeometry();
    const QRect fitted = fitToScreens(left, top, width, height, window.size(), areas);
    window.move(fitted.topLeft());
    window.resize(fitted.size());
}

}  // namespace platform
