#pragma once

class QPagedPaintDevice;
class QWidget;

namespace platform {

// Paints a form onto a page (a printer, or a PDF in tests) as the screen shows it, scaled to fit
// the page's printable area with its proportions kept.
void paintWidgetToPage(QWidget& widget, QPagedPaintDevice& page);

}  // namespace platform
