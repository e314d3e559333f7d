#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

// Window tests get an offscreen application, so they run without a display (discovery runs the
// program too).
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
