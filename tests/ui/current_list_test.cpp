/*
 * Checks the list of current links at three levels: in a whole main window, in small parts such as
 * SeenWatch and CopiedRowsText on their own, and in a view fed by a real link tracker. The window
 * tests post ShowCurrent and LinksArchived messages inside Run, act as the user would, and read
 * back rows, tray counts, clipboard text and opened addresses. The CurrentListRows tests do
 * without the main window: TrackedList hands pages to the tracker, and what a pass reports goes
 * straight into the view, whose rows and links must then agree.
 */
#include "framework/widgets/cut_row_tooltips.h"
#include "main_window_test.h"
#include "model/link_tracker.h"
#include "support/message_box_recorder.h"
#include "support/qt_app.h"
#include "ui/current_list_view.h"
#include "ui/row_copy.h"
#include "ui/seen_watch.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>

namespace {

using namespace std::chrono_literals;
using Rows = std::vector<QString>;

class CurrentListTest : public MainWindowTest {};

// Whether a row is drawn and described as new.
struct RowLook {
    bool bold;
    QString description;
    bool operator==(const RowLook&) const = default;
};

// Reads the look from the model's roles, so nothing has to be painted. The row must exist: an
// invalid index yields a plain font and an empty description, which would compare equal to kSeen.
RowLook LookOf(MainWindowHarness& h, int row)
{
    const QModelIndex index = h.List(1001).model()->index(row, 0);
    return {index.data(Qt::FontRole).value<QFont>().bold(), index.data(Qt::AccessibleDescriptionRole).toString()};
}

const RowLook kUnseen{true, "new"};
const RowLook kSeen{false, ""};

// The window is shown first because a hidden or minimised one cannot become active. A failed
// ASSERT here leaves this helper only; the calling test goes on.
void MakeActive(MainWindowHarness& h)
{
    h.Window().showNormal();
    h.Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&h.Window(), 60'000));
    h.Settle();
}

// Works because sendEvent returns after the event is handled, so a menu opened without blocking is
// already the active popup. Gives null if no popup is open or it is not a QMenu. For a mouse
// request the position is in the coordinates of the widget passed, hence the viewport in the row
// menu test.
QMenu* OpenMenu(QWidget& widget, QContextMenuEvent::Reason reason, QPoint at = {2, 2})
{
    QContextMenuEvent request(reason, at, widget.mapToGlobal(at));
    QApplication::sendEvent(&widget, &request);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Compares the whole text, so an entry with a mnemonic ampersand would not match its plain name.
// It returns a reference and therefore throws where there is nothing to return.
QAction& Entry(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text)
            return *action;
    }
    throw std::logic_error("no such entry");
}

