#include <gtest/gtest.h>

#include <QApplication>

// Window tests share one application that lives inside main(), so that it
// is gone before the library-level objects it uses are destroyed at exit.
// They run on the offscreen platform unless told otherwise, so listing and
// running them needs no display.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
