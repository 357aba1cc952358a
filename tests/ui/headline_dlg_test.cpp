/*
 * Drives the main window through a harness and checks what comes out: list rows, focus, drawn
 * colours, opened addresses, messages queued for other workers, and the options written back on
 * closing. Tests that depend on AppOptions set them before Run, because the window takes its
 * stored place from them on opening. The steps handed to Run execute while the window is open;
 * there h.Post delivers a message and key presses or double-clicks stand for the user. What
 * closing does, such as storing the position or removing the tray icon, is checked after Run has
 * returned. Control 1001 is the list of current headlines and 1019 the archive list.
 */
#include "common/check_outcome.h"
#include "common/check_request.h"
#include "common/messages.h"
#include "framework/widgets/contrast.h"
#include "framework/widgets/scroll_thumb_style.h"
#include "framework/widgets/tab_control.h"
#include "main_window_test.h"
#include "support/message_box_recorder.h"
#include "test_palettes.h"
#include "ui/program_icon.h"
#include "ui/window_placement.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <string>
#include <utility>

namespace {

using Rows = std::vector<QString>;

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class HeadlineDlgTest : public MainWindowTest {};

const CLinkArray& LinksOf(const Message& message)
{
    // Casting to a reference throws std::bad_cast when the payload is of another type, so a wrong
    // message fails the test. The payload must not be null, and the result is valid only as long
    // as the message keeps its payload.
    return dynamic_cast<const CLinkArray&>(*message.payload);
}

TEST_F(HeadlineDlgTest, OpensWithTheTemplateTextsAtTheStoredPosition)
{
    AppOptions.WindowX = 100;
    AppOptions.WindowY = 50;
    // Starts at a value the final check rejects, so the test also fails if the step inside Run
    // never gets to record the state.
    MainWindowState stateWhileRunning = MainWindowState::NotYetSet;
    harness.Run([&](MainWindowHarness& h) {
        stateWhileRunning = g_pMainWnd.State();
        QDialog& window = h.Window();
        EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(100, 50));
        EXPECT_EQ(window.windowIcon().availableSizes(), ProgramIcon().availableSizes());
        EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
        QTabBar* tabs = window.findChild<TabControl*>()->Bar();
        // A failed ASSERT returns from the lambda only, not from the test. It is used here because
        // the tab texts below make no sense without two tabs.
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(0), "Current Headlines");
        EXPECT_EQ(tabs->tabText(1), "Archive");
        EXPECT_EQ(h.List(1001).model()->headerData(0, Qt::Horizontal).toString(), "Current Links");
        EXPECT_EQ(h.ArchiveList().model()->headerData(0, Qt::Horizontal).toString(), "Archive Links");
        EXPECT_TRUE(h.List(1001).isVisible());
        EXPECT_FALSE(h.ArchiveList().isVisible());
        EXPECT_EQ(window.findChild<QPushButton*>("control1012")->text(), "Options");
        EXPECT_EQ(window.findChild<QPushButton*>("control1013")->text(), "About");
    });
    EXPECT_EQ(stateWhileRunning, MainWindowState::Set);
}

int ListTop(MainWindowHarness& h)
{
    // The 8 is the tab strip's top margin and the 2 the gap below it. A strip 19 pixels high gives
    // 8 + 19 + 2 = 29, the usual top; one of 24 pixels gives 34 and pushes the lists down by 5.
    return std::max(29, 8 + h.Window().findChild<TabControl*>()->Bar()->height() + 2);
}

