/*
 * Drives the Start at Login command through the real menus and the real main window, and checks
 * the autostart entry that it leaves on disk. The fixture points XDG_CONFIG_HOME into a temporary
 * directory, so the program's code, the planted entries and the checks all meet in one file under
 * config/autostart. Some tests plant that file and read the tick a menu shows; others choose the
 * command and look at the file or at the message box that follows. The last one sends menu
 * requests and key presses to the window's widgets and compares the popup that opens.
 */
#include "builtin_settings.h"
#include "common/messages.h"
#include "framework/program_dir.h"
#include "main_window_test.h"
#include "support/message_box_recorder.h"
#include "support/qt_app.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"
#include "ui/login_start.h"
#include "ui/program_menu.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// The user's configuration directory in a directory of the test's own.
class LoginStartTest : public MainWindowTest {
protected:
    // Must stay ahead of the two members below, which are initialised from it in declaration
    // order. The inherited harness is built even earlier, but it creates its window only in Run,
    // by which time the variable is set.
    TempDir root;
    ScopedVariable configHome{"XDG_CONFIG_HOME", root.File("config").c_str()};
    const std::string entry = root.File("config/autostart/") + builtin::kAppId + ".desktop";

    void WriteEntry(const std::string& text) const
    {
        // The temporary directory starts out without these folders. Directories that already exist
        // are no error here, so a test may write an entry repeatedly.
        fs::create_directories(root.File("config/autostart"));
        root.Write("config/autostart/" + std::string(builtin::kAppId) + ".desktop", text);
    }
};

// Looks an entry up by its visible text among the menu's top-level actions, so rewording the entry
// breaks every test that uses this. A missing entry throws, which fails the test at once.
QAction& StartAtLoginEntry(const QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == "Start at Login")
            return *action;
    }
    throw std::logic_error("no Start at Login entry");
}

// The entry's tick as the menu shows it, opened as the user opens it.
bool TickWhenOpened(QMenu& menu)
{
    // popup returns while the menu is still open, having announced the opening first, so the tick
    // read next is the one set for this opening.
    menu.popup(QPoint(0, 0));
    const bool ticked = StartAtLoginEntry(menu).isChecked();
    menu.hide();
    return ticked;
}

