#include "common/messages.h"
#include "main_window_test.h"
#include "print_qstring.h"
#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTest>
#include <QToolTip>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace {

using Rows = std::vector<QString>;

// The Archive tab's search, count and First seen column, with the locale
// pinned to one whose numbers and dates the tests spell out.
class ArchiveTabTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::system());
        MainWindowTest::TearDown();
    }
};

QLineEdit& SearchField(MainWindowHarness& h)
{
    return *h.Window().findChild<QLineEdit*>("archiveSearch");
}

QString CountText(MainWindowHarness& h)
{
    return h.Window().findChild<QLabel*>("archiveCount")->text();
}

// Oldest first, as the archive worker sends them: the list shows them
// from the harbour down to the café.
std::unique_ptr<CLinkArray> FourLinks()
{
    return Links({NewLink("http://n.test/a", "Caf\xc3\xa9 opens on the quay"),
                  NewLink("http://n.test/weather/b", "Storm warning for the coast"),
                  NewLink("http://n.test/c", "CAFE PRICES RISE"),
                  NewLink("http://n.test/weather/d", "Harbour reopens")});
}

void OpenArchive(MainWindowHarness& h, std::unique_ptr<CLinkArray> links)
{
    h.SelectTab(1);
    h.Post<msg::ShowArchive>(std::move(links));
}

TEST_F(ArchiveTabTest, TheSearchShowsTheLinksWhoseHeadlineOrAddressHoldsTheTextNewestFirst)
{
    const QString cafe = QString::fromUtf8("Caf\xc3\xa9 opens on the quay");
    // One after another, as typed: each text replaces the one before.
    const struct {
        const char* text;
        Rows rows;
        const char* count;
    } steps[] = {
        {"", {"Harbour reopens", "CAFE PRICES RISE", "Storm warning for the coast", cafe}, "4 of 4"},
        {"caf", {"CAFE PRICES RISE", cafe}, "2 of 4"},
        {"caf\xc3\xa9", {cafe}, "1 of 4"},           // extends the last text
        {"CAF\xc3\x89", {cafe}, "1 of 4"},           // the same letters folded
        {"cafe", {"CAFE PRICES RISE"}, "1 of 4"},    // does not extend it
        {"WEATHER/", {"Harbour reopens", "Storm warning for the coast"}, "2 of 4"},  // addresses
        {"weather/d", {"Harbour reopens"}, "1 of 4"},
        {"the qu", {cafe}, "1 of 4"},
        {"quay storm", {}, "0 of 4"},
        {"", {"Harbour reopens", "CAFE PRICES RISE", "Storm warning for the coast", cafe}, "4 of 4"},  // cleared
    };
    harness.Run([&](MainWindowHarness& h) {
        OpenArchive(h, FourLinks());
        for (const auto& step : steps) {
            SCOPED_TRACE(step.text);
            SearchField(h).setText(QString::fromUtf8(step.text));
            EXPECT_EQ(h.Rows(1019), step.rows);
            EXPECT_EQ(CountText(h), step.count);
        }
    });
}

TEST_F(ArchiveTabTest, TheCountGroupsDigitsAsTheLocaleDoesAndIsBlankWhileLoading)
{
    harness.Run([](MainWindowHarness& h) {
        std::vector<LinkItem> links;
        for (int n = 0; n < 1234; ++n)
            links.push_back(NewLink("http://n.test/" + std::to_string(n), "Headline " + std::to_string(n)));
        h.SelectTab(1);
        EXPECT_EQ(SearchField(h).placeholderText(), "Search the archive");
        EXPECT_TRUE(SearchField(h).isClearButtonEnabled());
        EXPECT_EQ(CountText(h), "");
        h.Post<msg::ShowArchive>(Links(std::move(links)));
        EXPECT_EQ(CountText(h), "1,234 of 1,234");
        SearchField(h).setText("headline 99");
        EXPECT_EQ(CountText(h), "11 of 1,234");  // 99 and 990 to 999
    });
}

