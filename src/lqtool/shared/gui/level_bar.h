#pragma once

class QFrame;

namespace lqtool {

// A level bar standing in its box, as the tools' pages and editors draw the live level: the box is
// tall enough for the highest bar (65535 / 200 pixels).
QFrame* levelBarBox(const char* name);
QFrame* levelBar(const char* name, QFrame* box);
// The bar `height` pixels high on the bottom of its box.
void placeLevelBar(QFrame* box, QFrame* bar, int height);

}  // namespace lqtool