TEST_F(HeadlineDlgTest, TheListsAndTabsKeepTheirMarginsAboveTheStatusLineAtStartAndAfterEveryResize)
{
    // The status line spans the client area's bottom edge. Above it, left,
    // top, right and bottom margins: the lists 11, 29, 10, 18 and the tab
    // panel 11, 8, 8, 18, whatever frame the window manager draws; a tab
    // strip taller than 19 pixels moves the lists 2 pixels below it. On the
    // Archive tab the search row takes the top of that place and the list
    // the rest, 4 pixels below it.
    const auto expectLayout = [](MainWindowHarness& h, const char* when) {
        SCOPED_TRACE(when);
        const QSize client = h.Window().size();
        const QWidget& status = *h.Window().findChild<QStatusBar*>();
        // The expected height comes from the size hint, not from the geometry being checked, so a
        // squeezed or stretched status line is noticed.
        const int statusHeight = status.sizeHint().height();
        EXPECT_EQ(status.geometry(), QRect(0, client.height() - statusHeight, client.width(), statusHeight));
        const int above = client.height() - statusHeight;
        const int listTop = ListTop(h);
        // The width loses both side margins, 11 + 10 = 21. With a client area of 600 by 450, a
        // status line of 20 and a list top of 29, the list is 579 wide and 430 - 29 - 18 = 383
        // high.
        const QRect listRect(11, listTop, client.width() - 21, above - listTop - 18);
        EXPECT_EQ(h.List(1001).geometry(), listRect);
        const QRect searchRow = h.Window().findChild<QWidget*>("archiveSearchRow")->geometry();
        // The row's height is taken from the row itself, so this line proves only its place and
        // width; the next check keeps a collapsed row from passing.
        EXPECT_EQ(searchRow, QRect(listRect.topLeft(), QSize(listRect.width(), searchRow.height())));
        EXPECT_GT(searchRow.height(), 10);
        // Only the top edge moves down, so the archive list must end on the same bottom line as
        // the current list.
        EXPECT_EQ(h.ArchiveList().geometry(), listRect.adjusted(0, searchRow.height() + 4, 0, 0));
        // 19 is the left and right margin together, 11 + 8, and 26 the top and bottom margin, 8 +
        // 18.
        EXPECT_EQ(h.Window().findChild<TabControl*>()->geometry(), QRect(11, 8, client.width() - 19, above - 26));
        // The one column always spans the list.
        EXPECT_EQ(h.List(1001).columnWidth(0), h.List(1001).viewport()->width());
    };
    harness.Run([&](MainWindowHarness& h) {
        expectLayout(h, "at start");
        for (const QSize size : {QSize(600, 450), QSize(300, 200)}) {
            h.Window().resize(size);
            // expectLayout works from the size the window really has, so a resize that was refused
            // would pass unnoticed without this check.
            ASSERT_EQ(h.Window().size(), size);
            expectLayout(h, "after a resize");
        }
        // Smaller than the margins: the controls shrink to nothing.
        h.Window().resize(20, 30);
        // At 20 pixels wide the list would get 20 - 21 = -1 pixels, and its height comes out
        // negative too; both must end at 0 while the top left corner stays in place.
        EXPECT_EQ(h.List(1001).geometry(), QRect(11, ListTop(h), 0, 0));
        EXPECT_EQ(h.ArchiveList().geometry(), QRect(11, ListTop(h), 0, 0));
        // The tab panel's margins take 19 of the 20 pixels, which leaves a width of 1; its height
        // would be negative and becomes 0.
        EXPECT_EQ(h.Window().findChild<TabControl*>()->geometry().size(), QSize(1, 0));
    });
}

TEST_F(HeadlineDlgTest, TheStatusLineFollowsTheChecksAndF5AsksForOne)
{
    harness.Run([](MainWindowHarness& h) {
        const QLabel& status = *h.Window().findChild<QLabel*>(QStringLiteral("statusText"));
        EXPECT_TRUE(status.text().startsWith(QStringLiteral("Checking "))) << status.text().toStdString();
        auto outcome = std::make_unique<CheckOutcome>();
        outcome->state = CheckState::Failed;
        outcome->host = "news.test";
        outcome->reason = "connection refused";
        h.Post<msg::CheckStatus>(std::move(outcome));
        // Only the beginning is compared, because the test does not control what follows "since".
        EXPECT_TRUE(status.text().startsWith(QStringLiteral("Cannot reach news.test: connection refused (since ")))
            << status.text().toStdString();
        QTest::keyClick(&h.Window(), Qt::Key_F5);
        // The text must change as soon as the key is handled, with no answer from the background;
        // the failure is replaced and the host is still named.
        EXPECT_EQ(status.text(), QStringLiteral("Checking news.test\u2026"));
        ASSERT_FALSE(h.tray.statuses.empty());
        EXPECT_EQ(h.tray.statuses.back(), "Checking news.test\u2026") << "the tray's tip says the same";
        ASSERT_EQ(h.toBackground.size(), 1u);
        EXPECT_EQ(h.toBackground[0].id, WM_CHECK_NOW);
        // The pointer form of dynamic_cast gives null for another payload type, so a mismatch is
        // reported as a failed expectation instead of an exception.
        EXPECT_NE(dynamic_cast<const CheckRequest*>(h.toBackground[0].payload.get()), nullptr);
    });
}

// How dark the scroll bar is drawn just inside its track's top and bottom
// ends, as 0 (white) to 255 (black) on its middle column.
std::pair<int, int> TrackEndDarkness(QScrollBar& bar)
{
    const QImage image = bar.grab().toImage();
    // The arrow buttons are taken to be as long as the bar is thick, so this many pixels are
    // skipped at either end to reach the track.
    const int arrow = bar.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &bar);
    const int x = image.width() / 2;
    // Both samples lie 4 pixels inside the track. With an arrow of 16 and an image 200 high the
    // track covers rows 16 to 183, and rows 20 and 179 are read. Subtracting from 255 turns
    // brightness into darkness.
    return {255 - qGray(image.pixel(x, arrow + 4)), 255 - qGray(image.pixel(x, image.height() - arrow - 5))};
}