TEST_F(ArchiveTabTest, AReloadShowsLoadingAndThenKeepsTheSearchApplied)
{
    harness.Run([](MainWindowHarness& h) {
        OpenArchive(h, FourLinks());
        SearchField(h).setText("weather");
        h.SelectTab(0);
        EXPECT_FALSE(SearchField(h).isVisible());
        h.SelectTab(1);
        EXPECT_TRUE(SearchField(h).isVisible());
        EXPECT_EQ(h.Rows(1019), (Rows{"Loading Archive..."}));
        std::unique_ptr<CLinkArray> grown = FourLinks();
        grown->Add(NewLink("http://n.test/weather/e", "Fog"));
        h.Post<msg::ShowArchive>(std::move(grown));
        EXPECT_EQ(SearchField(h).text(), "weather");
        EXPECT_EQ(h.Rows(1019), (Rows{"Fog", "Harbour reopens", "Storm warning for the coast"}));
        EXPECT_EQ(CountText(h), "3 of 5");
    });
}

TEST_F(ArchiveTabTest, EscapeClearsAFieldWithTextAndClosesTheWindowOnlyFromAnEmptyOne)
{
    bool openAfterFirstEscape = false;
    const std::size_t ran = harness.Run({
        [&](MainWindowHarness& h) {
            OpenArchive(h, FourLinks());
            SearchField(h).setFocus();
            QTest::keyClicks(&SearchField(h), "storm");
            ASSERT_EQ(h.Rows(1019), (Rows{"Storm warning for the coast"}));
            QTest::keyClick(&SearchField(h), Qt::Key_Escape);
            QCoreApplication::processEvents();
            openAfterFirstEscape = h.Window().isVisible() && g_pMainWnd.IsSet();
            EXPECT_EQ(SearchField(h).text(), "");
            EXPECT_EQ(h.Rows(1019).size(), 4u);
        },
        [](MainWindowHarness& h) { QTest::keyClick(&SearchField(h), Qt::Key_Escape); },
        [](MainWindowHarness&) {},
    });
    EXPECT_TRUE(openAfterFirstEscape);
    EXPECT_EQ(ran, 2u) << "the second Escape did not close the window";
}

TEST_F(ArchiveTabTest, FirstSeenShowsTheLocalesShortDateAndTime)
{
    const char* const previousZone = std::getenv("TZ");
    const std::optional<std::string> zone = previousZone ? std::optional<std::string>(previousZone) : std::nullopt;
    setenv("TZ", "UTC", 1);
    tzset();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    harness.Run([](MainWindowHarness& h) {
        LinkItem link = NewLink("http://n.test/a", "Hi");
        link.firstSeen = 1'120'435'200;  // 2005-07-04 00:00:00 UTC
        OpenArchive(h, Links({link}));
        const QAbstractItemModel& rows = *h.List(1019).model();
        EXPECT_EQ(rows.headerData(1, Qt::Horizontal).toString(), "First seen");
        EXPECT_EQ(rows.index(0, 1).data().toString(), "04.07.05 00:00");
        // The column is wide enough for its date and time.
        const QRect cell = h.List(1019).visualRect(rows.index(0, 1));
        EXPECT_GT(cell.width(), h.List(1019).fontMetrics().horizontalAdvance("04.07.05 00:00"));
    });
    if (zone)
        setenv("TZ", zone->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(ArchiveTabTest, AFilteredRowOpensAndCopiesItsOwnHeadline)
{
    harness.Run([](MainWindowHarness& h) {
        OpenArchive(h, FourLinks());
        SearchField(h).setText("weather");
        QTreeView& list = h.List(1019);
        const QModelIndex storm = list.model()->index(1, 1);
        ASSERT_EQ(storm.siblingAtColumn(0).data().toString(), "Storm warning for the coast");

        // A click on the row's date, then Ctrl+C: the row's headline and
        // address are copied.
        list.setFocus();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(storm).center());
        QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "Storm warning for the coast\thttp://n.test/weather/b");

        h.DoubleClickBelowTheRows(1019);
        QTest::keyClick(&list, Qt::Key_Return);
    });
    ASSERT_EQ(harness.toArchive.size(), 3u);
    for (std::size_t n : {1u, 2u}) {
        EXPECT_EQ(harness.toArchive[n].id, WM_OPEN_ARCHIVED);
        EXPECT_EQ(dynamic_cast<StringPayload&>(*harness.toArchive[n].payload).text, "Storm warning for the coast");
    }
}

