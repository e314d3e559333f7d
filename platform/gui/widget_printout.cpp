/*
 * Renders a widget with its children and background onto a paged device, scaled by the smaller of
 * the width and height ratios.
 */
#include "platform/gui/widget_printout.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace platform {

void paintWidgetToPage(QWidget& widget, QPagedPaintDevice& page)
{
    const QSize size = widget.size();
    // An empty widget would make the ratios divide by zero, so nothing is painted.
    if (size.isEmpty())
        return;
    QPainter painter(&page);
    const double scale = std::min(static_cast<double>(page.width()) / size.width(),
                                  static_cast<double>(page.height()) / size.height());
    painter.scale(scale, scale);
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
}

}  // namespace platform