TEST_F(HeadlineDlgTest, TheScrollBarsThumbShowsWhereTheListIs)
{
    harness.Run([](MainWindowHarness& h) {
        std::vector<LinkItem> links;
        // A little longer than the list's view: the thumb fills most of the
        // track.
        for (int i = 0; i < 30; ++i)
            links.push_back(NewLink("http://n.test/" + std::to_string(i), "Headline " + std::to_string(i)));
        h.Post<msg::ShowCurrent>(Links(std::move(links)));
        QTreeView& list = h.List(1001);
        QScrollBar& bar = *list.verticalScrollBar();
        // The view lays out its rows, and shows its bar, from a timer.
        ASSERT_TRUE(QTest::qWaitFor([&bar] { return bar.isVisible(); }, 10'000));
        list.setFocus();

        // The list starts at its first row, so End comes first; otherwise Home would have nothing
        // to move and would prove nothing.
        for (const auto key : {Qt::Key_End, Qt::Key_Home, Qt::Key_End}) {
            QTest::keyClick(&list, key);
            const bool atFirstRow = key == Qt::Key_Home;
            SCOPED_TRACE(atFirstRow ? "at the first row" : "at the last row");
            const int expectedValue = atFirstRow ? bar.minimum() : bar.maximum();
            EXPECT_TRUE(QTest::qWaitFor([&] { return bar.value() == expectedValue; }, 10'000)) << bar.value();
            // The bar counts in rows, so its page step is the number of rows that fit. If 22 of
            // the 30 fit, the view at its end has row 8 at the top.
            EXPECT_EQ(list.indexAt(QPoint(2, 2)).row(), atFirstRow ? 0 : 30 - bar.pageStep());
            // The thumb is the darker part of the bar, at the top of the
            // track for the first row and at its bottom for the last.
            const auto [top, bottom] = TrackEndDarkness(bar);
            // A margin of 30 grey levels is demanded, so that a slight shade difference between
            // two samples of the track does not pass for a thumb.
            if (atFirstRow)
                EXPECT_GT(top, bottom + 30);
            else
                EXPECT_GT(bottom, top + 30);
        }
    });
}

TEST(ScrollThumb, StandsApartFromItsTrackUnderLightAndDarkPalettes)
{
    for (const auto& [name, palette] : LightAndDarkPalettes()) {
        SCOPED_TRACE(name.toStdString());
        // The model is declared before the view and so is destroyed after it. A hundred rows in a
        // view 200 pixels high guarantee a scroll bar and a thumb short enough to leave the lower
        // sample on bare track.
        QStandardItemModel rows(100, 1);
        QTreeView list;
        list.setModel(&rows);
        list.setPalette(palette);
        MakeScrollThumbsStandOut(list);
        list.resize(200, 200);
        list.show();
        QScrollBar& bar = *list.verticalScrollBar();
        ASSERT_TRUE(QTest::qWaitFor([&bar] { return bar.isVisible(); }, 10'000));
        const QImage image = bar.grab().toImage();
        const int arrow = bar.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &bar);
        const int x = image.width() / 2;
        // At the first row the thumb is at the top of the track.
        const QColor thumb = image.pixelColor(x, arrow + 4);
        const QColor track = image.pixelColor(x, image.height() - arrow - 5);
        EXPECT_GE(ContrastRatio(thumb, track), 3.0)
            << thumb.name().toStdString() << " on " << track.name().toStdString();
    }
}

TEST_F(HeadlineDlgTest, LaterBatchesGoAboveEarlierOnesEachInArrivalOrder)
{
    harness.Run([](MainWindowHarness& h) {
        h.Post<msg::ShowCurrent>(Links({NewLink("http://n.test/k", "K"), NewLink("http://n.test/l", "L")}));
        EXPECT_EQ(h.Rows(1001), (Rows{"K", "L"}));
        // The second batch goes in above the first as a block: inserting its links one by one at
        // the top would give N, M, K, L instead.
        h.Post<msg::ShowCurrent>(Links({NewLink("http://n.test/m", "M"), NewLink("http://n.test/n", "N")}));
        EXPECT_EQ(h.Rows(1001), (Rows{"M", "N", "K", "L"}));
        // A link that arrives already archived gets no row and takes no
        // other link's row away.
        h.Post<msg::ShowCurrent>(
            Links({NewLink("http://n.test/o", "O"), NewLink("http://n.test/p", "K", LINK_ARCHIVED)}));
        EXPECT_EQ(h.Rows(1001), (Rows{"O", "M", "N", "K", "L"}));
    });
}

TEST_F(HeadlineDlgTest, ArchivedLinksTakeAwayTheRowWithTheirExactTextAndOnlyTheirOwnLink)
{
    // With immediate archiving off, the double-click below only opens the link, and rows disappear
    // solely through the posted LinksArchived messages.
    AppOptions.ArchiveImediate = 0;
    harness.Run([](MainWindowHarness& h) {
        h.Post<msg::ShowCurrent>(Links({NewLink("http://n.test/a", "Storm"), NewLink("http://n.test/b", "STORM"),
                                        NewLink("http://n.test/c", "Storm"), NewLink("http://n.test/d", "Calm")}));
        // Archiving "Storm" must take one row, the first with that text, and leave "STORM" alone
        // because case counts. A link that has no row is passed over without effect.
        h.Post<msg::LinksArchived>(
            Links({NewLink("http://n.test/a", "Storm"), NewLink("http://n.test/gone", "Not listed")}));
        EXPECT_EQ(h.Rows(1001), (Rows{"STORM", "Storm", "Calm"}));
        // The remaining "Storm" row now belongs to the link that stayed.
        h.SelectRows(1001, {1});
        h.DoubleClickBelowTheRows(1001);
        h.Post<msg::LinksArchived>(Links({NewLink("http://n.test/d", "Calm")}));
        EXPECT_EQ(h.Rows(1001), (Rows{"STORM", "Storm"}));
    });
    // The row left over must open c. If the row of a had gone but its link had stayed behind, a
    // would have been opened here.
    EXPECT_EQ(harness.opened, std::vector<std::string>{"http://n.test/c"});
}

TEST_F(HeadlineDlgTest, DoubleClickOpensTheFirstArrivalAndArchivesItOnlyWhenAskedTo)
{
    for (const int archiveImmediately : {1, 0}) {
        AppOptions.ArchiveImediate = archiveImmediately;
        // Each pass needs a harness of its own, so that the addresses and messages recorded with
        // one setting do not show up in the checks for the other.
        MainWindowHarness h;
        h.Run([](MainWindowHarness& h) {
            h.Post<msg::ShowCurrent>(
                Links({NewLink("http://n.test/first", "Same"), NewLink("http://n.test/other", "Other")}));
            h.Post<msg::ShowCurrent>(Links({NewLink("http://n.test/second", "Same")}));
            // Row 0 came with the second batch and row 1 with the first, although both read
            // "Same".
            ASSERT_EQ(h.Rows(1001), (Rows{"Same", "Same", "Other"}));
            // Nothing selected: nothing happens.
            h.DoubleClickBelowTheRows(1001);
            // Both "Same" rows selected: the top one acts, wherever the
            // double-click lands.
            h.SelectRows(1001, {2, 1, 0});
            h.DoubleClickBelowTheRows(1001);
        });
        SCOPED_TRACE(archiveImmediately);
        // The top row arrived as "second", yet "first" is opened: among links with equal text the
        // earliest arrival is the one that acts. The exact list also shows that three selected
        // rows open one link and that the double-click without a selection opened none.
        EXPECT_EQ(h.opened, std::vector<std::string>{"http://n.test/first"});
        if (archiveImmediately) {
            // The size is asserted before the element is read, because indexing an empty queue
            // would be undefined behaviour.
            ASSERT_EQ(h.toForeground.size(), 1u);
            EXPECT_EQ(h.toForeground[0].id, WM_LINK_SET);
            ASSERT_EQ(LinksOf(h.toForeground[0]).GetSize(), 1);
            LinkItem sent = NewLink("http://n.test/first", "Same");
            sent.isNew = 0;  // it has its row
            EXPECT_EQ(LinksOf(h.toForeground[0])[0], sent);
        } else {
            EXPECT_TRUE(h.toForeground.empty());
        }
    }
}

TEST_F(HeadlineDlgTest, AFailedOpeningIsToldAndTheLinkStaysInTheList)
{
    AppOptions.ArchiveImediate = 1;
    // Declared before Run, so that it is in place when the failure is reported and its texts can
    // still be read afterwards.
    MessageBoxRecorder boxes;
    // The harness still records the address it was asked to open; only the reported result
    // changes.
    harness.openSucceeds = false;
    // The rows are checked in a step of their own, which runs after the step with the double-click
    // has finished.
    harness.Run({
        [](MainWindowHarness& h) {
            h.Post<msg::ShowCurrent>(Links({NewLink("http://n.test/a", "Alpha")}));
            h.SelectRows(1001, {0});
            h.DoubleClickBelowTheRows(1001);
        },
        [](MainWindowHarness& h) { EXPECT_EQ(h.Rows(1001), Rows{"Alpha"}); },
    });
    EXPECT_EQ(harness.opened, std::vector<std::string>{"http://n.test/a"});
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Cannot open http://n.test/a: the handler refused it."});
    EXPECT_TRUE(harness.toForeground.empty()) << "a link that did not open is not archived";
}

TEST_F(HeadlineDlgTest, EnterOnARowOpensItAndTheWindowStaysOpen)
{
    // Begins as false, so a run that breaks off before the end of the step fails as well.
    bool openAfterEnter = false;
    harness.Run([&](MainWindowHarness& h) {
        h.Post<msg::ShowCurrent>(Links({NewLink("http://n.test/a", "A"), NewLink("http://n.test/b", "B")}));
        h.SelectRows(1001, {1});
        h.List(1001).setFocus();
        QTest::keyClick(&h.List(1001), Qt::Key_Return);
        // This Enter goes to the dialog itself, where QDialog would normally press a default
        // button. It must neither close the window nor open a second link, hence the single
        // address expected below.
        QTest::keyClick(&h.Window(), Qt::Key_Enter);
        // Lets a close that was merely queued take effect before the window's state is read.
        QCoreApplication::processEvents();
        openAfterEnter = h.Window().isVisible() && g_pMainWnd.IsSet();
    });
    EXPECT_TRUE(openAfterEnter);
    EXPECT_EQ(harness.opened, std::vector<std::string>{"http://n.test/b"});
}

QTabBar& Tabs(MainWindowHarness& h)
{
    return *h.Window().findChild<TabControl*>()->Bar();
}

TEST_F(HeadlineDlgTest, TheKeyboardSwitchesTabsFromAnywhereInTheWindow)
{
    // The Control keys go round: Ctrl+PageUp on tab 0 leads to tab 1. The arrow keys on the tab
    // strip stop at the ends, so Left on tab 0 stays there.
    const struct {
        const char* focused;  // list, tabs, options or search
        int fromTab;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int toTab;
    } cases[] = {
        {"list", 0, Qt::Key_Tab, Qt::ControlModifier, 1},
        {"list", 1, Qt::Key_Tab, Qt::ControlModifier, 0},
        {"options", 0, Qt::Key_PageDown, Qt::ControlModifier, 1},
        {"search", 1, Qt::Key_PageUp, Qt::ControlModifier, 0},
        {"list", 0, Qt::Key_PageUp, Qt::ControlModifier, 1},
        {"list", 1, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0},
        {"tabs", 0, Qt::Key_Right, Qt::NoModifier, 1},
        {"tabs", 1, Qt::Key_Left, Qt::NoModifier, 0},
        {"tabs", 0, Qt::Key_Left, Qt::NoModifier, 0},
    };
    harness.Run([&](MainWindowHarness& h) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.focused) + " on tab " + std::to_string(c.fromTab) + ", key "
                         + QKeySequence(c.key | c.modifiers).toString().toStdString());
            h.SelectTab(c.fromTab);
            h.Settle();
            const std::string focused = c.focused;
            // The two lists are of different view types, so they are fetched through their common
            // base class. The default target is the list on the tab just selected, since the other
            // one is hidden and could not take the focus.
            QWidget* target = &h.List<QAbstractItemView>(c.fromTab == 0 ? 1001 : 1019);
            if (focused == "tabs")
                target = &Tabs(h);
            else if (focused == "options")
                target = h.Window().findChild<QPushButton*>("control1012");
            else if (focused == "search")
                target = h.Window().findChild<QLineEdit*>();
            target->setFocus(Qt::OtherFocusReason);
            // keyClick delivers the key to the target whether or not it has the focus, so without
            // this check a case could pass without testing the place it names.
            ASSERT_TRUE(target->hasFocus());
            QTest::keyClick(target, c.key, c.modifiers);
            h.Settle();
            EXPECT_EQ(Tabs(h).currentIndex(), c.toTab);
            EXPECT_EQ(h.List(1001).isVisible(), c.toTab == 0);
            EXPECT_EQ(h.ArchiveList().isVisible(), c.toTab == 1);
        }
    });
}

TEST_F(HeadlineDlgTest, TabStopsAtTheTabsBetweenTheListAndTheButtons)
{
    QStringList stops;
    harness.Run([&](MainWindowHarness& h) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&h.Window(), 60'000));
        h.List(1001).setFocus(Qt::TabFocusReason);
        // Four presses go full circle: from the list to the tabs, the two buttons and back to the
        // list.
        for (int i = 0; i < 4; ++i) {
            // Each key is sent to the widget that holds the focus at that moment, so the loop
            // follows the real chain of tab stops.
            QTest::keyClick(h.Window().focusWidget(), Qt::Key_Tab);
            QWidget* focused = h.Window().focusWidget();
            stops << (focused == &Tabs(h) ? QStringLiteral("tabs") : focused->objectName());
        }
    });
    EXPECT_EQ(stops, QStringList({"tabs", "control1012", "control1013", "control1001"}));
}

