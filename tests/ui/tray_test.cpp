/*
 * Checks how the main window lives with its tray icon: when the icon is added, when minimising
 * hides the window, what brings it back, which notices go out and what the menus' commands do. The
 * window tests set AppOptions, hand steps to the harness's Run and read what the tray received
 * from its tray member. Window state is read inside a step, while the window is up. The options
 * dialog runs a loop of its own, so what must happen inside it is put on a timer before it opens.
 * The other tests call the restore rule, notice texts and menus directly.
 */
#include "common/messages.h"
#include "main_window_test.h"
#include "support/qt_app.h"
#include "ui/desktop_notification.h"
#include "ui/headline_notice.h"
#include "ui/program_menu.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWindow>

namespace {

class TrayTest : public MainWindowTest {};

// Two passes of the event loop, so that work which handling the state change puts off is done as
// well before the caller looks at the window.
void Minimise(MainWindowHarness& h)
{
    h.Window().showMinimized();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

TEST_F(TrayTest, TheIconIsAddedAtStartOnlyWithMinimiseToTray)
{
    for (const int minToTray : {1, 0}) {
        // Set before the run, because the icon is added as the window starts.
        AppOptions.MinToTray = minToTray;
        MainWindowHarness h;
        // Neither expected value is -1, so a step that never ran fails the comparison below.
        int addsWhileRunning = -1;
        h.Run([&](MainWindowHarness& h) { addsWhileRunning = h.tray.adds; });
        // The option's value doubles as the number of adds expected: 1 with it, 0 without.
        EXPECT_EQ(addsWhileRunning, minToTray) << "MinToTray " << minToTray;
        // Removing is part of closing, icon or not.
        EXPECT_EQ(h.tray.removes, 1);
    }
}

TEST_F(TrayTest, MinimisingHidesTheWindowOnlyWhileAnIconCanBringItBack)
{
    const struct {
        // The option is given twice because both moments count: at the start it decides whether an
        // icon is added, at minimising whether the window may hide.
        int minToTrayAtStart;
        int minToTrayAtMinimise;
        bool desktopHasTray;
        bool hidden;
    } cases[] = {
        {1, 1, true, true},
        {1, 1, false, false},  // no tray on this desktop: stays on the taskbar
        {1, 0, true, false},   // switched off during the run
        {0, 1, true, false},   // switched on without the icon ever being added
    };
    for (const auto& c : cases) {
        AppOptions.MinToTray = c.minToTrayAtStart;
        MainWindowHarness h;
        h.tray.desktopHasTray = c.desktopHasTray;
        bool hidden = false;
        bool minimised = false;
        h.Run([&](MainWindowHarness& h) {
            // Written straight to AppOptions, past the options dialog, so that in the last case
            // the option is on and still no icon exists.
            AppOptions.MinToTray = c.minToTrayAtMinimise;
            Minimise(h);
            // Copied out inside the step; the checks after Run use the copies and not a window
            // that has closed.
            hidden = h.Window().isHidden();
            minimised = h.Window().isMinimized();
        });
        // c refers to the array's own element, so the subtraction gives the row's index: the third
        // row prints as case 2.
        EXPECT_EQ(hidden, c.hidden) << "case " << (&c - cases);
        // Holds in every row: where the window may not hide, it is still minimised.
        EXPECT_TRUE(minimised) << "case " << (&c - cases);
    }
}

TEST_F(TrayTest, SwitchingMinimiseToTrayOnInTheOptionsAddsTheIcon)
{
    AppOptions.MinToTray = 0;
    bool hidden = false;
    harness.Run([&](MainWindowHarness& h) {
        EXPECT_EQ(h.tray.adds, 0);
        // Ticks "Minimize to tray" and saves, from inside the options
        // dialog's own loop.
        QTimer::singleShot(0, [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible() && widget->windowTitle() == "TidewickReporter Options") {
                    widget->findChild<QCheckBox*>("control1005")->setChecked(true);
                    widget->findChild<QPushButton*>("control1")->click();
                }
            }
        });
        // Returns only when the dialog has closed, so the timer above must be queued first. The
        // two checks that follow see the saved option and the added icon with no further events
        // run.
        h.Window().findChild<QPushButton*>("control1012")->click();
        EXPECT_EQ(AppOptions.MinToTray, 1);
        EXPECT_EQ(h.tray.adds, 1);
        // Hiding shows that the icon added during the run counts as much as one added at the
        // start.
        Minimise(h);
        hidden = h.Window().isHidden();
    });
    EXPECT_TRUE(hidden);
}

