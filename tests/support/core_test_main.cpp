#include <gtest/gtest.h>

#include <QCoreApplication>

// Tests of a core library get an event loop for queued calls and timers, but no GUI application.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
