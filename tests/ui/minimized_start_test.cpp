/*
 * Checks which arguments ask for a minimised start and where the window then ends up: in the tray,
 * or on the taskbar when no icon shows. MinimizedStart is first tried on a bare widget with a
 * recorded tray whose answer can change during the wait, and a hook on the widget's events notes
 * when it first appears. The last test runs the whole main window through the harness and brings
 * it back.
 */
#include "framework/widgets/event_hook.h"
#include "main_window_test.h"
#include "support/qt_app.h"
#include "ui/minimized_start.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QWidget>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// The match is exact and case-sensitive, at any position after the first. A list holding just
// "--minimized" has it in the program's place and so starts shown, as does an empty list.
TEST(WindowStartArguments, OnlyMinimizedAfterTheProgramsNameAsksForAMinimisedStart)
{
    const struct {
        QStringList arguments;
        WindowStart start;
    } cases[] = {
        {{"TidewickReporter"}, WindowStart::Shown},
        {{"/usr/bin/TidewickReporter", "--minimized"}, WindowStart::Minimized},
        {{"TidewickReporter", "--other", "file", "--minimized"}, WindowStart::Minimized},
        {{"TidewickReporter", "--minimised"}, WindowStart::Shown},
        {{"TidewickReporter", "-minimized"}, WindowStart::Shown},
        {{"TidewickReporter", "--MINIMIZED"}, WindowStart::Shown},
        {{"TidewickReporter", "--minimized=yes"}, WindowStart::Shown},
        // The program's own name, however it is called, is no argument.
        {{"--minimized"}, WindowStart::Shown},
        {{}, WindowStart::Shown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowStartFrom(c.arguments), c.start) << c.arguments.join(' ').toStdString();
}

// A window as the main window is before its loop starts, with a record of
// when it first went on the screen.
struct WatchedWindow {
    WatchedWindow()
    {
        // Started before the hook is installed, so a show event can never read a clock that is not
        // running.
        clock.start();
        EventHook::Install(window, [this](QEvent& event) {
            // Only the first show is kept; later ones find shownAfter already at zero or more.
            if (event.type() == QEvent::Show && shownAfter < 0)
                shownAfter = clock.elapsed();
            return false;
        });
    }

    QWidget window;
    QElapsedTimer clock;
    // Milliseconds from the start, -1 while never shown.
    qint64 shownAfter = -1;
};

TEST(MinimizedStart, TheWindowStaysOffTheScreenWhileTheTrayMayStillShowItsIconAndEndsOnTheTaskbarWithout)
{
    // The tray's arrival at 200 ms and the user's restore at 100 ms both have to fall well inside
    // this wait.
    constexpr auto kTrayWait = 600ms;
    enum class Shown { Never, AtOnce, AfterTheWait, WhenRestored };
    const struct {
        const char* name;
        bool toTray;
        bool trayAtStart;
        // When the tray shows the icon after the start, if at all.
        std::chrono::milliseconds trayLater;
        bool userRestores;
        Shown shown;
    } cases[] = {
        {"in the tray at once", true, true, -1ms, false, Shown::Never},
        {"the tray comes while it waits", true, false, 200ms, false, Shown::Never},
        {"no tray: on the taskbar once the wait is over", true, false, -1ms, false, Shown::AfterTheWait},
        {"without Minimize to tray: on the taskbar at once", false, true, -1ms, false, Shown::AtOnce},
        {"brought back meanwhile: as the user left it", true, false, -1ms, true, Shown::WhenRestored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrayRecord record;
        RecordingTray tray(record);
        // Set directly, as nothing here adds an icon, and before MinimizedStart is built, because
        // the outcome at once is checked right after that.
        record.shown = c.trayAtStart;
        WatchedWindow watched;
        // Declared after the window and the tray it works on, so it is destroyed before them. The
        // clock in watched is already running, so a full wait measures at least 600 ms.
        const MinimizedStart start(watched.window, tray, c.toTray, kTrayWait);
        // Qt counts a minimised window as visible, so this holds for the one case that goes
        // straight to the taskbar.
        EXPECT_EQ(watched.window.isVisible(), c.shown == Shown::AtOnce);
        // The -1ms in the table means the tray never comes, and no timer is set.
        if (c.trayLater >= 0ms)
            QTimer::singleShot(c.trayLater, [&record] { record.shown = true; });
        if (c.userRestores)
            QTimer::singleShot(100ms, [&watched] { watched.window.showNormal(); });

        if (c.shown == Shown::Never) {
            // Past the wait, and it stays in the tray.
            ProcessEventsUntil([] { return false; }, kTrayWait + 600ms);
            EXPECT_EQ(watched.shownAfter, -1);
            EXPECT_TRUE(watched.window.isHidden());
        } else {
            ASSERT_TRUE(ProcessEventsUntil([&] { return watched.shownAfter >= 0; }));
            if (c.shown == Shown::AfterTheWait) {
                // Only a lower bound is checked, since a busy machine may show the window later.
                EXPECT_GE(watched.shownAfter, kTrayWait.count());
            }
            if (c.shown == Shown::WhenRestored) {
                EXPECT_GE(watched.shownAfter, 100);
            }
            EXPECT_TRUE(watched.window.isVisible());
        }
        // A window kept in the tray is hidden and not minimised, so the minimised state belongs to
        // the two taskbar outcomes alone.
        EXPECT_EQ(watched.window.isMinimized(), c.shown == Shown::AtOnce || c.shown == Shown::AfterTheWait);
    }
}

class MinimizedMainWindowTest : public MainWindowTest {};

TEST_F(MinimizedMainWindowTest, StartedMinimisedTheWindowIsInTheTrayOrOnTheTaskbarAndComesBackAsFromThere)
{
    for (const int minToTray : {1, 0}) {
        SCOPED_TRACE(minToTray ? "Minimize to tray" : "no tray");
        AppOptions.MinToTray = minToTray;
        // A harness for each round starts its tray record from zero, so the counts below belong to
        // this setting only.
        MainWindowHarness h;
        h.start = WindowStart::Minimized;
        bool hiddenAtStart = false;
        bool minimisedAtStart = false;
        bool shownAfterShow = false;
        const std::size_t ran = h.Run({
            [&](MainWindowHarness& h) {
                // Copied into locals because the window is gone once Run returns.
                hiddenAtStart = h.Window().isHidden();
                minimisedAtStart = h.Window().isMinimized();
                // A batch while it is out of the way is announced.
                h.Post<msg::ShowCurrent>(Links({NewLink("http://n.test/1", "First")}));
            },
            // Without a tray, a second start is the program's own way back.
            [minToTray](MainWindowHarness& h) {
                // Choose would throw in the other round: without an added icon the tray has no
                // receiver.
                if (minToTray == 1)
                    h.Choose(TrayCommand::Show);
                else
                    h.SecondStart();
            },
            [&](MainWindowHarness& h) { shownAfterShow = h.Window().isVisible() && !h.Window().isMinimized(); },
        });
        // Had the loop ended early, the flags below would keep their initial values and say
        // nothing about the window.
        EXPECT_EQ(ran, 3u);
        EXPECT_EQ(hiddenAtStart, minToTray == 1);
        EXPECT_EQ(minimisedAtStart, minToTray == 0);
        EXPECT_EQ(h.tray.adds, minToTray);
        EXPECT_EQ(h.tray.balloons.size(), minToTray == 1 ? 1u : 0u);
        EXPECT_TRUE(shownAfterShow);
    }
}

}  // namespace