// The table pairs both protocols with the same six activations. Click is where they part: it
// restores on StatusNotifierItem, whose hosts report one plain activation, but not on XEmbed,
// where a double click is told apart from it. A click on a notice restores on both.
TEST(TrayRestoreGesture, ADoubleClickEverywhereAndTheSingleActivationOnlyOnAStatusNotifierTray)
{
    const struct {
        TrayProtocol protocol;
        TrayActivation activation;
        bool restores;
    } cases[] = {
        {TrayProtocol::XEmbed, TrayActivation::DoubleClick, true},
        {TrayProtocol::XEmbed, TrayActivation::Click, false},
        {TrayProtocol::XEmbed, TrayActivation::Unknown, false},
        {TrayProtocol::XEmbed, TrayActivation::ContextClick, false},
        {TrayProtocol::XEmbed, TrayActivation::MiddleClick, false},
        {TrayProtocol::XEmbed, TrayActivation::NoticeClick, true},
        {TrayProtocol::StatusNotifierItem, TrayActivation::Click, true},
        {TrayProtocol::StatusNotifierItem, TrayActivation::DoubleClick, true},
        {TrayProtocol::StatusNotifierItem, TrayActivation::ContextClick, false},
        {TrayProtocol::StatusNotifierItem, TrayActivation::MiddleClick, false},
        {TrayProtocol::StatusNotifierItem, TrayActivation::Unknown, false},
        {TrayProtocol::StatusNotifierItem, TrayActivation::NoticeClick, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRestoreGesture(c.protocol, c.activation), c.restores) << "case " << (&c - cases);
}

TEST_F(TrayTest, TheWindowRunsOnInTheTrayUntilTheTraysRestoreGestureBringsItBack)
{
    const struct {
        TrayProtocol protocol;
        // Sent one after another to the same hidden window, so the first that wrongly restores it
        // is named in the failure. DoubleClick is absent from the StatusNotifierItem row because
        // it restores there too.
        std::vector<TrayActivation> ignored;
        TrayActivation restore;
    } cases[] = {
        {TrayProtocol::XEmbed,
         {TrayActivation::Unknown, TrayActivation::Click, TrayActivation::ContextClick, TrayActivation::MiddleClick},
         TrayActivation::DoubleClick},
        {TrayProtocol::StatusNotifierItem,
         {TrayActivation::ContextClick, TrayActivation::MiddleClick},
         TrayActivation::Click},
    };
    AppOptions.MinToTray = 1;
    for (const auto& c : cases) {
        MainWindowHarness h;
        h.tray.protocol = c.protocol;
        const std::size_t ran = h.Run({
            [](MainWindowHarness& h) { Minimise(h); },
            [&](MainWindowHarness& h) {
                // An ASSERT in a step returns from that step only; the run itself goes on to its
                // end.
                ASSERT_TRUE(h.Window().isHidden());
                for (const TrayActivation activation : c.ignored) {
                    h.Activate(activation);
                    EXPECT_TRUE(h.Window().isHidden())
                        << "case " << (&c - cases) << " activation " << static_cast<int>(activation);
                }
                h.Activate(c.restore);
                EXPECT_TRUE(h.Window().isVisible()) << "case " << (&c - cases);
                // Checked beside isVisible() because a window can be shown and still be minimised.
                EXPECT_FALSE(h.Window().isMinimized()) << "case " << (&c - cases);
            },
        });
        // The second step ran although the window was hidden by then, so hiding it did not end the
        // run.
        EXPECT_EQ(ran, 2u);
    }
}

// Qt's XEmbed icon is a top-level window of the program's own; a button
// standing alone stands in for it. Clicks go through its window, where Qt
// drops input to a window that a modal one blocks.
void ClickThroughTheWindow(QWidget& widget)
{
    // The widget must have been shown as a window of its own: before that windowHandle() is null,
    // and only for a top-level widget do its coordinates match the window's.
    QTest::mouseClick(widget.windowHandle(), Qt::LeftButton, {}, widget.rect().center());
    QCoreApplication::processEvents();
}

TEST_F(TrayTest, TheMainWindowBlocksNoOtherWindowWhileItsDialogsBlockAllOthers)
{
    AppOptions.MinToTray = 0;
    QPushButton standIn(QStringLiteral("icon"));
    int clicks = 0;
    QObject::connect(&standIn, &QPushButton::clicked, [&clicks] { ++clicks; });
    standIn.show();
    // Both pointers are kept for comparison after the run and are not dereferenced there.
    QWidget* optionsOwner = nullptr;
    QWidget* mainWindow = nullptr;
    harness.Run([&](MainWindowHarness& h) {
        mainWindow = &h.Window();
        // Clicked while only the main window runs; this is the one click that should get through.
        ClickThroughTheWindow(standIn);
        EXPECT_EQ(clicks, 1) << "the main window's loop blocked another window";
        QTimer::singleShot(0, [&] {
            QWidget* options = QApplication::activeModalWidget();
            ASSERT_NE(options, &h.Window());
            // Read while the dialog is open, before control2 closes it below.
            optionsOwner = options->parentWidget();
            // This click should be dropped, which leaves the count at 1 for the check after the
            // run.
            ClickThroughTheWindow(standIn);
            options->findChild<QPushButton*>("control2")->click();
        });
        h.Window().findChild<QPushButton*>("control1012")->click();
    });
    EXPECT_EQ(clicks, 1) << "the options dialog let another window take a click";
    EXPECT_EQ(optionsOwner, mainWindow) << "the options dialog does not belong to the main window";
}

// Wraps the text in U+2068 and U+2069, the first strong isolate and its closing mark, so that a
// right-to-left headline cannot reorder what stands around it, such as "and 2 more".
std::string Isolated(const std::string& text)
{
    return "\u2068" + text + "\u2069";
}

TEST(HeadlineNoticeText, TheBalloonCutsTheFirstHeadlineAtACharacterTheServiceNoticeCountsTheRest)
{
    // 62 letters and a three-byte character: 64 bytes would split it.
    const std::string splitAt64 = std::string(62, 'a') + "\xe2\x82\xac" + "tail";
    // 61 letters and three bytes make exactly 64, so here the balloon keeps the character and
    // drops only "more".
    const std::string endsAt64 = std::string(61, 'b') + "\xe2\x82\xac" + "more";
    const struct {
        std::vector<std::string> headlines;
        // At most 64 bytes of the first headline as it reads, not counting the isolate marks
        // around it. In the last row "Fear & Greedfdp.exe " takes 20 bytes, which leaves room for
        // 44 of the 60 letters.
        std::string balloonText;
        // The first headline uncut, then the number of the others on a line of its own: three
        // headlines give "and 2 more", a single one no second line.
        std::string serviceText;
    } cases[] = {
        {{"Harbour reopens"}, Isolated("Harbour reopens"), Isolated("Harbour reopens")},
        {{"First", "Second", "Third"}, Isolated("First"), Isolated("First") + "\nand 2 more"},
        {{splitAt64, "Second"}, Isolated(std::string(62, 'a')), Isolated(splitAt64) + "\nand 1 more"},
        {{endsAt64}, Isolated(endsAt64.substr(0, 64)), Isolated(endsAt64)},
        // As it reads: references decoded, the override that closes nothing
        // dropped, the line separator a space; 64 bytes of that.
        {{"Fear &amp; Greed\xe2\x80\xae"
          "fdp.exe\xe2\x80\xa8"
          + std::string(60, 'c')},
         Isolated("Fear & Greedfdp.exe " + std::string(44, 'c')),
         Isolated("Fear & Greedfdp.exe " + std::string(60, 'c'))},
    };
    for (const auto& c : cases) {
        CLinkArray links;
        for (const std::string& headline : c.headlines)
            links.Add(NewLink("http://n.test/" + headline, headline));
        const HeadlineNotice notice = MakeHeadlineNotice(links);
        EXPECT_EQ(notice.title, "New Tidewick Headline");
        EXPECT_EQ(notice.milliseconds, 10000);
        EXPECT_EQ(notice.balloonText, c.balloonText) << "case " << (&c - cases);
        EXPECT_EQ(notice.serviceText, c.serviceText) << "case " << (&c - cases);
    }
}

TEST(HeadlineNoticeText, AServiceThatReadsMarkupGetsTheHeadlineEscaped)
{
    // Holds an ampersand, angle brackets and quotes, the characters to be escaped. The ampersand
    // has to be escaped once only: "&lt;" must not turn into "&amp;lt;".
    const QString headline = QStringLiteral("AT&T <a href=\"http://x.test\">wins</a>");
    EXPECT_EQ(NoticeBody(headline, false), headline);
    EXPECT_EQ(NoticeBody(headline, true),
              QStringLiteral("AT&amp;T &lt;a href=&quot;http://x.test&quot;&gt;wins&lt;/a&gt;"));
}

TEST_F(TrayTest, OneNoticePerBatchOnlyWhileMinimisedToTheTray)
{
    AppOptions.MinToTray = 1;
    harness.Run([&](MainWindowHarness& h) {
        // Arrives while the window is shown, so it gives no notice.
        h.Post<msg::ShowCurrent>(Links({NewLink("http://n.test/shown", "While shown")}));
        Minimise(h);
        h.Post<msg::ShowCurrent>(Links({NewLink("http://n.test/1", "First"), NewLink("http://n.test/2", "Second")}));
        h.Post<msg::ShowCurrent>(Links({NewLink("http://n.test/3", "Short")}));
        // Changed between two batches: each one posted before it has to be handled by then, or its
        // notice would be missing from the count.
        AppOptions.MinToTray = 0;
        h.Post<msg::ShowCurrent>(Links({NewLink("http://n.test/4", "Tray switched off")}));
    });
    // Four batches, two notices: the first and the last give none. The ASSERT also guards the two
    // index accesses below.
    ASSERT_EQ(harness.tray.balloons.size(), 2u);
    EXPECT_EQ(harness.tray.balloons[0].serviceText, Isolated("First") + "\nand 1 more");
    EXPECT_EQ(harness.tray.balloons[1].serviceText, Isolated("Short"));
}

// The links kept from the last run are listed as they came, newest first,
// above nothing and with no notice, even in the tray; a batch after them goes
// on top.
TEST_F(TrayTest, LinksKeptFromTheLastRunAreListedWithoutANotice)
{
    AppOptions.MinToTray = 1;
    harness.Run([&](MainWindowHarness& h) {
        Minimise(h);
        h.Post<msg::RestoreCurrent>(Links(
            {NewLink("http://n.test/late", "Later"), NewLink("http://n.test/early", "Earlier", LINK_ARCHIVE_PENDING)}));
        EXPECT_EQ(h.Rows(1001), (std::vector<QString>{"Later", "Earlier"}));
        h.Post<msg::ShowCurrent>(Links({NewLink("http://n.test/new", "New")}));
        EXPECT_EQ(h.Rows(1001), (std::vector<QString>{"New", "Later", "Earlier"}));
        // A newly made link, without the pending flag, still takes its row off the list, so
        // neither the object nor that flag has to match.
        h.Post<msg::LinksArchived>(Links({NewLink("http://n.test/early", "Earlier")}));
        EXPECT_EQ(h.Rows(1001), (std::vector<QString>{"New", "Later"}));
    });
    // Only the batch posted after the restored links gave a notice.
    ASSERT_EQ(harness.tray.balloons.size(), 1u);
    EXPECT_EQ(harness.tray.balloons[0].serviceText, Isolated("New"));
}

TEST(TrayMenu, EachEntryHandsItsCommandOnAfterTheMenuAndTheWindowsOwnMenuLeavesOutShow)
{
    const struct {
        QString text;
        TrayCommand command;
    } entries[] = {
        {QStringLiteral("Show TidewickReporter"), TrayCommand::Show},
        {QStringLiteral("Check Now"), TrayCommand::CheckNow},
        {QString::fromUtf8("Options\xe2\x80\xa6"), TrayCommand::Options},
        {QStringLiteral("Start at Login"), TrayCommand::StartAtLogin},
        {QStringLiteral("Quit"), TrayCommand::Quit},
    };
    std::vector<TrayCommand> received;
    // Both menus report into the same list, which is why it is cleared for each of them.
    const auto receive = [&received](TrayCommand command) { received.push_back(command); };
    // Declared before the loop and alive through it, since the window's menu is made for this
    // owner and comes back as a plain reference.
    QWidget windowsOwner;
    const std::unique_ptr<QMenu> trayMenu = MakeTrayMenu(receive);
    for (QMenu* menu : {trayMenu.get(), &MakeWindowMenu(windowsOwner, receive)}) {
        const bool tray = menu == trayMenu.get();
        SCOPED_TRACE(tray ? "tray" : "window");
        received.clear();
        EXPECT_EQ(menu->accessibleName(), "TidewickReporter");
        const QList<QAction*> actions = menu->actions();
        // The window's menu starts at the second entry, so its action i - 1 matches entries[i];
        // the tray's menu matches index for index.
        const std::size_t first = tray ? 0 : 1;
        ASSERT_EQ(static_cast<std::size_t>(actions.size()), std::size(entries) - first);
        for (std::size_t i = first; i < std::size(entries); ++i) {
            QAction& action = *actions[static_cast<qsizetype>(i - first)];
            EXPECT_EQ(action.text(), entries[i].text);
            EXPECT_EQ(action.isCheckable(), entries[i].command == TrayCommand::StartAtLogin) << "entry " << i;
            action.trigger();
            // From the event loop, once the menu's own signal has returned.
            EXPECT_EQ(received.size(), i - first) << "entry " << i;
            // Before the events run, the list has i - first commands, after them one more. For the
            // window's "Check Now", i is 1 and the size goes from 0 to 1. The ASSERT keeps back()
            // off an empty list.
            ASSERT_TRUE(ProcessEventsUntil([&] { return received.size() == i + 1 - first; })) << "entry " << i;
            EXPECT_EQ(received.back(), entries[i].command);
        }
    }
}

TEST_F(TrayTest, ShowFromTheMenuBringsBackTheWindowFromTheTray)
{
    AppOptions.MinToTray = 1;
    harness.Run({
        [](MainWindowHarness& h) { Minimise(h); },
        [](MainWindowHarness& h) {
            ASSERT_TRUE(h.Window().isHidden());
            h.Choose(TrayCommand::Show);
            EXPECT_TRUE(h.Window().isVisible());
            EXPECT_FALSE(h.Window().isMinimized());
        },
    });
}

// Cancels every options dialog that runs; returns how many there were.
int CancelEveryOptionsDialog()
{
    int running = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // A dialog that has closed but still exists is not visible and does not count.
        if (widget->isVisible() && widget->windowTitle() == "TidewickReporter Options") {
            ++running;
            widget->findChild<QPushButton*>("control2")->click();
        }
    }
    return running;
}