TEST_F(ArchiveTabTest, CtrlFLeadsToTheSearchFieldAndTabOnToTheList)
{
    harness.Run([](MainWindowHarness& h) {
        h.Window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&h.Window(), 60'000));
        h.List(1001).setFocus();
        QTest::keyClick(&h.List(1001), Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(h.List(1019).isVisible());
        EXPECT_EQ(QApplication::focusWidget(), &SearchField(h));
        QTest::keyClick(&SearchField(h), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), &h.List(1019));
    });
}

QMenu* OpenMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

std::vector<QString> Entries(const QMenu& menu)
{
    std::vector<QString> entries;
    for (const QAction* action : menu.actions())
        entries.push_back(action->isSeparator() ? QStringLiteral("---") : action->text());
    return entries;
}

QAction& Entry(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text)
            return *action;
    }
    throw std::logic_error("the menu has no entry " + text.toStdString());
}

// The ways to ask for the row menu on the row at `index`: a right click on
// it, the request that the platform makes of the Menu key, which goes to
// the list with the row focused, or Shift+F10 there.
struct MenuRequest {
    const char* name;
    std::function<void(QTreeView&, const QModelIndex&)> request;
    bool fromKeyboard;
};

const MenuRequest kMenuRequests[] = {
    {"right click",
     [](QTreeView& list, const QModelIndex& index) {
         const QPoint at = list.visualRect(index).center();
         QContextMenuEvent click(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
         QApplication::sendEvent(list.viewport(), &click);
     },
     false},
    {"Menu key",
     [](QTreeView& list, const QModelIndex& index) {
         list.setCurrentIndex(index);
         QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(2, 2), list.mapToGlobal(QPoint(2, 2)));
         QApplication::sendEvent(&list, &key);
     },
     true},
    {"Shift+F10",
     [](QTreeView& list, const QModelIndex& index) {
         list.setCurrentIndex(index);
         QTest::keyClick(&list, Qt::Key_F10, Qt::ShiftModifier);
     },
     true},
};

// Opens the row menu on the Storm warning's row, third from the top, and
// picks `entry`.
void PickOnStorm(MainWindowHarness& h, const MenuRequest& way, const QString& entry)
{
    QTreeView& list = h.List(1019);
    list.setFocus();
    way.request(list, list.model()->index(2, 0));
    QMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr) << "no menu opened";
    Entry(*menu, entry).trigger();
    menu->hide();
    h.Settle();
}

TEST_F(ArchiveTabTest, TheRowMenuOpensCopiesTheRowItWasAskedForByMouseOrKeyboard)
{
    const std::vector<QString> entries{"Open", "Copy Link", "Copy Headline"};
    for (const MenuRequest& way : kMenuRequests) {
        SCOPED_TRACE(way.name);
        MainWindowHarness h;
        h.Run([&](MainWindowHarness& h) {
            OpenArchive(h, FourLinks());
            // The menu acts on the row it was asked for, not on the selection.
            h.SelectRows(1019, {0});
            QTreeView& list = h.List(1019);
            list.setFocus();
            way.request(list, list.model()->index(2, 0));
            QMenu* menu = OpenMenu();
            ASSERT_NE(menu, nullptr) << "no menu opened";
            EXPECT_EQ(Entries(*menu), entries);
            // From the keyboard the menu starts on its first entry.
            if (way.fromKeyboard) {
                ASSERT_NE(menu->activeAction(), nullptr);
                EXPECT_EQ(menu->activeAction()->text(), "Open");
            }
            menu->hide();

            PickOnStorm(h, way, "Copy Link");
            EXPECT_EQ(QGuiApplication::clipboard()->text(), "http://n.test/weather/b");
            PickOnStorm(h, way, "Copy Headline");
            EXPECT_EQ(QGuiApplication::clipboard()->text(), "Storm warning for the coast");
            PickOnStorm(h, way, "Open");
        });
        ASSERT_EQ(h.toArchive.size(), 2u);
        EXPECT_EQ(h.toArchive[1].id, WM_OPEN_ARCHIVED);
        EXPECT_EQ(dynamic_cast<StringPayload&>(*h.toArchive[1].payload).text, "Storm warning for the coast");
    }
}

