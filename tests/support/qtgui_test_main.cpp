#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdlib>

// Tests of a core that builds documents with Qt GUI (text layout, fonts, painting onto a PDF) get
// an offscreen GUI application, still without widgets.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