TEST_F(TrayTest, OptionsFromTheMenuRunsTheOptionsDialogOnceEvenWhenItIsOpenAlready)
{
    int optionsRunning = 0;
    harness.Run([&](MainWindowHarness& h) {
        QTimer::singleShot(0, [&] {
            // From inside the options dialog, as a StatusNotifierItem's menu
            // still works there; a second dialog would run the count.
            h.Choose(TrayCommand::Options);
            // Queued after the second choice, so the count is taken once that choice has been
            // made; cancelling then lets the first dialog's loop end.
            QTimer::singleShot(0, [&] { optionsRunning = CancelEveryOptionsDialog(); });
        });
        // The timer above is already queued, so it fires inside the loop of the dialog opened
        // here.
        h.Choose(TrayCommand::Options);
    });
    EXPECT_EQ(optionsRunning, 1);
}

// A compositor that places windows itself (Wayland) opens a dialog over
// the window it is transient for.
TEST_F(TrayTest, TheOptionsDialogIsTransientForTheMainWindowAlsoWhileItIsInTheTray)
{
    AppOptions.MinToTray = 1;
    for (const bool inTray : {false, true}) {
        MainWindowHarness h;
        bool hidden = false;
        QWindow* mainWindow = nullptr;
        QWindow* transientParent = nullptr;
        h.Run([&](MainWindowHarness& h) {
            if (inTray)
                Minimise(h);
            hidden = h.Window().isHidden();
            mainWindow = h.Window().windowHandle();
            // Runs from inside the options dialog's loop, once it shows.
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                QWidget* options = QApplication::activeModalWidget();
                // No options dialog yet: the timer fires again at the next pass of the loop.
                if (!options || options->windowTitle() != "TidewickReporter Options")
                    return;
                // Stopped before the click, so that no further timeout looks at a dialog that is
                // closing.
                poll.stop();
                transientParent = options->windowHandle()->transientParent();
                options->findChild<QPushButton*>("control2")->click();
            });
            poll.start(0);
            h.Choose(TrayCommand::Options);
        });
        // Makes sure that the window really was in the tray for the second round, and not for the
        // first.
        EXPECT_EQ(hidden, inTray);
        EXPECT_EQ(transientParent, mainWindow) << (inTray ? "opened from the tray" : "opened over the window");
    }
}

TEST_F(TrayTest, QuitFromTheMenuClosesAsTheCloseBoxDoesFromWhereverTheWindowStands)
{
    AppOptions.MinToTray = 1;
    const struct {
        bool insideOptions;
    } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        MainWindowHarness h;
        const std::size_t ran = h.Run({
            [&](MainWindowHarness& h) {
                if (c.insideOptions) {
                    // Queued before the click, which does not return while the dialog is open.
                    // Quit therefore arrives inside the dialog's loop and has to end that loop as
                    // well as the window's.
                    QTimer::singleShot(0, [&] { h.Choose(TrayCommand::Quit); });
                    h.Window().findChild<QPushButton*>("control1012")->click();
                } else {
                    h.Choose(TrayCommand::Quit);
                }
            },
            [](MainWindowHarness&) { ADD_FAILURE() << "the window ran on after Quit"; },
        });
        // Only the step that chose Quit ran; the second step exists to fail if the window lives
        // on.
        EXPECT_EQ(ran, 1u) << "inside options " << c.insideOptions;
        EXPECT_EQ(h.tray.removes, 1) << "inside options " << c.insideOptions;
    }
}

}  // namespace
