#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The GIF reader is a plugin; an application object sets up where plugins
    // are found. Reading images needs no display.
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
