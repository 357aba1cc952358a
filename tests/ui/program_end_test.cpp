/*
 * Checks that ending the program closes whatever is open, innermost first, and that nothing
 * reaches a window once it is closed. A modal call blocks in its own event loop, so several tests
 * queue their next step with a zero timer before making the call, and the step then runs inside
 * that loop. What a step saw is kept in locals, AppOptions or the harness's tray, and much of it
 * is checked after the loops have returned.
 */
#include "app/headline_app.h"
#include "common/globals.h"
#include "common/messages.h"
#include "dialog_driver.h"
#include "dialog_templates.h"
#include "framework/message_box.h"
#include "framework/widgets/win_app.h"
#include "main_window_test.h"
#include "real_message_boxes.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>

namespace {

const DialogTemplate& PlainTemplate()
{
    static const DialogTemplate dialog{
        .caption = "Plain",
        .cx = 80,
        .cy = 40,
        .style = dlg::kCaption | dlg::kSystemMenu,
        .controls = {},
    };
    return dialog;
}

// A dialog that runs `whileRunning` from inside its loop and counts the
// calls of its cancel command; one that refuses to cancel stands for the
// upgrade dialog while it upgrades.
class EndProbe : public CDialog {
public:
    EndProbe(std::function<void(EndProbe&)> whileRunning, bool refusesCancel = false)
        : CDialog(PlainTemplate()), m_whileRunning(std::move(whileRunning)), m_refusesCancel(refusesCancel)
    {
    }

    void OnCancel() override
    {
        ++cancels;
        // Counted afresh on each call, so the value belongs to the last cancel; -1 means that
        // OnCancel never ran.
        othersOpenAtCancel = 0;
        for (const QWidget* widget : QApplication::topLevelWidgets())
            othersOpenAtCancel += widget->isVisible() && widget != Window() ? 1 : 0;
        // When it refuses, the base class is not called, so a cancel command alone leaves the
        // dialog open.
        if (!m_refusesCancel)
            CDialog::OnCancel();
    }

    int cancels = 0;
    int othersOpenAtCancel = -1;

protected:
    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The zero timer fires once the modal loop runs, not during initialisation. With the
        // window as its context, it is dropped if the window is destroyed first.
        QTimer::singleShot(0, Window(), [this] { m_whileRunning(*this); });
        return true;
    }

private:
    std::function<void(EndProbe&)> m_whileRunning;
    bool m_refusesCancel;
};

bool MessageBoxOnTop()
{
    // With no modal window open the cast gets null and gives null, so the answer is false.
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
}

class ProgramEndTest : public MainWindowTest {
protected:
    RealMessageBoxes messageBoxes;
};

TEST_F(ProgramEndTest, EveryDialogAndMessageBoxEndsAsCancelledInsideOutThenTheMainWindowThroughItsCancel)
{
    int innerResult = 0;
    bool boxWasOnTop = false;
    EndProbe outer([&](EndProbe& self) {
        // The outer probe takes the main window's place, so CloseProgram must end it through
        // OnCancel, unlike the inner one.
        g_pMainWnd.Set(self.GetSafeHwnd());
        EndProbe inner(
            [&](EndProbe&) {
                // Queued before AfxMessageBox blocks, so it fires in the message box's own loop,
                // with three windows nested.
                QTimer::singleShot(0, [&] {
                    boxWasOnTop = MessageBoxOnTop();
                    CloseProgram();
                });
                AfxMessageBox("Upgrading");
            },
            true);
        innerResult = inner.DoModal();
        EXPECT_EQ(inner.cancels, 0) << "the program's end asks no dialog whether it may end";
    });
    EXPECT_EQ(outer.DoModal(), IDCANCEL);
    EXPECT_TRUE(boxWasOnTop);
    // The inner dialog reports IDCANCEL although its OnCancel refuses and was never called.
    EXPECT_EQ(innerResult, IDCANCEL);
    EXPECT_EQ(outer.cancels, 1);
    // Zero shows that the message box and the inner dialog were already gone when the outer one
    // was cancelled.
    EXPECT_EQ(outer.othersOpenAtCancel, 0);
}

TEST_F(ProgramEndTest, TheOptionsDialogAndItsMessageBoxEndUnsavedAndTheWindowClosesWithoutANewTrayIcon)
{
    AppOptions.MinToTray = 1;
    bool boxWasOnTop = false;
    harness.Run([&](MainWindowHarness& h) {
        h.Window().move(40, 30);
        // Must be queued before the Options button is clicked below: that click returns only when
        // the dialog has ended.
        QTimer::singleShot(0, [&] {
            QWidget* options = QApplication::activeModalWidget();
            ASSERT_TRUE(options && options->windowTitle() == "TidewickReporter Options");
            // An interval of 0 makes Save answer with a message box instead of closing;
            // RefreshTime must still be 10 at the end.
            options->findChild<QLineEdit*>(QStringLiteral("control%1").arg(IDC_REFRESH_TIME))->setText("0");
            QTimer::singleShot(0, [&] {
                boxWasOnTop = MessageBoxOnTop();
                CloseProgram();
            });
            options->findChild<QPushButton*>("control1")->click();
        });
        h.Window().findChild<QPushButton*>("control1012")->click();
        // The one CloseProgram call has ended the box, the dialog and the main window by the time
        // the click returns.
        EXPECT_FALSE(IsWindow(g_pMainWnd.Handle()));
    });
    EXPECT_TRUE(boxWasOnTop);
    EXPECT_EQ(AppOptions.RefreshTime, 10);
    EXPECT_EQ(QPoint(AppOptions.WindowX, AppOptions.WindowY), QPoint(40, 30));
    // One add and one remove: with MinToTray on, closing must not put a second icon in the tray.
    EXPECT_EQ(harness.tray.adds, 1);
    EXPECT_EQ(harness.tray.removes, 1);
    EXPECT_FALSE(harness.tray.shown);
}

