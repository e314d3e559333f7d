/*
 * Draws a fixed 40 by 330 framed box with a green bar child that grows up from its bottom edge
 * inside the one-pixel frame.
 */
#include "src/lqtool/shared/gui/level_bar.h"

#include "platform/gui/named.h"

#include <QFrame>

#include <algorithm>

namespace lqtool {

namespace {

constexpr int kBoxWidth = 40;
constexpr int kBoxHeight = 330;

}  // namespace

QFrame* levelBarBox(const char* name)
{
    auto* box = platform::named<QFrame>(name);
    box->setFrameShape(QFrame::Box);
    box->setFixedSize(kBoxWidth, kBoxHeight);
    return box;
}

QFrame* levelBar(const char* name, QFrame* box)
{
    auto* bar = platform::named<QFrame>(name);
    bar->setParent(box);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor(0x33, 0x99, 0x33));
    bar->setPalette(palette);
    // The bar starts at zero height on the bottom inside the frame.
    bar->setGeometry(1, kBoxHeight - 1, kBoxWidth - 2, 0);
    return bar;
}

void placeLevelBar(QFrame* box, QFrame* bar, int height)
{
    // Inner height leaves out the two border pixels: a 330 box gives 328, so height 400 fills it
    // from y=1, and height 100 starts at y=229.
    const int inner = box->height() - 2;
    const int h = std::clamp(height, 0, inner);
    bar->setGeometry(1, 1 + inner - h, box->width() - 2, h);
}

}  // namespace lqtool