TEST_F(ArchiveTabTest, CtrlCCopiesEverySelectedRowAsAHeadlineAndAnAddressALine)
{
    harness.Run([](MainWindowHarness& h) {
        OpenArchive(h, FourLinks());
        QTreeView& list = h.List(1019);
        list.setFocus();
        h.SelectRows(1019, {3, 0, 2});
        QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(),
                  QString::fromUtf8("Harbour reopens\thttp://n.test/weather/d\n"
                                    "Storm warning for the coast\thttp://n.test/weather/b\n"
                                    "Caf\xc3\xa9 opens on the quay\thttp://n.test/a"));
    });
}

TEST_F(ArchiveTabTest, EscapeInTheRowMenuClosesTheMenuAndKeepsTheWindow)
{
    bool menuClosed = false;
    bool windowOpen = false;
    const std::size_t ran = harness.Run({
        [](MainWindowHarness& h) {
            OpenArchive(h, FourLinks());
            h.List(1019).setFocus();
            kMenuRequests[1].request(h.List(1019), h.List(1019).model()->index(0, 0));
            ASSERT_NE(OpenMenu(), nullptr);
            QTest::keyClick(OpenMenu(), Qt::Key_Escape);
        },
        [&](MainWindowHarness& h) {
            menuClosed = OpenMenu() == nullptr;
            windowOpen = h.Window().isVisible() && g_pMainWnd.IsSet();
        },
    });
    EXPECT_EQ(ran, 2u) << "Escape in the menu closed the window";
    EXPECT_TRUE(menuClosed);
    EXPECT_TRUE(windowOpen);
}

