/*
 * Checks platform::fitToScreens, which turns a stored 64-bit geometry into a rectangle on the
 * given screens and uses a fallback size when width or height is not positive.
 */
#include "platform/gui/window_placement.h"

#include <gtest/gtest.h>

#include <climits>

TEST(WindowPlacement, StoredGeometryIsFittedToTheScreens)
{
    // Two screens side by side, the second one larger and lower.
    const QList<QRect> screens {QRect(0, 0, 800, 600), QRect(800, 100, 1024, 768)};
    // Used for zero or negative sizes, as the last small cases expect.
    const QSize fallback(640, 480);
    struct Case {
        const char* name;
        qint64 left, top, width, height;
        QRect expected;
    };
    // The screens together span x 0 to 1824 and y 0 to 868, and a window pulled back keeps 50
    // pixels on a screen: INT_MAX gives left 1824 - 50, INT_MIN gives left 50 - 400 = -350, and a
    // 2^40 width shrinks to the second screen's 1024.
    const Case cases[] = {
        {"fits as stored", 100, 120, 700, 500, QRect(100, 120, 700, 500)},
        {"partly past the right edge", 500, 0, 700, 500, QRect(500, 0, 700, 500)},
        {"on the second screen", 900, 150, 500, 400, QRect(900, 150, 500, 400)},
        {"huge size", 0, 0, INT_MAX, INT_MAX, QRect(0, 0, 800, 600)},
        {"huge position", INT_MAX, INT_MAX, 400, 300, QRect(1824 - 50, 868 - 50, 400, 300)},
        {"most negative position", INT_MIN, INT_MIN, 400, 300, QRect(-350, 0, 400, 300)},
        {"off to the left and above", -5000, -5000, 400, 300, QRect(-350, 0, 400, 300)},
        {"negative size", 10, 10, -5, -100, QRect(10, 10, 640, 480)},
        {"zero size", 10, 10, 0, 0, QRect(10, 10, 640, 480)},
        {"past 32 bits", qint64(1) << 40, -(qint64(1) << 40), qint64(1) << 40, 200, QRect(1824 - 50, 100, 1024, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::fitToScreens(c.left, c.top, c.width, c.height, fallback, screens), c.expected);
    }
}