TEST_F(ProgramEndTest, AnUpgradeUnderWayEndsTooAndTheWorkerCanNoLongerReachIt)
{
    HWND upgrade = 0;
    bool underWay = false;
    harness.Run([&](MainWindowHarness& h) {
        WhenShown(
            QStringLiteral("New Version Available"),
            [&](QWidget& dialog) {
                Control<QPushButton>(dialog, IDOK).click();
                underWay = Control<QPushButton>(dialog, IDCANCEL).text() == "Cancel";
                // The message to the background carries the dialog's handle, kept here to address
                // the dialog after it has gone.
                upgrade = h.toBackground.at(0).wParam;
                CloseProgram();
            },
            [](QWidget& dialog) { dialog.close(); });
        h.Post<msg::UpgradeAvailable>();
    });
    EXPECT_TRUE(underWay);
    // The send must report failure, since the handle no longer leads to a window.
    EXPECT_FALSE(SendFromWorker<msg::UpgradeStatus>(upgrade, std::make_unique<StringPayload>("Late"), false));
    EXPECT_EQ(harness.tray.removes, 1);
}

TEST_F(ProgramEndTest, AnEndBeforeTheWindowIsUpEndsAMessageBoxThenTheWindowAsSoonAsItComes)
{
    bool boxWasOnTop = false;
    // No main window exists yet, so at first the message box is all there is to end.
    QTimer::singleShot(0, [&] {
        boxWasOnTop = MessageBoxOnTop();
        CloseProgram();
    });
    AfxMessageBox("The settings file cannot be read");
    EXPECT_TRUE(boxWasOnTop);

    bool closedByItself = false;
    const std::size_t ran = harness.Run([&](MainWindowHarness&) {
        // Copied, so the wait below asks about this very window whatever g_pMainWnd holds later.
        const HWND window = g_pMainWnd.Handle();
        closedByItself = ProcessEventsUntil([window] { return !IsWindow(window); });
    });
    EXPECT_EQ(ran, 1u);
    EXPECT_TRUE(closedByItself);
    EXPECT_EQ(harness.tray.removes, 1);
}

TEST_F(ProgramEndTest, NothingThatComesAfterTheCloseReachesTheClosedWindow)
{
    AppOptions.MinToTray = 1;
    int shows = 0;
    harness.Run({
        [](MainWindowHarness& h) {
            h.Window().showMinimized();
            h.Settle();
            ASSERT_TRUE(h.Window().isHidden());
        },
        [&](MainWindowHarness& h) {
            // Connected while the window is hidden in the tray, so any later show is counted.
            QObject::connect(h.Window().windowHandle(), &QWindow::visibleChanged,
                             [&](bool visible) { shows += visible ? 1 : 0; });
            const HWND window = g_pMainWnd.Handle();
            // A copy of the receiver, so its callbacks can still be called after the window has
            // closed.
            const TrayReceiver tray = h.tray.receiver;
            // Both posted messages are still waiting in the queue when the direct Close below
            // overtakes them.
            EXPECT_TRUE(PostMessage(window, Message(WM_CLOSE)));
            EXPECT_TRUE(Post<msg::ShowCurrent>(window, Links({NewLink("http://n.test/late", "Late")})));
            // Closed at once now: a tray click, a menu's Show and a second
            // start that reach the window after it change nothing.
            EXPECT_TRUE(Send<msg::Close>(window));
            tray.activated(TrayActivation::DoubleClick);
            tray.command(TrayCommand::Show);
            h.SecondStart();
        },
    });
    EXPECT_TRUE(harness.tray.balloons.empty());
    EXPECT_EQ(shows, 0);
}

TEST_F(ProgramEndTest, ASaveRequestOfTheSessionSavesTheSettingsWithThePositionAndTheWindowRunsOn)
{
    const TempDir dir;
    g_fileLocations = PortableLocations(dir.path());
    const std::size_t ran = harness.Run({
        [](MainWindowHarness& h) {
            // The position expected in the file: 60 and 70 must appear as two neighbouring lines
            // with CRLF ends.
            h.Window().move(60, 70);
            CHeadlineApp app;
            CommitSessionData(app);
        },
        [](MainWindowHarness& h) {
            // This second step, and the count of 2 below, show that saving did not end the run.
            EXPECT_TRUE(g_pMainWnd.IsSet());
            EXPECT_TRUE(h.Window().isVisible());
        },
    });
    g_fileLocations = {};
    EXPECT_EQ(ran, 2u);
    EXPECT_NE(dir.Read("tw.bin").find("WindowX=60\r\nWindowY=70\r\n"), std::string::npos) << dir.Read("tw.bin");
}

TEST_F(ProgramEndTest, ASecondStartBringsTheWindowBackFromTheTray)
{
    AppOptions.MinToTray = 1;
    harness.Run({
        [](MainWindowHarness& h) {
            h.Window().showMinimized();
            h.Settle();
            // Without this check the second step could pass on a window that had never been
            // hidden.
            ASSERT_TRUE(h.Window().isHidden());
        },
        [](MainWindowHarness& h) {
            h.SecondStart();
            EXPECT_TRUE(h.Window().isVisible());
            EXPECT_FALSE(h.Window().isMinimized());
        },
    });
}

}  // namespace
