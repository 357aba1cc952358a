#include "framework/translations.h"

#include <gtest/gtest.h>

#include <QApplication>

// Window tests share one application that lives inside main(), so that it
// is gone before the library-level objects it uses are destroyed at exit.
// They run on the offscreen platform unless told otherwise, so listing and
// running them needs no display. The texts are those of the environment's
// language, English under the C locale ctest runs them in.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const Translations translations;
    return RUN_ALL_TESTS();
}