// The tooltip the list shows with the pointer resting on `index`; empty
// when none shows.
QString ToolTipAt(QTreeView& list, const QModelIndex& index)
{
    QToolTip::hideText();
    EXPECT_TRUE(ProcessEventsUntil([] { return !QToolTip::isVisible(); }));
    const QPoint at = list.visualRect(index).center();
    QHelpEvent rest(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &rest);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST_F(ArchiveTabTest, AHeadlineCutToItsColumnShowsWholeWithItsAddressAsATooltip)
{
    const std::string longHeadline =
        "Harbour reopens after a winter of repairs to the sea wall, the quay and the old lighthouse, "
        "and the ferry to the islands runs again from Monday with a timetable for the whole summer";
    harness.Run([&](MainWindowHarness& h) {
        OpenArchive(h, Links({NewLink("http://n.test/long", longHeadline), NewLink("http://n.test/fog", "Fog")}));
        QTreeView& list = h.List(1019);
        const QAbstractItemModel& rows = *list.model();
        ASSERT_LT(list.visualRect(rows.index(1, 0)).width(),
                  list.fontMetrics().horizontalAdvance(QString::fromStdString(longHeadline)));
        const struct {
            const char* name;
            QModelIndex cell;
            QString tooltip;
        } cases[] = {
            {"the cut headline", rows.index(1, 0), QString::fromStdString(longHeadline + "\nhttp://n.test/long")},
            {"a headline shown whole", rows.index(0, 0), ""},
            {"the date beside a cut headline", rows.index(1, 1), ""},
        };
        for (const auto& c : cases)
            EXPECT_EQ(ToolTipAt(list, c.cell), c.tooltip) << c.name;
        EXPECT_EQ(rows.index(1, 0).data(Qt::ToolTipRole), QVariant());
    });
}

void ClickHeading(MainWindowHarness& h, int column)
{
    QHeaderView& header = *h.List(1019).header();
    const QPoint at(header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, at);
}

// Oldest first, as the archive worker sends them; two headlines the same
// but for case, two links first seen at the same time, and a letter beyond
// ASCII, which folds to a code point after every ASCII one.
std::unique_ptr<CLinkArray> LinksToSort()
{
    const auto link = [](const char* url, const char* headline, std::int64_t firstSeen) {
        LinkItem item = NewLink(url, headline);
        item.firstSeen = firstSeen;
        return item;
    };
    return Links({link("http://n.test/1", "banana", 300), link("http://n.test/2", "Apple", 100),
                  link("http://n.test/3", "\xc4\x86" "evapi", 200), link("http://n.test/4", "BANANA", 300),
                  link("http://n.test/5", "cherry", 50)});
}

TEST_F(ArchiveTabTest, AClickOnAHeadingSortsByItsColumnBothWaysAndAnEmptiedSearchShowsNewestFirstAgain)
{
    const QString cevapi = QString::fromUtf8("\xc4\x86" "evapi");
    const Rows newestFirst{"cherry", "BANANA", cevapi, "Apple", "banana"};
    // One after another; ties keep the archive's order, newest first.
    const struct {
        const char* name;
        std::function<void(MainWindowHarness&)> act;
        Rows rows;
        int indicator;
        Qt::SortOrder order;
    } steps[] = {
        {"as the archive came", [](MainWindowHarness&) {}, newestFirst, -1, Qt::DescendingOrder},
        {"headline", [](MainWindowHarness& h) { ClickHeading(h, 0); },
         {"Apple", "BANANA", "banana", "cherry", cevapi}, 0, Qt::AscendingOrder},
        {"headline again", [](MainWindowHarness& h) { ClickHeading(h, 0); },
         {cevapi, "cherry", "BANANA", "banana", "Apple"}, 0, Qt::DescendingOrder},
        {"reloaded", [](MainWindowHarness& h) { h.SelectTab(0); OpenArchive(h, LinksToSort()); },
         {cevapi, "cherry", "BANANA", "banana", "Apple"}, 0, Qt::DescendingOrder},
        {"first seen", [](MainWindowHarness& h) { ClickHeading(h, 1); },
         {"BANANA", "banana", cevapi, "Apple", "cherry"}, 1, Qt::DescendingOrder},
        {"first seen again", [](MainWindowHarness& h) { ClickHeading(h, 1); },
         {"cherry", "Apple", cevapi, "BANANA", "banana"}, 1, Qt::AscendingOrder},
        {"searched", [](MainWindowHarness& h) { SearchField(h).setText("ana"); },
         {"BANANA", "banana"}, 1, Qt::AscendingOrder},
        {"search widened", [](MainWindowHarness& h) { SearchField(h).setText("a"); },
         {"Apple", cevapi, "BANANA", "banana"}, 1, Qt::AscendingOrder},
        {"search emptied", [](MainWindowHarness& h) { SearchField(h).clear(); }, newestFirst, -1,
         Qt::DescendingOrder},
    };
    harness.Run([&](MainWindowHarness& h) {
        OpenArchive(h, LinksToSort());
        const QHeaderView& header = *h.List(1019).header();
        EXPECT_TRUE(header.isSortIndicatorShown());
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            step.act(h);
            EXPECT_EQ(h.Rows(1019), step.rows);
            EXPECT_EQ(header.sortIndicatorSection(), step.indicator);
            if (step.indicator >= 0) {
                EXPECT_EQ(header.sortIndicatorOrder(), step.order);
            }
        }
        // The First seen column's cells follow their rows.
        EXPECT_EQ(h.List(1019).model()->index(0, 1).data().toString(),
                  QLocale().toString(QDateTime::fromSecsSinceEpoch(50), QLocale::ShortFormat));
    });
}

}  // namespace