TEST_F(HeadlineDlgTest, EnterOpensTheFocusedRowWhenNoRowIsSelected)
{
    harness.Run([](MainWindowHarness& h) {
        h.Post<msg::ShowCurrent>(Links({NewLink("http://n.test/a", "A"), NewLink("http://n.test/b", "B")}));
        QTreeView& current = h.List(1001);
        // Tabbed into, the list puts its focus on the first row and
        // selects nothing.
        current.setFocus(Qt::TabFocusReason);
        ASSERT_FALSE(current.selectionModel()->hasSelection());
        QTest::keyClick(&current, Qt::Key_Return);
        // clear() drops the current row as well as the selection. Setting row 1 with NoUpdate then
        // gives a focused row that is not selected, as moving the focus by keyboard can.
        current.selectionModel()->clear();
        current.selectionModel()->setCurrentIndex(current.model()->index(1, 0), QItemSelectionModel::NoUpdate);
        QTest::keyClick(&current, Qt::Key_Enter);
        EXPECT_EQ(h.opened, std::vector<std::string>({"http://n.test/a", "http://n.test/b"}));

        h.SelectTab(1);
        h.Post<msg::ShowArchive>(ArchiveOf(Links(
            {NewLink("http://n.test/old", "Old", LINK_ARCHIVED), NewLink("http://n.test/new", "New", LINK_ARCHIVED)})));
        FlatListView& archive = h.ArchiveList();
        archive.setFocus(Qt::TabFocusReason);
        ASSERT_FALSE(archive.selectionModel()->hasSelection());
        QTest::keyClick(&archive, Qt::Key_Return);
        // Showing the archive tab has already queued a request for the archive, so the message
        // about the opened row is looked for at the back.
        ASSERT_FALSE(h.toArchive.empty());
        EXPECT_EQ(h.toArchive.back().id, WM_OPEN_ARCHIVED);
        // "New" was listed last, but the archive shows the newest first, which puts it on the
        // first row, where the focus lands.
        EXPECT_EQ(dynamic_cast<StringPayload&>(*h.toArchive.back().payload).text, "New");
    });
}