TEST_F(LoginStartTest, EachMenuTicksStartAtLoginWhenOpenedWhileTheSessionStartsTheProgram)
{
    // The menus get a handler that does nothing: here the ticks can change only through the file
    // and the environment.
    const auto ignore = [](TrayCommand) {};
    QWidget windowsOwner;
    const std::unique_ptr<QMenu> trayMenu = MakeTrayMenu(ignore);
    QMenu& windowMenu = MakeWindowMenu(windowsOwner, ignore);
    const std::string head = "[Desktop Entry]\nType=Application\nName=TidewickReporter\nExec=/T --minimized\n";
    // A null text stands for no file at all; any other text is appended to head, so a case spells
    // out only the line that decides it.
    const struct {
        const char* name;
        const char* text;
        bool ticked;
    } cases[] = {
        {"no entry", nullptr, false},
        {"an entry", "", true},
        {"switched off in the desktop's settings", "Hidden=true\n", false},
        {"switched on again", "Hidden=false\n", true},
        {"switched off in GNOME's", "X-GNOME-Autostart-enabled=false\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // Each case begins without the file, or the entry of the case before would decide the
        // tick. The error_code form reports a failure without throwing.
        fs::remove(entry, ignored);
        if (c.text)
            WriteEntry(head + c.text);
        // Opened twice: the tick is read at each opening, never kept.
        for (int opening = 0; opening < 2; ++opening) {
            EXPECT_EQ(TickWhenOpened(*trayMenu), c.ticked) << "tray menu";
            EXPECT_EQ(TickWhenOpened(windowMenu), c.ticked) << "window menu";
        }
        EXPECT_TRUE(StartAtLoginEntry(*trayMenu).isEnabled());
    }

    // Without a configuration directory there is nowhere to start it from.
    const ScopedVariable noConfig("XDG_CONFIG_HOME", nullptr);
    // The default configuration directory is derived from the home directory, so that has to be
    // made unusable as well.
    const ScopedVariable noHome("HOME", "relative");
    ASSERT_EQ(LoginStartEntryPath(), "");
    // This opening also refreshes the enabled state checked next: the loop above left the entry
    // enabled.
    EXPECT_FALSE(TickWhenOpened(*trayMenu));
    EXPECT_FALSE(StartAtLoginEntry(*trayMenu).isEnabled());
}

TEST_F(LoginStartTest, StartAtLoginWritesAnEntryThatStartsThisProgramMinimisedAndRemovesItAgain)
{
    const MessageBoxRecorder boxes;
    std::string written;
    harness.Run({
        [](MainWindowHarness& h) { h.Choose(TrayCommand::StartAtLogin); },
        [&](MainWindowHarness& h) {
            // Read inside the second step because the next choice deletes the file. The first
            // step's Choose has settled before it returned, so the entry is already written here.
            written = root.Read("config/autostart/" + std::string(builtin::kAppId) + ".desktop");
            h.Choose(TrayCommand::StartAtLogin);
        },
    });
    // The whole text is compared, so the order of the keys and the final newline count too.
    EXPECT_EQ(written, "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=TidewickReporter\n"
                       "Comment=Watch a news site's front page and hear of every new headline\n"
                       "Exec="
                           + ExecutablePath()
                           + " --minimized\n"
                             "Icon="
                           + builtin::kAppId
                           + "\n"
                             "Terminal=false\n"
                             "StartupNotify=false\n");
    EXPECT_FALSE(fs::exists(entry));
    // Removing takes away the file alone; the directory is shared with other programs' entries.
    EXPECT_TRUE(fs::is_directory(root.File("config/autostart")));
    EXPECT_TRUE(boxes.texts.empty());
}

// An entry the desktop's settings switched off does not start the program,
// so the entry is written afresh, switched on.
TEST_F(LoginStartTest, StartAtLoginSwitchesOnAnEntryTheDesktopSwitchedOff)
{
    // The old Exec path tells a rewritten entry from one that merely lost its Hidden line: the
    // check below looks for this program's own path.
    WriteEntry("[Desktop Entry]\nType=Application\nName=TidewickReporter\nExec=/old --minimized\nHidden=true\n");
    harness.Run([](MainWindowHarness& h) { h.Choose(TrayCommand::StartAtLogin); });
    EXPECT_TRUE(StartsAtLogin());
    EXPECT_NE(root.Read("config/autostart/" + std::string(builtin::kAppId) + ".desktop").find(ExecutablePath()),
              std::string::npos);
}

TEST_F(LoginStartTest, AnEntryThatCannotBeWrittenOrRemovedIsToldWithItsPathAndTheReason)
{
    // Both failures come from the kind of file in the way and not from permissions, so they occur
    // for a privileged user as well.
    const struct {
        const char* name;
        bool entryIsADirectory;
        std::string told;
    } cases[] = {
        {"autostart is a file", false,
         "Cannot start TidewickReporter at login: cannot write " + entry + ": Not a directory."},
        {"the entry is a directory", true,
         "Cannot stop TidewickReporter from starting at login: cannot remove " + entry + ": Is a directory."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case leaves autostart behind as a plain file, and the second could not create
        // a directory below it.
        fs::remove_all(root.File("config"));
        fs::create_directories(root.File("config"));
        if (c.entryIsADirectory)
            fs::create_directories(entry);
        else
            root.Write("config/autostart", "");
        // Recorder and harness are new for each case, so the comparison below demands exactly one
        // box, the one this case caused.
        const MessageBoxRecorder boxes;
        MainWindowHarness h;
        h.Run([](MainWindowHarness& h) { h.Choose(TrayCommand::StartAtLogin); });
        EXPECT_EQ(boxes.texts, std::vector<std::string>{c.told});
    }
}

// What a context menu request on `widget` opens: the menu's entries, empty
// when none opened. Keyboard requests go to the focused widget, mouse ones
// to the widget under the pointer (a list's viewport).
std::vector<QString> MenuOpenedBy(QWidget& widget, QContextMenuEvent::Reason reason)
{
    QContextMenuEvent request(reason, QPoint(2, 2), widget.mapToGlobal(QPoint(2, 2)));
    // The request is handled before sendEvent returns, and Qt passes one that a widget ignores on
    // to its parent, which is how a button's request can reach the window. A menu run with exec
    // would block here until it closed; one opened with popup is simply the active popup on the
    // next lines.
    QApplication::sendEvent(&widget, &request);
    std::vector<QString> entries;
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (const QAction* action : menu->actions())
            entries.push_back(action->text());
        menu->hide();
    }
    return entries;
}

TEST_F(LoginStartTest, TheWindowOffersTheTrayMenusEntriesWhereverNoListHasAMenuOfItsOwn)
{
    const std::vector<QString> windowMenu{"Check Now", QString::fromUtf8("Options\xe2\x80\xa6"), "Start at Login",
                                          "Quit"};
    const std::vector<QString> rowMenu{"Open", "Copy Link", "Copy Headline"};
    const std::vector<QString> archiveMenu{"Open", "Copy Link", "Copy Headline", "",
                                           QString::fromUtf8("Export Archive\xe2\x80\xa6")};
    // The table is built inside the step because it holds references to widgets that exist only
    // while Run has the window up.
    harness.Run([&](MainWindowHarness& h) {
        QDialog& window = h.Window();
        QWidget& options = *window.findChild<QPushButton*>("control1012");
        const struct {
            const char* name;
            QWidget& widget;
            QContextMenuEvent::Reason reason;
            const std::vector<QString>& entries;
        } cases[] = {
            {"right-click on the free area", window, QContextMenuEvent::Mouse, windowMenu},
            {"right-click on a button", options, QContextMenuEvent::Mouse, windowMenu},
            {"the Menu key on a button", options, QContextMenuEvent::Keyboard, windowMenu},
            {"right-click on the current list", *h.List(1001).viewport(), QContextMenuEvent::Mouse, rowMenu},
            {"the Menu key on the current list", h.List(1001), QContextMenuEvent::Keyboard, rowMenu},
            {"the Menu key on the archive list", h.ArchiveList(), QContextMenuEvent::Keyboard, archiveMenu},
        };
        // A list's request opens the list's own menu, if any, never the window's.
        for (const auto& c : cases)
            EXPECT_EQ(MenuOpenedBy(c.widget, c.reason), c.entries) << c.name;

        // Shift+F10 on a button, as the window system delivers it: a key.
        window.activateWindow();
        // Activation is granted by the window system some time after it is asked for, and keyboard
        // focus takes effect only in an active window. The minute is an upper limit; the wait ends
        // as soon as the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 60'000));
        options.setFocus();
        QTest::keyClick(&options, Qt::Key_F10, Qt::ShiftModifier);
        auto* shiftF10Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(shiftF10Menu, nullptr) << "Shift+F10 on a button opened no menu";
        EXPECT_EQ(shiftF10Menu->actions().constFirst()->text(), windowMenu.front());
        // Has to be closed before F10 is tried, or the lookup below could find this menu again.
        shiftF10Menu->hide();

        // F10 opens it from anywhere, a list too, on its first entry.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 60'000));
        h.List(1001).setFocus();
        QTest::keyClick(&h.List(1001), Qt::Key_F10);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "F10 opened no menu";
        EXPECT_EQ(menu->accessibleName(), "TidewickReporter");
        ASSERT_NE(menu->activeAction(), nullptr);
        EXPECT_EQ(menu->activeAction()->text(), "Check Now");
        // Its entries do what the tray's do.
        StartAtLoginEntry(*menu).trigger();
        // Triggering an action from code does not close its menu, so it is hidden by hand. Settle
        // then handles what the trigger queued before the file is looked for.
        menu->hide();
        h.Settle();
        EXPECT_TRUE(fs::exists(entry));
    });
}

}  // namespace
