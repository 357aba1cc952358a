#include <gtest/gtest.h>

#include <QCoreApplication>

// Tests of window messages need a Qt application on the main thread; it
// lives inside main() so it is gone before Qt's own globals at exit.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