TEST_F(HeadlineDlgTest, TheFocusedRowStandsOutFromTheRowsAroundItUnderLightAndDarkPalettes)
{
    harness.Run([](MainWindowHarness& h) {
        h.Post<msg::ShowCurrent>(
            Links({NewLink("http://n.test/a", "A"), NewLink("http://n.test/b", "B"), NewLink("http://n.test/c", "C")}));
        QTreeView& list = h.List(1001);
        list.setFocus(Qt::TabFocusReason);
        for (const auto& [name, palette] : LightAndDarkPalettes()) {
            SCOPED_TRACE(name.toStdString());
            // The palette is set on the window and reaches the list by inheritance, the way a
            // change of theme would.
            h.Window().setPalette(palette);
            for (const bool selected : {false, true}) {
                SCOPED_TRACE(selected ? "selected" : "not selected");
                const QModelIndex middle = list.model()->index(1, 0);
                // Starts every round without a selection or a current row, so the selected case of
                // one palette cannot leak into the unselected case of the next.
                list.selectionModel()->clear();
                list.selectionModel()->setCurrentIndex(middle, selected ? QItemSelectionModel::Select
                                                                        : QItemSelectionModel::NoUpdate);
                h.Settle();
                const QImage image = list.viewport()->grab().toImage();
                // The middle of three rows is used because the comparison needs a row above it.
                const QRect row = list.visualRect(middle);
                // The frame's top edge, and the row above just over it.
                const QColor frame = image.pixelColor(row.center().x(), row.top());
                const QColor above = image.pixelColor(row.center().x(), row.top() - 2);
                EXPECT_GE(ContrastRatio(frame, above), 3.0)
                    << frame.name().toStdString() << " on " << above.name().toStdString();
            }
        }
    });
}