// Where the user was when a headline arrived, and whether it is new to them
// afterwards.
TEST_F(CurrentListTest, AHeadlineThatArrivesWhileTheUserIsNotLookingStaysUnseenUntilTheyLook)
{
    const struct {
        const char* name;
        std::function<void(MainWindowHarness&)> placeUser;
        RowLook look;
    } cases[] = {
        {"window active on the current tab", [](MainWindowHarness& h) { MakeActive(h); }, kSeen},
        {"window hidden",
         [](MainWindowHarness& h) {
             h.Window().hide();
             h.Settle();
         },
         kUnseen},
        {"window minimised",
         [](MainWindowHarness& h) {
             h.Window().showMinimized();
             h.Settle();
         },
         kUnseen},
        {"archive tab shown",
         [](MainWindowHarness& h) {
             MakeActive(h);
             h.SelectTab(1);
         },
         kUnseen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own harness, so a window hidden or minimised by one case cannot
        // affect the next.
        MainWindowHarness h;
        h.Run([&](MainWindowHarness& h) {
            // This row is in place before the user is moved, so the second post shows an arrival
            // into a filled list, with the newer headline on top.
            h.Post<msg::ShowCurrent>(Links({NewLink("http://n.test/old", "Old")}));
            c.placeUser(h);
            h.Post<msg::ShowCurrent>(Links({NewLink("http://n.test/new", "New")}));
            EXPECT_EQ(h.Rows(1001), (Rows{"New", "Old"}));
            EXPECT_EQ(LookOf(h, 0), c.look);
        });
    }
}

TEST_F(CurrentListTest, UnseenRowsAreSeenAfterTheWindowWasActiveOnTheCurrentTabForThreeSeconds)
{
    harness.Run([](MainWindowHarness& h) {
        h.SelectTab(1);
        h.Post<msg::ShowCurrent>(Links({NewLink("http://n.test/a", "A"), NewLink("http://n.test/b", "B")}));
        h.Post<msg::ShowCurrent>(Links({NewLink("http://n.test/c", "C")}));
        // The count covers all unseen rows, not just the latest arrivals: A and B give 2, then C
        // makes it 3.
        EXPECT_EQ(h.tray.unseenCounts, (std::vector<int>{2, 3}));
        // One unseen row archived: one fewer to tell of.
        h.Post<msg::LinksArchived>(Links({NewLink("http://n.test/a", "A")}));
        EXPECT_EQ(h.tray.unseenCounts.back(), 2);

        MakeActive(h);
        // Active, but on the archive tab: still unseen.
        QTest::qWait(3500);
        // The wait of 3500 ms is longer than the three seconds, so time spent on the archive tab
        // would show here if it counted.
        EXPECT_EQ(LookOf(h, 0), kUnseen);
        // Taken before the tab is switched, so the measured span cannot come out shorter than the
        // real one.
        const auto start = std::chrono::steady_clock::now();
        h.SelectTab(0);
        ASSERT_TRUE(ProcessEventsUntil([&] { return LookOf(h, 0) == kSeen; }));
        // The limit leaves 100 ms of slack below three seconds for timers that fire a little
        // early.
        EXPECT_GE(std::chrono::steady_clock::now() - start, 2900ms);
        // Row 1 is checked without a further wait: the rows turn seen together, not one after
        // another.
        EXPECT_EQ(LookOf(h, 1), kSeen);
        EXPECT_EQ(h.tray.unseenCounts.back(), 0);
    });
}

TEST(SeenWatch, ABreakInLookingStartsTheWhileAgain)
{
    // The window and the counter are declared before the watch, so they outlive it and its
    // callback never writes to a dead variable.
    QWidget window;
    int seen = 0;
    SeenWatch watch(
        window, [&] { ++seen; }, 300ms);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 60'000));
    // Half of the 300 ms passes before the break. With the 200 ms after it the total is 350 ms,
    // enough to fire if the time before the break still counted; measured from the break it is 100
    // ms short.
    QTest::qWait(150);
    watch.SetCurrentTabShown(false);
    watch.SetCurrentTabShown(true);
    QTest::qWait(200);
    EXPECT_EQ(seen, 0) << "the while began again at the break";
    EXPECT_TRUE(ProcessEventsUntil([&] { return seen == 1; }));
    EXPECT_TRUE(watch.Watched());
    window.hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(watch.Watched());
}

TEST_F(CurrentListTest, TheRowMenuOpensAndCopiesTheRowItWasOpenedOn)
{
    // The notice test below turns this option on and sees the opened link archived. Here it is
    // off, to keep the test to opening and copying.
    AppOptions.ArchiveImediate = 0;
    QString copiedLink;
    QString copiedHeadline;
    harness.Run([&](MainWindowHarness& h) {
        // The second headline holds an HTML entity, so copying must give the decoded text and not
        // the stored one.
        h.Post<msg::ShowCurrent>(
            Links({NewLink("http://n.test/a", "Alpha"), NewLink("http://n.test/b", "Fear &amp; Greed")}));
        QTreeView& list = h.List(1001);
        // The second row is used so that an entry acting on the first row by mistake would yield
        // Alpha's link.
        const QPoint second = list.visualRect(list.model()->index(1, 0)).center();
        QMenu* menu = OpenMenu(*list.viewport(), QContextMenuEvent::Mouse, second);
        ASSERT_NE(menu, nullptr);
        Entry(*menu, "Copy Link").trigger();
        // Read at once, because the next copy replaces what is on the clipboard.
        copiedLink = QGuiApplication::clipboard()->text();
        Entry(*menu, "Copy Headline").trigger();
        copiedHeadline = QGuiApplication::clipboard()->text();
        Entry(*menu, "Open").trigger();
        // Triggering an action from code does not close its menu, so it is hidden by hand before
        // another is opened.
        menu->hide();

        // Beside the rows it offers nothing to act on.
        const QPoint below(2, list.viewport()->height() - 2);
        // The point lies two pixels above the bottom edge of the viewport. It misses the rows as
        // long as two of them do not fill the list.
        menu = OpenMenu(*list.viewport(), QContextMenuEvent::Mouse, below);
        ASSERT_NE(menu, nullptr);
        for (const char* text : {"Open", "Copy Link", "Copy Headline"})
            EXPECT_FALSE(Entry(*menu, text).isEnabled()) << text;
        menu->hide();
    });
    EXPECT_EQ(copiedLink, "http://n.test/b");
    EXPECT_EQ(copiedHeadline, "Fear & Greed") << "the headline as it reads";
    EXPECT_EQ(harness.opened, std::vector<std::string>{"http://n.test/b"});
}

// The keyboard user: Tab into the list, Down, the Menu key or Shift+F10,
// Escape out of the menu, Ctrl+C.
TEST_F(CurrentListTest, TheKeyboardSelectsTheFirstRowOpensItsMenuAndCopiesTheSelection)
{
    bool windowStayed = false;
    QString copied;
    harness.Run([&](MainWindowHarness& h) {
        h.Post<msg::ShowCurrent>(Links({NewLink("http://n.test/a", "Alpha"), NewLink("http://n.test/b", "Beta\tTab"),
                                        NewLink("http://n.test/c", "Gamma")}));
        MakeActive(h);
        QTreeView& list = h.List(1001);
        list.setFocus(Qt::TabFocusReason);
        // Qt's item views make the first row current without selecting it when they gain the
        // focus. A plain step down from there would select row 1 and skip row 0.
        QTest::keyClick(&list, Qt::Key_Down);
        EXPECT_EQ(list.selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(list.currentIndex().row(), 0) << "Down passed the first row by";

        // The Menu key reaches the list as the window system's request.
        const std::function<void()> menuKeys[] = {
            [&] { OpenMenu(list, QContextMenuEvent::Keyboard); },
            [&] { QTest::keyClick(&list, Qt::Key_F10, Qt::ShiftModifier); },
        };
        // Both ways must open the menu with its first entry active, so that Enter would work at
        // once. Escape has to close it before the next way is tried, or the old popup could be
        // mistaken for a new one.
        for (const auto& press : menuKeys) {
            press();
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            ASSERT_NE(menu->activeAction(), nullptr);
            EXPECT_EQ(menu->activeAction()->text(), "Open");
            QTest::keyClick(menu, Qt::Key_Escape);
            h.Settle();
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        }
        // Escape could also reach the main window, so the test notes inside Run whether that is
        // still visible and registered.
        windowStayed = h.Window().isVisible() && g_pMainWnd.IsSet();

        // Extends the selection from row 0 to row 1 and leaves Gamma out. The tab inside Beta's
        // headline must be copied as a space, because a tab separates headline from address.
        QTest::keyClick(&list, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->text();
    });
    EXPECT_TRUE(windowStayed) << "Escape in the menu closed the window";
    EXPECT_EQ(copied, "Alpha\thttp://n.test/a\nBeta Tab\thttp://n.test/b");
}

TEST_F(CurrentListTest, ANoticesOpenOpensItsFirstHeadlineAsADoubleClickWould)
{
    AppOptions.MinToTray = 1;
    AppOptions.ArchiveImediate = 1;
    // Catches the message box that the refused opening raises, so its text can be compared.
    MessageBoxRecorder boxes;
    harness.Run({
        [](MainWindowHarness& h) {
            // With the window hidden, the two new links raise one balloon between them, and its
            // open action stands for the first link.
            h.Window().hide();
            h.Post<msg::ShowCurrent>(
                Links({NewLink("http://n.test/1", "First"), NewLink("http://n.test/2", "Second")}));
            ASSERT_EQ(h.tray.balloons.size(), 1u);
            ASSERT_TRUE(h.tray.balloons[0].open);
            h.tray.balloons[0].open();
            // The same action is run again with opening made to fail. Both attempts are recorded
            // in opened, but the failed one must add a message box and no second archiving.
            h.openSucceeds = false;
            h.tray.balloons[0].open();
        },
        [](MainWindowHarness& h) { h.Settle(); },
    });
    EXPECT_EQ(harness.opened, (std::vector<std::string>{"http://n.test/1", "http://n.test/1"}));
    ASSERT_EQ(harness.toForeground.size(), 1u) << "archived on the opening that worked only";
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Cannot open http://n.test/1: the handler refused it."});
}

TEST_F(CurrentListTest, OnlyACutRowHasATooltip)
{
    harness.Run([](MainWindowHarness& h) {
        // Four hundred wide letters are meant to overflow the headline column, while "Short" fits
        // into it.
        const std::string longHeadline(400, 'W');
        h.Post<msg::ShowCurrent>(
            Links({NewLink("http://n.test/s", "Short"), NewLink("http://n.test/l", longHeadline)}));
        QTreeView& list = h.List(1001);
        EXPECT_FALSE(IsCellCut(list, list.model()->index(0, 0)));
        EXPECT_TRUE(IsCellCut(list, list.model()->index(1, 0)));
        EXPECT_FALSE(list.model()->index(1, 0).data(Qt::ToolTipRole).isValid())
            << "the view, not the model, decides on a tooltip";
    });
}

TEST(CopiedRowsText, OneLinePerRowWithTheHeadlineATabAndTheAddress)
{
    // Line breaks must not split a row. In the last case the lone \n becomes one space, \r\n
    // becomes two, and the three bytes of the line separator U+2028 become one. An empty selection
    // gives empty text, and there is no newline after the last row.
    const struct {
        std::vector<CopiedRow> rows;
        QString text;
    } cases[] = {
        {{}, ""},
        {{{"One", "http://a.test/1"}}, "One\thttp://a.test/1"},
        {{{"A\nB\r\nC", "http://a.test/x"}, {"Z\xc3\xbcrich\xe2\x80\xa8", "http://a.test/y"}},
         QString::fromUtf8("A B  C\thttp://a.test/x\nZ\xc3\xbcrich \thttp://a.test/y")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CopiedRowsText(c.rows), c.text);
}

// The real tracker's passes told to the list in the order the window gets
// them, with the options a hand-edited settings file can give.
class TrackedList : public PassSink {
public:
    // The defaults are set first, or they would overwrite the values under test. The numbers go in
    // as given, so an age of -5 reaches the tracker unchanged.
    explicit TrackedList(std::int32_t autoArchive, std::int32_t archiveMinutes)
    {
        m_options.SetDefaults();
        m_options.AutoArchive = autoArchive;
        m_options.ArchiveTime = archiveMinutes;
        m_options.ArchiveUnits = UNITS_MINUTES;
    }

    // The address is built from the headline, so a headline repeated on a later page stands for
    // the same link.
    void TakePage(const std::vector<std::string>& headlines)
    {
        CLinkArray page;
        for (const std::string& headline : headlines)
            page.Add(LinkItem{.url = "/" + headline, .headline = headline});
        m_tracker.TakePage(std::move(page));
    }
    // The object is its own sink, and its overrides act on the view directly instead of queueing,
    // so the rows can be read without an event loop.
    void RunPass() { m_tracker.RunPass(m_options, m_filterLock, *this); }

    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int row = 0; row < view.Rows().rowCount(); ++row)
            rows.push_back(view.Rows().Text(row));
        return rows;
    }

    // The order of these three members matters. The list is a child of the window but not
    // allocated on the heap; destroyed before the window, it leaves its parent in time, whereas a
    // window destroyed first would try to delete it. The view refers to both and so comes last.
    QWidget window;
    QTreeView list{&window};
    CurrentListView view{list, window, 0, [](Message) {}, [](int) {}};

private:
    // The view gets a reference only; the array is freed when this call ends.
    void PostShowCurrent(std::unique_ptr<CLinkArray> links) override { view.Take(*links); }
    void PostLinksArchived(std::unique_ptr<CLinkArray> links) override { view.Archived(*links); }
    void PostToArchive(std::unique_ptr<CLinkArray>) override {}

    CAppOptions m_options;
    std::mutex m_filterLock;
    // The clock stands still, so no link ages between passes, and whether one is old enough
    // depends on the options alone.
    LinkTracker m_tracker{"http://n.test/", [] { return std::int64_t{1'700'000'000}; }};
};

using Headlines = std::vector<std::string>;

TEST(CurrentListRows, ALinkArchivedInThePassThatAnnouncesItNeverKeepsARow)
{
    // In "one check" the first pass shows A and B. The page {B, C} then drops A and brings C,
    // which goes on top of the surviving B, hence {C, B}.
    const struct {
        const char* name;
        std::int32_t autoArchive;
        std::int32_t archiveMinutes;
        // Pages taken before the second pass; the first pass took {A, B}.
        std::vector<Headlines> pages;
        Headlines rows;
    } cases[] = {
        // F5 twice in quick succession: {C, D} left the page before any
        // pass announced it.
        {"a quick second check", 0, 60, {{"C", "D"}, {"E", "F"}}, {"E", "F"}},
        {"one check", 0, 60, {{"B", "C"}}, {"C", "B"}},
        // Every link is archived by the pass that announces it.
        {"an archive age of 0", 1, 0, {{"B", "C"}}, {}},
        {"a negative archive age", 1, -5, {{"C", "D"}, {"E", "F"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrackedList tracked(c.autoArchive, c.archiveMinutes);
        tracked.TakePage({"A", "B"});
        tracked.RunPass();
        for (const Headlines& page : c.pages)
            tracked.TakePage(page);
        tracked.RunPass();
        EXPECT_EQ(tracked.Rows(), c.rows);
        // The view holds rows and links side by side; equal sizes show that neither kept an entry
        // the other dropped.
        EXPECT_EQ(tracked.view.Links().GetSize(), static_cast<std::int32_t>(c.rows.size()));
    }
}

TEST(CurrentListRows, OnAPageThatChangesEveryCheckTheRowsAreThePagesLinksAndNoMore)
{
    const struct {
        const char* name;
        std::int32_t autoArchive;
        std::int32_t archiveMinutes;
        bool rowsArePage;
    } cases[] = {
        {"archived when gone", 0, 60, true},
        {"an archive age of 0", 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrackedList tracked(c.autoArchive, c.archiveMinutes);
        // Each page keeps two of the last page's three headlines; a
        // headline comes back once it has been gone a while.
        for (int check = 0; check < 300; ++check) {
            // Check 0 has H0, H1, H2 and check 1 has H1, H2, H3. H0 is missing from check 1 to
            // check 4 and returns at check 5, whose page is H5, H6, H0.
            Headlines page;
            for (int n = check; n < check + 3; ++n)
                page.push_back("H" + std::to_string(n % 7));
            tracked.TakePage(page);
            tracked.RunPass();
            Headlines rows = tracked.Rows();
            // Both sides are sorted because the list's order, newest on top, differs from the
            // page's.
            std::sort(rows.begin(), rows.end());
            std::sort(page.begin(), page.end());
            ASSERT_EQ(rows, c.rowsArePage ? page : Headlines{}) << "check " << check;
            ASSERT_EQ(tracked.view.Links().GetSize(), static_cast<std::int32_t>(rows.size())) << "check " << check;
        }
    }
}

TEST(CurrentListRows, AnArchivedLinkTakesItsOwnRowWhenHeadlinesRepeat)
{
    TrackedList tracked(0, 60);
    // The view is called directly here, without the tracker. The later link lies on top, so a
    // search by headline alone would meet it first and remove the wrong row.
    tracked.view.Take(*Links({NewLink("http://n.test/first", "Same")}));
    tracked.view.Take(*Links({NewLink("http://n.test/second", "Same")}));
    tracked.view.Archived(*Links({NewLink("http://n.test/first", "Same")}));
    ASSERT_EQ(tracked.view.Rows().rowCount(), 1);
    EXPECT_EQ(tracked.view.Rows().Address(0), "http://n.test/second");
    ASSERT_EQ(tracked.view.Links().GetSize(), 1);
    EXPECT_EQ(tracked.view.Links()[0].url, "http://n.test/second");
}

}  // namespace
