#include "app/app_options.h"
#include "framework/main_window_ref.h"
#include "ui/headline_dlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace {

class HeadlineDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_pMainWnd.Reset();
    }
    void TearDown() override
    {
        g_pMainWnd.Reset();
        AppOptions.WindowX = 0;
        AppOptions.WindowY = 0;
    }
};

// Runs the main window; `whileRunning` gets its top-level widget once the
// modal loop is up.
void RunMainWindow(const std::function<void(QWidget&)>& whileRunning)
{
    CHeadlineDlg window;
    QTimer::singleShot(0, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle() == "TidewickReporter")
                whileRunning(*widget);
        }
    });
    window.DoModal();
}

TEST_F(HeadlineDlgTest, OpensAtTheStoredPositionWithTheWorkersAbleToReachIt)
{
    AppOptions.WindowX = 100;
    AppOptions.WindowY = 50;
    MainWindowState stateWhileRunning = MainWindowState::NotYetSet;
    QPoint position;
    RunMainWindow([&](QWidget& window) {
        stateWhileRunning = g_pMainWnd.State();
        position = window.frameGeometry().topLeft();
        g_pMainWnd.Post(Message(WM_CLOSE));
    });
    EXPECT_EQ(stateWhileRunning, MainWindowState::Set);
    EXPECT_EQ(position, QPoint(100, 50));
}

TEST_F(HeadlineDlgTest, ClosingStoresThePositionOnlyWhenLeftAndTopAreNotNegative)
{
    const struct {
        QPoint movedTo;
        QPoint stored;
    } cases[] = {
        {{240, 130}, {240, 130}},
        {{0, 0}, {0, 0}},
        {{-20, 130}, {7, 9}},
        {{240, -5}, {7, 9}},
    };
    for (const auto& c : cases) {
        AppOptions.WindowX = 7;
        AppOptions.WindowY = 9;
        g_pMainWnd.Reset();
        RunMainWindow([&](QWidget& window) {
            window.move(c.movedTo);
            g_pMainWnd.Post(Message(WM_CLOSE));
        });
        EXPECT_EQ(QPoint(AppOptions.WindowX, AppOptions.WindowY), c.stored) << "moved to " << c.movedTo.x()
                                                                            << "," << c.movedTo.y();
    }
}

TEST_F(HeadlineDlgTest, ClosingWhileMinimisedKeepsTheStoredPosition)
{
    AppOptions.WindowX = 7;
    AppOptions.WindowY = 9;
    RunMainWindow([](QWidget& window) {
        window.move(240, 130);
        window.showMinimized();
        g_pMainWnd.Post(Message(WM_CLOSE));
    });
    EXPECT_EQ(QPoint(AppOptions.WindowX, AppOptions.WindowY), QPoint(7, 9));
}

}  // namespace