TEST_F(HeadlineDlgTest, ArchiveTabShowsLoadingUntilTheArchiveArrivesNewestFirst)
{
    harness.Run([](MainWindowHarness& h) {
        h.SelectTab(1);
        // The notice is an ordinary row of the list, so the archive's arrival has to remove it
        // again.
        EXPECT_EQ(h.Rows(1019), (Rows{"Loading Archive..."}));
        EXPECT_TRUE(h.ArchiveList().isVisible());
        EXPECT_FALSE(h.List(1001).isVisible());
        ASSERT_EQ(h.toArchive.size(), 1u);
        EXPECT_EQ(h.toArchive[0].id, WM_GET_ARCHIVE);

        h.Post<msg::ShowArchive>(ArchiveOf(Links(
            {NewLink("http://n.test/x", "X"), NewLink("http://n.test/y", "Y"), NewLink("http://n.test/z", "Z")})));
        EXPECT_EQ(h.Rows(1019), (Rows{"Z", "Y", "X"}));

        // A double-click hands the row's text to the archive worker.
        h.SelectRows(1019, {1});
        h.DoubleClickBelowTheRows(1019);
        ASSERT_EQ(h.toArchive.size(), 2u);
        EXPECT_EQ(h.toArchive[1].id, WM_OPEN_ARCHIVED);
        EXPECT_EQ(dynamic_cast<StringPayload&>(*h.toArchive[1].payload).text, "Y");

        h.SelectTab(0);
        EXPECT_TRUE(h.List(1001).isVisible());
        EXPECT_FALSE(h.ArchiveList().isVisible());
        // The archive list follows the archive worker whichever tab is shown.
        h.Post<msg::ShowArchive>(ArchiveOf(Links({})));
        // An empty archive leaves no rows at all: each ShowArchive replaces the whole content, and
        // the loading notice does not come back.
        EXPECT_TRUE(h.Rows(1019).empty());
    });
}

