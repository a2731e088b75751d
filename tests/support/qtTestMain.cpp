#include <QApplication>

#include <gtest/gtest.h>

// The entry point of every test program that needs a widget application.
int main(int argc, char** argv)
{
    // Test discovery runs the binary outside ctest's environment: stay headless there too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