TEST_F(HeadlineDlgTest, HeadlinesShowAsUtf8AndAreMatchedAsBytes)
{
    // The byte E9 followed by a space is not valid UTF-8, so the row shows U+FFFD in its place
    // while the link keeps the byte.
    const std::string invalid = "Caf\xe9 news";
    harness.Run([&](MainWindowHarness& h) {
        h.Post<msg::ShowCurrent>(
            Links({NewLink("http://n.test/valid", "Caf\xc3\xa9 news"), NewLink("http://n.test/invalid", invalid)}));
        EXPECT_EQ(h.Rows(1001), (Rows{QString::fromUtf8("Caf\xc3\xa9 news"), QStringLiteral("Caf\uFFFD news")}));
        h.SelectRows(1001, {1});
        h.DoubleClickBelowTheRows(1001);
        // The row is found by the stored bytes. The text as shown would not do, since the
        // replacement character no longer tells which byte stood there.
        h.Post<msg::LinksArchived>(Links({NewLink("http://n.test/invalid", invalid)}));
        EXPECT_EQ(h.Rows(1001), (Rows{QString::fromUtf8("Caf\xc3\xa9 news")}));
    });
    EXPECT_EQ(harness.opened, std::vector<std::string>{"http://n.test/invalid"});
}

// Rows show the text as a person reads it; the link keeps its stored bytes,
// by which the archiving finds its row.
TEST_F(HeadlineDlgTest, RowsShowHeadlinesDecodedOnOneLineAndIsolatedButKeepTheirStoredBytes)
{
    // E2 80 AE is U+202E, the right-to-left override, which would make "fdp.exe" read as
    // "exe.pdf". The literal is split because a hex escape takes in every hex digit that follows,
    // and "f" is one. The name override is allowed, as the word is special only in certain places
    // of a declaration.
    const std::string override = "Invoice for you\xe2\x80\xae"
                                 "fdp.exe";
    // Holds U+2028, U+0085 and a DEL character, each of which has to come out as one space. The
    // split before "and" is needed because "a" would otherwise extend the hex escape.
    const std::string twoLines = "Two\xe2\x80\xa8lines\xc2\x85"
                                 "and\x7f"
                                 "more";
    harness.Run([&](MainWindowHarness& h) {
        h.Post<msg::ShowCurrent>(
            Links({NewLink("http://n.test/fear", "Fear &amp; Greed &#x2014; &#0;"),
                   NewLink("http://n.test/rlo", override), NewLink("http://n.test/lines", twoLines)}));
        // Entities are decoded once for display, and the reference to character 0 becomes U+FFFD.
        // The override vanishes without leaving a space.
        EXPECT_EQ(h.Rows(1001), (Rows{QStringLiteral("Fear & Greed \u2014 \uFFFD"),
                                      QStringLiteral("Invoice for youfdp.exe"), QStringLiteral("Two lines and more")}));
        const QAbstractItemModel& rows = *h.List(1001).model();
        // Screen readers get the same cleaned text as the eye.
        EXPECT_EQ(rows.index(1, 0).data(Qt::AccessibleTextRole).toString(), "Invoice for youfdp.exe");
        // The link is posted with its raw bytes, which differ from what the row shows, and must
        // still find that row.
        h.Post<msg::LinksArchived>(Links({NewLink("http://n.test/rlo", override)}));
        EXPECT_EQ(h.Rows(1001),
                  (Rows{QStringLiteral("Fear & Greed \u2014 \uFFFD"), QStringLiteral("Two lines and more")}));
        h.SelectRows(1001, {0});
        h.DoubleClickBelowTheRows(1001);
    });
    EXPECT_EQ(harness.opened, std::vector<std::string>{"http://n.test/fear"});
}

TEST_F(HeadlineDlgTest, ClosingStoresThePositionOnlyWhenLeftAndTopAreNotNegative)
{
    // A place of 0, 0 is still stored, while one negative coordinate is enough to keep both old
    // values, here 7, 9. A minimised window keeps them as well, even though it was moved to a
    // valid place before.
    const struct {
        QPoint movedTo;
        bool minimise;
        QPoint stored;
    } cases[] = {
        {{240, 130}, false, {240, 130}}, {{0, 0}, false, {0, 0}},    {{-20, 130}, false, {7, 9}},
        {{240, -5}, false, {7, 9}},      {{240, 130}, true, {7, 9}},
    };
    for (const auto& c : cases) {
        // Set anew for every case, because the closing in the previous one may have overwritten
        // them.
        AppOptions.WindowX = 7;
        AppOptions.WindowY = 9;
        MainWindowHarness h;
        h.Run([&](MainWindowHarness& h) {
            h.Window().move(c.movedTo);
            if (c.minimise)
                h.Window().showMinimized();
        });
        EXPECT_EQ(QPoint(AppOptions.WindowX, AppOptions.WindowY), c.stored)
            << "moved to " << c.movedTo.x() << "," << c.movedTo.y() << (c.minimise ? ", minimised" : "");
        // The tray icon goes exactly once per run, also when the position was not stored.
        EXPECT_EQ(h.tray.removes, 1);
    }
}

TEST_F(HeadlineDlgTest, AWindowStoredOffEveryScreenOpensOnOneAndKeepsItsStoredPlaceUntilMoved)
{
    for (const bool userMoves : {false, true}) {
        AppOptions.WindowX = 5000;
        AppOptions.WindowY = 9;
        MainWindowHarness h;
        h.Run([&](MainWindowHarness& h) {
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            // The square at the frame's top left corner is what must lie wholly on the screen; the
            // rest of the window is not checked by it.
            const QRect band = QRect(h.Window().frameGeometry().topLeft(), QSize(kReachableBand, kReachableBand));
            EXPECT_TRUE(screen.contains(band)) << "the window can be grabbed";
            // On a screen whose last column is 1919, the window's right edge must lie beyond 1903,
            // so it may not simply be put back at the left or in the middle.
            EXPECT_GT(h.Window().frameGeometry().right(), screen.right() - 16)
                << "as near to the stored place as it fits";
            if (userMoves)
                h.Window().move(30, 40);
        });
        // Left alone, the window keeps 5000, 9 in the options, not the corrected place it was
        // shown at. Only a move replaces the stored value.
        EXPECT_EQ(QPoint(AppOptions.WindowX, AppOptions.WindowY), userMoves ? QPoint(30, 40) : QPoint(5000, 9))
            << (userMoves ? "moved by the user" : "not moved");
    }
}

TEST_F(HeadlineDlgTest, AWindowWhosePlaceThePlatformCannotTellKeepsTheStoredPosition)
{
    // The check is replaced outside this test's own objects, so the previous one is kept and put
    // back on the last line. Nothing in the test body may return early before that, which is why
    // EXPECT and not ASSERT is used.
    const PositionKnownCheck previous = SetPositionKnownCheck([] { return false; });
    AppOptions.WindowX = 7;
    AppOptions.WindowY = 9;
    // 0, 0 is a place that closing would otherwise store, so the old values can survive only
    // because of the replaced check.
    harness.Run([](MainWindowHarness& h) { h.Window().move(0, 0); });
    EXPECT_EQ(QPoint(AppOptions.WindowX, AppOptions.WindowY), QPoint(7, 9));
    SetPositionKnownCheck(previous);
}

TEST_F(HeadlineDlgTest, UpgradeDoneClosesTheWindowTheOrdinaryWay)
{
    AppOptions.WindowX = 7;
    AppOptions.WindowY = 9;
    harness.Run([](MainWindowHarness& h) {
        h.Window().move(30, 40);
        h.Post<msg::UpgradeDone>();
        // Either sign of closing will do: the window is no longer registered, or it is no longer
        // visible.
        EXPECT_FALSE(g_pMainWnd.IsSet() && h.Window().isVisible());
    });
    // The new position in the options shows that the message went through the same closing steps
    // as a user's close, not a shortcut past them.
    EXPECT_EQ(QPoint(AppOptions.WindowX, AppOptions.WindowY), QPoint(30, 40));
    EXPECT_EQ(harness.tray.removes, 1);
}

TEST_F(HeadlineDlgTest, AFileThatCannotBeReadOrSavedIsShownInAMessageBoxWithItsText)
{
    MessageBoxRecorder boxes;
    harness.Run([](MainWindowHarness& h) {
        h.Post<msg::FileUnreadable>(std::make_unique<StringPayload>("Cannot read /p/tw.bin: Permission denied."));
        h.Post<msg::SaveFailed>(std::make_unique<StringPayload>("Cannot save /p/archive.tw: Disk full."));
    });
    // Comparing the whole list checks the order too, and that each message brings up one box with
    // its text unchanged.
    EXPECT_EQ(boxes.texts, (std::vector<std::string>{"Cannot read /p/tw.bin: Permission denied.",
                                                     "Cannot save /p/archive.tw: Disk full."}));
}

}  // namespace
