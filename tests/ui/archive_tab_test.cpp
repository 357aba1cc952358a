/*
 * Drives the Archive tab through a real main window: its search and count, sorting, row menu,
 * copying, tooltips and export. A test runs steps inside the harness's loop, posts an archive to
 * the tab as the archive worker would, acts on the widgets with mouse and keyboard events, and
 * compares the list's rows, the clipboard, the files written or the messages sent to the worker.
 * Large archives make a search, sort or export last, so that a test can act before it ends; such
 * tests wait on the model's SearchRuns(). Modal dialogs hold up the step that opened them, so
 * timers started beforehand answer them.
 */
#include "common/messages.h"
#include "framework/widgets/win_app.h"
#include "main_window_test.h"
#include "print_qstring.h"
#include "support/message_box_recorder.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"
#include "ui/archive_list_model.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<QString>;

// The Archive tab's search, count and First seen column, with the locale
// pinned to one whose numbers and dates the tests spell out.
class ArchiveTabTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The default locale is shared by the whole process and is picked up by QLocale objects
        // made later, so it is set before a test runs its harness.
        MainWindowTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        // Puts back the system's locale, also after a test that set another one itself, so that
        // later tests do not inherit it.
        QLocale::setDefault(QLocale::system());
        MainWindowTest::TearDown();
    }
};

QLineEdit& SearchField(MainWindowHarness& h)
{
    // Looked up by object name at each call, so it fits whichever window the harness has open. The
    // result is dereferenced at once: the window must hold such a field.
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
    // "caf" is in two headlines, but with its accent in one, and "weather" is in no headline, just
    // in two addresses, so a search shows which of the two it went by.
    return Links({NewLink("http://n.test/a", "Caf\xc3\xa9 opens on the quay"),
                  NewLink("http://n.test/weather/b", "Storm warning for the coast"),
                  NewLink("http://n.test/c", "CAFE PRICES RISE"),
                  NewLink("http://n.test/weather/d", "Harbour reopens")});
}

void OpenArchive(MainWindowHarness& h, std::unique_ptr<CLinkArray> links)
{
    // The tab is picked before the archive is posted, since the tab shows an archive while it is
    // the one picked and drops it when another is.
    h.SelectTab(1);
    h.Post<msg::ShowArchive>(ArchiveOf(std::move(links)));
}

TEST_F(ArchiveTabTest, TheSearchShowsTheLinksWhoseHeadlineOrAddressHoldsTheTextNewestFirst)
{
    // The bytes are UTF-8 for an e with an acute accent. Case is folded in a search but accents
    // are not, so "cafe" leaves this headline out while "CAF\xc3\x89" finds it.
    const QString cafe = QString::fromUtf8("Caf\xc3\xa9 opens on the quay");
    // One after another, as typed: each text replaces the one before.
    const struct {
        const char* text;
        Rows rows;
        const char* count;
    } steps[] = {
        {"", {"Harbour reopens", "CAFE PRICES RISE", "Storm warning for the coast", cafe}, "4 of 4"},
        {"caf", {"CAFE PRICES RISE", cafe}, "2 of 4"},
        {"caf\xc3\xa9", {cafe}, "1 of 4"},                                           // extends the last text
        {"CAF\xc3\x89", {cafe}, "1 of 4"},                                           // the same letters folded
        {"cafe", {"CAFE PRICES RISE"}, "1 of 4"},                                    // does not extend it
        {"WEATHER/", {"Harbour reopens", "Storm warning for the coast"}, "2 of 4"},  // addresses
        {"weather/d", {"Harbour reopens"}, "1 of 4"},
        {"the qu", {cafe}, "1 of 4"},
        {"quay storm", {}, "0 of 4"},
        {"", {"Harbour reopens", "CAFE PRICES RISE", "Storm warning for the coast", cafe}, "4 of 4"},  // cleared
    };
    harness.Run([&](MainWindowHarness& h) {
        OpenArchive(h, FourLinks());
        // All the steps run on one window with no clearing between them, so a step also checks the
        // change from the text before it. "quay storm" finds nothing because the text is looked
        // for as one piece, and not word by word.
        for (const auto& step : steps) {
            SCOPED_TRACE(step.text);
            SearchField(h).setText(QString::fromUtf8(step.text));
            EXPECT_EQ(h.Rows(1019), step.rows);
            EXPECT_EQ(CountText(h), step.count);
        }
    });
}

// Links numbered from `from` on, oldest first, each with its number in its
// headline and its address.
std::vector<LinkItem> NumberedLinks(int from, int to, const std::string& mark = "")
{
    // `to` itself is left out: from 0 to 3 gives the links 0, 1 and 2. `mark` goes into the
    // headline alone.
    std::vector<LinkItem> links;
    for (int n = from; n < to; ++n)
        links.push_back(NewLink("http://n.test/" + std::to_string(n), "Headline " + std::to_string(n) + mark));
    return links;
}

// The headlines, newest first, of the links that hold `text`.
Rows HeadlinesHolding(const std::vector<LinkItem>& links, const std::string& text)
{
    // Works out the expected rows without the model, walking backwards to get the newest first.
    // The match here is by exact bytes, unlike the tab's own, so `text` must be in the case the
    // links use; an empty text finds every link.
    Rows rows;
    for (auto link = links.rbegin(); link != links.rend(); ++link) {
        if (link->headline.find(text) != std::string::npos || link->url.find(text) != std::string::npos)
            rows.push_back(QString::fromStdString(link->headline));
    }
    return rows;
}

// A search of a large archive runs while the list stays as it was; what
// comes before its result (another keystroke, a fresh archive) types it
// over, and only the last search asked for ever shows, on the last archive.
TEST_F(ArchiveTabTest, ALongSearchShowsOnlyTheResultOfTheLastKeystrokeOnTheLastArchive)
{
    // Long enough that the search is still running when setText returns, which the test checks
    // through SearchRuns().
    constexpr int kLinks = 150'000;
    const std::vector<LinkItem> links = NumberedLinks(0, kLinks);
    const std::vector<LinkItem> grown = [&] {
        std::vector<LinkItem> more = links;
        // The three links added hold "4444" in their headlines through the mark. That search finds
        // 33 links in the old archive and 36 in the grown one, so the number of rows tells on
        // which archive a result was made.
        for (const LinkItem& link : NumberedLinks(kLinks, kLinks + 3, " 4444"))
            more.push_back(link);
        return more;
    }();
    const struct {
        const char* what;
        const char* first;
        const char* second;   // typed before the first has shown
        bool archiveArrives;  // before the first has shown
        std::vector<LinkItem> shownAtLast;
        const char* found;
    } cases[] = {
        {"a second keystroke", "7", "12345", false, links, "12345"},
        {"a second keystroke that extends the first", "4", "44", false, links, "44"},
        {"a fresh archive", "4444", nullptr, true, grown, "4444"},
    };
    harness.Run([&](MainWindowHarness& h) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            h.SelectTab(0);
            SearchField(h).clear();
            OpenArchive(h, Links(links));
            // Casting to a reference throws if the list has another kind of model, so the test
            // cannot go on with a null one.
            auto& model = dynamic_cast<ArchiveListModel&>(*h.ArchiveList().model());
            ASSERT_EQ(model.rowCount(), kLinks);
            // Notes the number of rows at each reset of the model, so that a result which showed
            // for a moment and was then replaced is still caught.
            std::vector<int> shownCounts;
            const QMetaObject::Connection resets = QObject::connect(&model, &QAbstractItemModel::modelReset,
                                                                    [&] { shownCounts.push_back(model.rowCount()); });

            // Queued ahead of the search's result, the archive comes first.
            if (c.archiveArrives)
                ::Post<msg::ShowArchive>(g_pMainWnd, ArchiveOf(Links(grown)));
            // The fresh archive is still waiting in the queue at this point, so this search starts
            // on the old one and has to be made again once the archive is taken.
            SearchField(h).setText(c.first);
            EXPECT_TRUE(model.SearchRuns());
            EXPECT_EQ(model.rowCount(), kLinks) << "the list waited for the search";
            if (c.second)
                SearchField(h).setText(c.second);
            // The wait runs the event loop, without which the posted archive and the end of the
            // search would not reach the model.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !model.SearchRuns(); }, 60'000));
            h.Settle();
            // The connected lambda writes to shownCounts, which ends with this round of the loop
            // while the model lives on into the next one.
            QObject::disconnect(resets);

            // For "12345" these are 12 links: 12345, 112345 and 123450 to 123459.
            const Rows expected = HeadlinesHolding(c.shownAtLast, c.found);
            EXPECT_EQ(h.Rows(1019), expected);
            ASSERT_FALSE(shownCounts.empty());
            EXPECT_EQ(shownCounts.back(), static_cast<int>(expected.size()));
            const int typedOver = static_cast<int>(HeadlinesHolding(links, c.first).size());
            // Results are told apart by their number of rows, so the check has a meaning just
            // where the two numbers differ, as with 33 and 36 for the fresh archive.
            if (typedOver != static_cast<int>(expected.size())) {
                EXPECT_EQ(std::count(shownCounts.begin(), shownCounts.end(), typedOver), 0)
                    << "the search typed over showed";
            }
        }
    });
}

TEST_F(ArchiveTabTest, TheCountGroupsDigitsAsTheLocaleDoesAndIsBlankWhileLoading)
{
    harness.Run([](MainWindowHarness& h) {
        std::vector<LinkItem> links;
        // Just past a thousand, so that the count needs a group separator, which is a comma in the
        // locale that SetUp pins.
        for (int n = 0; n < 1234; ++n)
            links.push_back(NewLink("http://n.test/" + std::to_string(n), "Headline " + std::to_string(n)));
        h.SelectTab(1);
        EXPECT_EQ(SearchField(h).placeholderText(), "Search the archive");
        EXPECT_TRUE(SearchField(h).isClearButtonEnabled());
        // No archive has come yet. The count stays blank then, unlike for an archive that came and
        // is empty, which would read as a number.
        EXPECT_EQ(CountText(h), "");
        h.Post<msg::ShowArchive>(ArchiveOf(Links(std::move(links))));
        EXPECT_EQ(CountText(h), "1,234 of 1,234");
        SearchField(h).setText("headline 99");
        EXPECT_EQ(CountText(h), "11 of 1,234");  // 99 and 990 to 999
    });
}

// Also in an archive long enough that its search runs beside the window,
// where a row reads as it reads before any search has made the forms.
TEST_F(ArchiveTabTest, RowsAndTheSearchGoByTheHeadlineAsItReads)
{
    harness.Run([&](MainWindowHarness& h) {
        // With none and with 30,000 older links the same two links are on top, so both lengths of
        // archive go through the same checks.
        for (const int older : {0, 30'000}) {
            SCOPED_TRACE(older);
            h.SelectTab(0);
            SearchField(h).clear();
            std::vector<LinkItem> links = NumberedLinks(0, older);
            links.push_back(NewLink("http://n.test/amp", "Fear &amp; Greed"));
            // The three bytes after "elpmaxe" are U+202E, the right-to-left override. The literal
            // is split there so that the letters after it are not read as part of the escape.
            links.push_back(NewLink("http://n.test/rlo", "gro.elpmaxe\xe2\x80\xae"
                                                         "Mac &amp; i"));
            OpenArchive(h, Links(links));
            auto& model = dynamic_cast<ArchiveListModel&>(*h.ArchiveList().model());
            const Rows shown = h.Rows(1019);
            ASSERT_EQ(shown.size(), links.size());
            // The link added last comes first. The override is gone from the text and the entity
            // reads as a plain ampersand.
            EXPECT_EQ(Rows(shown.begin(), shown.begin() + 2), (Rows{"gro.elpmaxeMac & i", "Fear & Greed"}));
            EXPECT_EQ(model.index(0, 0).data(Qt::AccessibleTextRole).toString(), "gro.elpmaxeMac & i");
            // Read before any search has run on this archive; the same is asked of the other
            // headline after the searches.
            EXPECT_EQ(model.RowAt(1).headlineAsRead, "Fear & Greed");
            // "amp;" finds nothing because the entity is matched as it reads, and the address that
            // ends in "amp" has no semicolon. "elpmaxemac" matches across the place where the
            // override stood.
            const struct {
                const char* text;
                Rows rows;
            } searches[] = {
                {"fear & greed", {"Fear & Greed"}},
                {"& i", {"gro.elpmaxeMac & i"}},
                {"amp;", {}},
                {"elpmaxemac", {"gro.elpmaxeMac & i"}},
            };
            for (const auto& search : searches) {
                SCOPED_TRACE(search.text);
                SearchField(h).setText(QString::fromUtf8(search.text));
                // Returns at once when the search ended within setText, and otherwise runs the
                // loop until its result has come.
                ASSERT_TRUE(QTest::qWaitFor([&] { return !model.SearchRuns(); }, 60'000));
                EXPECT_EQ(h.Rows(1019), search.rows);
            }
            // The last search left this link as the one row, so row 0 is the right one to ask for,
            // and its text is the same as before the searches.
            EXPECT_EQ(model.RowAt(0).headlineAsRead, "gro.elpmaxeMac & i");
        }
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
        // Leaving the tab let the archive go, so on return a single row says that it is loading,
        // though the field still holds its text.
        EXPECT_EQ(h.Rows(1019), (Rows{"Loading Archive..."}));
        std::unique_ptr<CLinkArray> grown = FourLinks();
        // "weather" is in the new link's address and not in its headline, so it passes the search
        // kept from before: 3 of now 5 links.
        grown->Add(NewLink("http://n.test/weather/e", "Fog"));
        h.Post<msg::ShowArchive>(ArchiveOf(std::move(grown)));
        EXPECT_EQ(SearchField(h).text(), "weather");
        EXPECT_EQ(h.Rows(1019), (Rows{"Fog", "Harbour reopens", "Storm warning for the coast"}));
        EXPECT_EQ(CountText(h), "3 of 5");
    });
}

TEST_F(ArchiveTabTest, EscapeClearsAFieldWithTextAndClosesTheWindowOnlyFromAnEmptyOne)
{
    bool openAfterFirstEscape = false;
    // Run returns how many steps ran, and stops once the window has closed. The empty third step
    // is there to be missed: a count of 3 would mean that the second Escape left the window open.
    const std::size_t ran = harness.Run({
        [&](MainWindowHarness& h) {
            OpenArchive(h, FourLinks());
            SearchField(h).setFocus();
            QTest::keyClicks(&SearchField(h), "storm");
            ASSERT_EQ(h.Rows(1019), (Rows{"Storm warning for the coast"}));
            QTest::keyClick(&SearchField(h), Qt::Key_Escape);
            // A close that the key set off through the event queue would happen here, before the
            // window is looked at.
            QCoreApplication::processEvents();
            // Noted in a variable outside the steps and checked after the run. It starts as false,
            // so a step that ends early also fails the test.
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
    // The pointer from getenv may go stale at the setenv below, so the text is copied. An empty
    // optional stands for a variable that was not set, which is not the same as one set to
    // nothing.
    const std::optional<std::string> zone = previousZone ? std::optional<std::string>(previousZone) : std::nullopt;
    setenv("TZ", "UTC", 1);
    // Makes the C library read TZ again; changing the variable alone need not change the zone in
    // use.
    tzset();
    // Replaces the locale from SetUp for this test, so that the order of day, month and year and
    // the dots show that the locale's format is used. TearDown puts the system's locale back.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    harness.Run([](MainWindowHarness& h) {
        LinkItem link = NewLink("http://n.test/a", "Hi");
        link.firstSeen = 1'120'435'200;  // 2005-07-04 00:00:00 UTC
        OpenArchive(h, Links({link}));
        const QAbstractItemModel& rows = *h.ArchiveList().model();
        EXPECT_EQ(rows.headerData(1, Qt::Horizontal).toString(), "First seen");
        EXPECT_EQ(rows.index(0, 1).data().toString(), "04.07.05 00:00");
        // The column is wide enough for its date and time.
        const QRect cell = h.ArchiveList().visualRect(rows.index(0, 1));
        EXPECT_GT(cell.width(), h.ArchiveList().fontMetrics().horizontalAdvance("04.07.05 00:00"));
    });
    // A zone that was not set is removed again and not set to an empty text, and tzset then brings
    // the C library back in line.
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
        FlatListView& list = h.ArchiveList();
        // In the filtered list "Harbour reopens" is row 0 and the storm row 1, while in the whole
        // archive the storm is row 2. A mix-up of the two numberings would copy or open another
        // link. Column 1 holds the date.
        const QModelIndex storm = list.model()->index(1, 1);
        ASSERT_EQ(InsideIsolation(storm.siblingAtColumn(0).data().toString()), "Storm warning for the coast");

        // A click on the row's date, then Ctrl+C: the row's headline and
        // address are copied.
        list.setFocus();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(storm).center());
        QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "Storm warning for the coast\thttp://n.test/weather/b");

        // The double click lands on no row and still opens the current one, which the click above
        // set; Return opens the same row. Each sends one message.
        h.DoubleClickBelowTheRows(1019);
        QTest::keyClick(&list, Qt::Key_Return);
    });
    // The first message is there before either of the two opens, so the opens are looked for at 1
    // and 2.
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
        // Qt gives focusWidget() for the active window, so the focus checks below need the window
        // to be active first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&h.Window(), 60'000));
        // Starts from a list other than the archive's and picks no tab, so Ctrl+F itself has to
        // bring the Archive tab up as well as move the focus.
        h.List(1001).setFocus();
        QTest::keyClick(&h.List(1001), Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(h.ArchiveList().isVisible());
        EXPECT_EQ(QApplication::focusWidget(), &SearchField(h));
        QTest::keyClick(&SearchField(h), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), &h.ArchiveList());
    });
}

QMenu* OpenMenu()
{
    // Gives null both when no popup is open and when the open one is not a menu.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

std::vector<QString> Entries(const QMenu& menu)
{
    // A separator has no text of its own, so it is written as "---" to have its place in the order
    // compared too.
    std::vector<QString> entries;
    for (const QAction* action : menu.actions())
        entries.push_back(action->isSeparator() ? QStringLiteral("---") : action->text());
    return entries;
}

QAction& Entry(const QMenu& menu, const QString& text)
{
    // The whole text must match. A missing entry throws, so that the caller can use the reference
    // without a check.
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
    // Takes the list and the index of the row to ask for; the keyboard ways make that row the
    // current one first.
    std::function<void(FlatListView&, const QModelIndex&)> request;
    bool fromKeyboard;
};

// Other tests pick an entry by its place, 0 for the right click and 1 for the Menu key, so the
// order must stay.
const MenuRequest kMenuRequests[] = {
    {"right click",
     [](FlatListView& list, const QModelIndex& index) {
         // The event carries its point twice, in the viewport's coordinates and in the screen's,
         // and both must name the same place.
         const QPoint at = list.visualRect(index).center();
         QContextMenuEvent click(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
         QApplication::sendEvent(list.viewport(), &click);
     },
     false},
    {"Menu key",
     [](FlatListView& list, const QModelIndex& index) {
         // The request has no row in it and its point is near the list's corner, so the menu has
         // to go by the current row. It is sent to the list itself and not to the viewport, as a
         // key request would be.
         list.setCurrentIndex(index);
         QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(2, 2), list.mapToGlobal(QPoint(2, 2)));
         QApplication::sendEvent(&list, &key);
     },
     true},
    {"Shift+F10",
     [](FlatListView& list, const QModelIndex& index) {
         list.setCurrentIndex(index);
         QTest::keyClick(&list, Qt::Key_F10, Qt::ShiftModifier);
     },
     true},
};

// Opens the row menu on the Storm warning's row, third from the top, and
// picks `entry`.
void PickOnStorm(MainWindowHarness& h, const MenuRequest& way, const QString& entry)
{
    FlatListView& list = h.ArchiveList();
    list.setFocus();
    // Row 2 of FourLinks shown newest first, below "Harbour reopens" and "CAFE PRICES RISE". This
    // holds while no search or sort is in force.
    way.request(list, list.model()->index(2, 0));
    QMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr) << "no menu opened";
    // Triggering the action does not close the menu as a click would, so it is hidden by hand.
    // Otherwise it would still be the active popup when the next menu is asked for.
    Entry(*menu, entry).trigger();
    menu->hide();
    h.Settle();
}

TEST_F(ArchiveTabTest, TheRowMenuOpensCopiesTheRowItWasAskedForByMouseOrKeyboard)
{
    const std::vector<QString> entries{"Open", "Copy Link", "Copy Headline", "---",
                                       QString::fromUtf8("Export Archive\xe2\x80\xa6")};
    for (const MenuRequest& way : kMenuRequests) {
        SCOPED_TRACE(way.name);
        // A harness of its own for each way, in place of the fixture's, so that the messages
        // counted at the end are from this way alone.
        MainWindowHarness h;
        h.Run([&](MainWindowHarness& h) {
            OpenArchive(h, FourLinks());
            // The menu acts on the row it was asked for, not on the selection.
            h.SelectRows(1019, {0});
            FlatListView& list = h.ArchiveList();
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
            // The menu looked at here must be gone before PickOnStorm asks for one of its own.
            menu->hide();

            PickOnStorm(h, way, "Copy Link");
            EXPECT_EQ(QGuiApplication::clipboard()->text(), "http://n.test/weather/b");
            PickOnStorm(h, way, "Copy Headline");
            EXPECT_EQ(QGuiApplication::clipboard()->text(), "Storm warning for the coast");
            PickOnStorm(h, way, "Open");
        });
        // The two copies send nothing to the archive worker, so one message from "Open" follows
        // the one that was there first.
        ASSERT_EQ(h.toArchive.size(), 2u);
        EXPECT_EQ(h.toArchive[1].id, WM_OPEN_ARCHIVED);
        EXPECT_EQ(dynamic_cast<StringPayload&>(*h.toArchive[1].payload).text, "Storm warning for the coast");
    }
}

TEST_F(ArchiveTabTest, CtrlCCopiesEverySelectedRowAsAHeadlineAndAnAddressALine)
{
    harness.Run([](MainWindowHarness& h) {
        OpenArchive(h, FourLinks());
        FlatListView& list = h.ArchiveList();
        list.setFocus();
        // Selected out of order on purpose. The lines copied follow the list, rows 0, 2 and 3, and
        // row 1 is left out.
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
            h.ArchiveList().setFocus();
            // The Menu key's request, so the menu is opened from the keyboard before Escape goes
            // to it.
            kMenuRequests[1].request(h.ArchiveList(), h.ArchiveList().model()->index(0, 0));
            ASSERT_NE(OpenMenu(), nullptr);
            QTest::keyClick(OpenMenu(), Qt::Key_Escape);
        },
        [&](MainWindowHarness& h) {
            // A step of its own, so that the loop has run since the key. If Escape had closed the
            // window as well, this step would not run and the count would be 1.
            menuClosed = OpenMenu() == nullptr;
            windowOpen = h.Window().isVisible() && g_pMainWnd.IsSet();
        },
    });
    EXPECT_EQ(ran, 2u) << "Escape in the menu closed the window";
    EXPECT_TRUE(menuClosed);
    EXPECT_TRUE(windowOpen);
}

// The text of the tooltip the list shows with the pointer resting on
// `index`, as it reads (an image shows as U+FFFC); empty when none shows.
QString ToolTipAt(FlatListView& list, const QModelIndex& index)
{
    // A tip from the case before may still be up and does not go at once, so its end is awaited.
    // Otherwise its text could be taken for this cell's.
    QToolTip::hideText();
    EXPECT_TRUE(ProcessEventsUntil([] { return !QToolTip::isVisible(); }));
    const QPoint at = list.visualRect(index).center();
    QHelpEvent rest(QEvent::ToolTip, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &rest);
    if (!QToolTip::isVisible())
        return {};
    // The tooltip's text is HTML. Reading it back through a document shows what a user sees:
    // escaped markup comes out as its letters, while a real tag would vanish or turn into an
    // image.
    QTextDocument shown;
    shown.setHtml(QToolTip::text());
    return shown.toPlainText();
}

TEST_F(ArchiveTabTest, AHeadlineCutToItsColumnShowsWholeWithItsAddressAsATooltip)
{
    const std::string longHeadline =
        "Harbour reopens after a winter of repairs to the sea wall, the quay and the old lighthouse, "
        "and the ferry to the islands runs again from Monday with a timetable for the whole summer";
    harness.Run([&](MainWindowHarness& h) {
        // Markup a page wrote as text: read as a tag once decoded.
        const std::string markup = "&lt;h1&gt;Alert&lt;/h1&gt;&lt;img src=\"x.png\" width=30000&gt; " + longHeadline;
        OpenArchive(h, Links({NewLink("http://n.test/markup", markup), NewLink("http://n.test/long", longHeadline),
                              NewLink("http://n.test/fog", "Fog")}));
        FlatListView& list = h.ArchiveList();
        const QAbstractItemModel& rows = *list.model();
        // The cases below mean something only if the headline really is wider than its column, so
        // the test stops here if it is not.
        ASSERT_LT(list.visualRect(rows.index(1, 0)).width(),
                  list.fontMetrics().horizontalAdvance(QString::fromStdString(longHeadline)));
        // Newest first, "Fog" is row 0, the long headline row 1 and the one with markup row 2. The
        // headline stands between U+2068 and U+2069, which keep its direction of text from
        // reaching the address on the next line.
        const struct {
            const char* name;
            QModelIndex cell;
            QString tooltip;
        } cases[] = {
            {"the cut headline", rows.index(1, 0),
             QString::fromStdString("\u2068" + longHeadline + "\u2069\nhttp://n.test/long")},
            {"a cut headline with markup", rows.index(2, 0),
             QString::fromStdString("\u2068<h1>Alert</h1><img src=\"x.png\" width=30000> " + longHeadline
                                    + "\u2069\nhttp://n.test/markup")},
            {"a headline shown whole", rows.index(0, 0), ""},
            {"the date beside a cut headline", rows.index(1, 1), ""},
        };
        for (const auto& c : cases)
            EXPECT_EQ(ToolTipAt(list, c.cell), c.tooltip) << c.name;
        // The model itself offers no tooltip for the cut cell. What showed above came from the
        // list, which knows the width of the column.
        EXPECT_EQ(rows.index(1, 0).data(Qt::ToolTipRole), QVariant());
    });
}

void ClickHeading(MainWindowHarness& h, int column)
{
    // The middle of the section, since a press near its edge would take hold of the column's width
    // instead of sorting.
    QHeaderView& header = *h.ArchiveList().header();
    const QPoint at(header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2);
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, at);
}

// Oldest first, as the archive worker sends them; two headlines the same
// but for case, two links first seen at the same time, and a letter beyond
// ASCII, which folds to a code point after every ASCII one.
std::unique_ptr<CLinkArray> LinksToSort()
{
    // The times are plain small numbers, since just their order counts: 50 for "cherry" up to 300
    // for both bananas.
    const auto link = [](const char* url, const char* headline, std::int64_t firstSeen) {
        LinkItem item = NewLink(url, headline);
        item.firstSeen = firstSeen;
        return item;
    };
    return Links({link("http://n.test/1", "banana", 300), link("http://n.test/2", "Apple", 100),
                  link("http://n.test/3",
                       "\xc4\x86"
                       "evapi",
                       200),
                  link("http://n.test/4", "BANANA", 300), link("http://n.test/5", "cherry", 50)});
}

TEST_F(ArchiveTabTest, AClickOnAHeadingSortsByItsColumnBothWaysAndAnEmptiedSearchShowsNewestFirstAgain)
{
    const QString cevapi = QString::fromUtf8("\xc4\x86"
                                             "evapi");
    // The links of LinksToSort from last to first, which is neither the order by headline nor the
    // order by first seen.
    const Rows newestFirst{"cherry", "BANANA", cevapi, "Apple", "banana"};
    // One after another; ties keep the archive's order, newest first.
    const struct {
        const char* name;
        std::function<void(MainWindowHarness&)> act;
        Rows rows;
        // The column that carries the sort indicator, or -1 for none, in which case `order` is not
        // compared.
        int indicator;
        Qt::SortOrder order;
    } steps[] = {
        {"as the archive came", [](MainWindowHarness&) {}, newestFirst, -1, Qt::DescendingOrder},
        {"headline",
         [](MainWindowHarness& h) { ClickHeading(h, 0); },
         {"Apple", "BANANA", "banana", "cherry", cevapi},
         0,
         Qt::AscendingOrder},
        {"headline again",
         [](MainWindowHarness& h) { ClickHeading(h, 0); },
         {cevapi, "cherry", "BANANA", "banana", "Apple"},
         0,
         Qt::DescendingOrder},
        {"reloaded",
         [](MainWindowHarness& h) {
             // Picking another tab first lets the archive go, so that this is a real reload. The
             // sort chosen before must then apply to the archive that comes.
             h.SelectTab(0);
             OpenArchive(h, LinksToSort());
         },
         {cevapi, "cherry", "BANANA", "banana", "Apple"},
         0,
         Qt::DescendingOrder},
        {"first seen",
         [](MainWindowHarness& h) { ClickHeading(h, 1); },
         {"BANANA", "banana", cevapi, "Apple", "cherry"},
         1,
         Qt::DescendingOrder},
        {"first seen again",
         [](MainWindowHarness& h) { ClickHeading(h, 1); },
         {"cherry", "Apple", cevapi, "BANANA", "banana"},
         1,
         Qt::AscendingOrder},
        {"searched",
         [](MainWindowHarness& h) { SearchField(h).setText("ana"); },
         {"BANANA", "banana"},
         1,
         Qt::AscendingOrder},
        {"search widened",
         [](MainWindowHarness& h) { SearchField(h).setText("a"); },
         {"Apple", cevapi, "BANANA", "banana"},
         1,
         Qt::AscendingOrder},
        {"search emptied", [](MainWindowHarness& h) { SearchField(h).clear(); }, newestFirst, -1, Qt::DescendingOrder},
    };
    harness.Run([&](MainWindowHarness& h) {
        OpenArchive(h, LinksToSort());
        const QHeaderView& header = *h.ArchiveList().header();
        EXPECT_TRUE(header.isSortIndicatorShown());
        for (const auto& step : steps) {
            // The steps build on one another in the same window, so their order cannot be changed
            // without changing the expected rows.
            SCOPED_TRACE(step.name);
            step.act(h);
            EXPECT_EQ(h.Rows(1019), step.rows);
            EXPECT_EQ(header.sortIndicatorSection(), step.indicator);
            if (step.indicator >= 0) {
                EXPECT_EQ(header.sortIndicatorOrder(), step.order);
            }
        }
        // The First seen column's cells follow their rows.
        EXPECT_EQ(h.ArchiveList().model()->index(0, 1).data().toString(),
                  QLocale().toString(QDateTime::fromSecsSinceEpoch(50), QLocale::ShortFormat));
    });
}

// A sort of a large archive runs off the window's thread while the list
// stays as it was; a second click or a keystroke before it has shown types
// it over, and a search in force keeps its links, in the new order.
TEST_F(ArchiveTabTest, ALongSortRunsWhileTheListStaysAndShowsOnlyTheLastOrderAskedFor)
{
    // Enough for the sort to be still running when the click returns, which is checked below.
    constexpr int kLinks = 30'000;
    const std::vector<LinkItem> links = NumberedLinks(0, kLinks);
    // Compares headlines as text, so "Headline 10" comes before "Headline 2". No two headlines are
    // the same here, so turning the ascending order round gives the descending one without regard
    // to ties.
    const auto byHeadline = [&links](const std::string& text, bool ascending) {
        Rows rows = HeadlinesHolding(links, text);
        std::sort(rows.begin(), rows.end());
        if (!ascending)
            std::reverse(rows.begin(), rows.end());
        return rows;
    };
    const struct {
        const char* what;
        const char* searched;     // shown before the click
        int clicks;               // the second before the first has shown
        const char* typedDuring;  // before the sort has shown
        const char* found;
        bool ascending;
    } cases[] = {
        {"a second click", "", 2, nullptr, "", false},
        {"a search in force", "77", 1, nullptr, "77", true},
        {"a keystroke during the sort", "", 1, "777", "777", true},
    };
    harness.Run([&](MainWindowHarness& h) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            h.SelectTab(0);
            // The window is shared by the cases, so the search and the sort left by the one before
            // are taken away before the archive is opened again.
            SearchField(h).clear();
            h.ArchiveList().header()->setSortIndicator(-1, Qt::DescendingOrder);
            OpenArchive(h, Links(links));
            auto& model = dynamic_cast<ArchiveListModel&>(*h.ArchiveList().model());
            SearchField(h).setText(c.searched);
            // The first search has to be over, so that SearchRuns() further down can only mean the
            // sort that the click starts.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !model.SearchRuns(); }, 60'000));
            const Rows before = h.Rows(1019);
            ASSERT_EQ(before, HeadlinesHolding(links, c.searched));
            std::vector<QString> shownFirst;
            // Notes the first row at each reset. Orders of the same links have the same number of
            // rows, so a count would not tell them apart.
            const QMetaObject::Connection resets = QObject::connect(&model, &QAbstractItemModel::modelReset, [&] {
                shownFirst.push_back(model.rowCount() > 0 ? model.index(0, 0).data().toString() : QString());
            });

            ClickHeading(h, 0);
            EXPECT_TRUE(model.SearchRuns());
            EXPECT_EQ(h.Rows(1019), before) << "the list waited for the sort";
            if (c.clicks == 2)
                ClickHeading(h, 0);
            if (c.typedDuring)
                SearchField(h).setText(c.typedDuring);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !model.SearchRuns(); }, 60'000));
            h.Settle();
            // The lambda writes to shownFirst, which ends with this case while the model stays.
            QObject::disconnect(resets);

            const Rows expected = byHeadline(c.found, c.ascending);
            EXPECT_EQ(h.Rows(1019), expected);
            EXPECT_EQ(h.ArchiveList().header()->sortIndicatorSection(), 0);
            ASSERT_FALSE(shownFirst.empty());
            // What the first click alone would have put on top. With a second click that is
            // "Headline 0", against "Headline 9999" at the end; with "77" in force and one click
            // both are the same, and the check is left out.
            const QString typedOverFirst = byHeadline(c.searched, true).front();
            if (typedOverFirst != expected.front()) {
                EXPECT_EQ(std::count_if(shownFirst.begin(), shownFirst.end(),
                                        [&](const QString& first) { return InsideIsolation(first) == typedOverFirst; }),
                          0)
                    << "the order typed over showed";
            }
        }
    });
}

// Ends in the single character U+2026 and not in three dots; Entry compares the whole text, so it
// must be the same in the menu.
const QString kExportEntry = QString::fromUtf8("Export Archive\xe2\x80\xa6");

// Answers the save dialog that "Export Archive…" opens, once it is up:
// `filter` chosen and `name` typed, then Save; or Cancel where `name` is
// empty. A Qt dialog, as on a desktop without a dialog service of its own.
class SaveDialogAnswer : public QObject {
public:
    SaveDialogAnswer(QString filter, QString name) : m_filter(std::move(filter)), m_name(std::move(name))
    {
        // Must be made before the dialog opens. The dialog runs a loop of its own while the code
        // that opened it waits, and this timer fires in that loop and looks for the dialog every 5
        // ms.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Answer(); });
        m_timer.start();
    }

    bool answered = false;
    QString title;
    std::vector<QString> filters;

private:
    void Answer()
    {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        // Not up yet, or another kind of modal widget is; the next tick looks again.
        if (!dialog)
            return;
        // Stopped before the dialog is answered, so that a loop run from within the answer cannot
        // bring a second one.
        m_timer.stop();
        answered = true;
        title = dialog->windowTitle();
        // Copied now, as the dialog may be gone by the time the test compares them.
        for (const QString& filter : dialog->nameFilters())
            filters.push_back(filter);
        if (m_name.isEmpty()) {
            dialog->reject();
            return;
        }
        // The filter chosen as a user chooses it, from its box.
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        types->setFocus();
        // Moves down one entry at a time and gives up after as many steps as there are entries, so
        // a filter that is not offered ends at the check below and not in an endless loop.
        for (int n = 0; n < types->count() && types->currentText() != m_filter; ++n)
            QTest::keyClick(types, Qt::Key_Down);
        ASSERT_EQ(dialog->selectedNameFilter(), m_filter);
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        // Set after the filter, so that the name stands as typed when Save is pressed. It may be a
        // whole path, as the tests give it.
        field->setText(m_name);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        buttons->button(QDialogButtonBox::Save)->click();
    }

    QString m_filter;
    QString m_name;
    QTimer m_timer;
};

// Both must be the dialog's own texts to the letter, since the answer looks for its filter by them
// and the test compares the list of filters.
const QString kCsv = QStringLiteral("CSV (*.csv)");
const QString kHtml = QStringLiteral("HTML page (*.html)");

// "Export Archive…" from the row menu of the list's top row, the save
// dialog answered; returns once the export is over.
void ExportFromTheMenu(MainWindowHarness& h, SaveDialogAnswer& answer)
{
    // `answer` must already exist, with its timer running. The request goes to row 0, but the
    // export covers the rows shown, whichever row the menu was opened on.
    FlatListView& list = h.ArchiveList();
    list.setFocus();
    kMenuRequests[0].request(list, list.model()->index(0, 0));
    QMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr) << "no menu opened";
    QAction& entry = Entry(*menu, kExportEntry);
    ASSERT_TRUE(entry.isEnabled());
    // Comes back once the save dialog, and the export if one follows, is over, so `answered` can
    // be checked right after.
    entry.trigger();
    menu->hide();
    h.Settle();
    EXPECT_TRUE(answer.answered) << "no save dialog";
}

TEST_F(ArchiveTabTest, ExportWritesTheRowsShownAsTheChosenFilterAsks)
{
    // The two weather links by headline from Z to A, with lines that end in CR LF and times in
    // UTC, whatever the locale.
    const std::string csv = "headline,address,first seen\r\n"
                            "Storm warning for the coast,http://n.test/weather/b,2023-11-14T22:13:20Z\r\n"
                            "Harbour reopens,http://n.test/weather/d,2023-11-14T22:13:20Z\r\n";
    const std::string htmlRows = "<li><a href=\"http://n.test/weather/b\">Storm warning for the coast</a> "
                                 "<time datetime=\"2023-11-14T22:13:20Z\">2023-11-14T22:13:20Z</time></li>\n"
                                 "<li><a href=\"http://n.test/weather/d\">Harbour reopens</a> "
                                 "<time datetime=\"2023-11-14T22:13:20Z\">2023-11-14T22:13:20Z</time></li>\n";
    const struct {
        const char* name;
        QString filter;
        QString typed;
        std::string file;
        bool html;
    } cases[] = {
        {"CSV, the suffix added", kCsv, "links", "links.csv", false},
        {"an HTML page, the suffix added", kHtml, "links", "links.html", true},
        {"a name with the other format's suffix", kHtml, "links.csv", "links.csv", false},
        {"a name with a suffix of its own", kHtml, "links.txt", "links.txt", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const MessageBoxRecorder boxes;
        MainWindowHarness h;
        // The name is joined to the folder's path as it is, so path() has to end in a separator
        // for the file to land in the folder.
        SaveDialogAnswer answer(c.filter, QString::fromStdString(dir.path()) + c.typed);
        h.Run([&](MainWindowHarness& h) {
            OpenArchive(h, FourLinks());
            // The search and the sort in force: the weather links, by
            // headline from Z.
            SearchField(h).setText("weather");
            // The first click sorts ascending and the second descending, which puts the storm
            // before the harbour. Unsorted, the harbour would come first, so the file shows that
            // the sort was followed.
            ClickHeading(h, 0);
            ClickHeading(h, 0);
            ExportFromTheMenu(h, answer);
        });
        EXPECT_EQ(answer.title, "Export Archive");
        EXPECT_EQ(answer.filters, (std::vector<QString>{kCsv, kHtml}));
        EXPECT_EQ(boxes.texts, std::vector<std::string>{});
        // The whole content of the folder is compared, so a temporary file left behind would fail
        // the test too.
        ASSERT_EQ(dir.FileNames(), std::vector<std::string>{c.file});
        const std::string written = dir.Read(c.file);
        if (c.html) {
            EXPECT_NE(written.find("<meta charset=\"utf-8\">"), std::string::npos);
            EXPECT_NE(written.find("<ul>\n" + htmlRows + "</ul>"), std::string::npos) << written;
        } else {
            EXPECT_EQ(written, csv);
        }
    }
}

TEST_F(ArchiveTabTest, AnExportThatCannotBeWrittenSaysWhyAndLeavesNoFile)
{
    TempDir dir;
    // Serves as the path's folder in the second case, and is the one file that may be there at the
    // end.
    dir.Write("a file", "");
    const struct {
        const char* name;
        std::string path;
        std::string reason;
    } cases[] = {
        {"a folder that is not there", dir.File("gone/links.csv"), "No such file or directory"},
        {"a folder that is a file", dir.File("a file/links.csv"), "Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MessageBoxRecorder boxes;
        MainWindowHarness h;
        SaveDialogAnswer answer(kCsv, QString::fromStdString(c.path));
        h.Run([&](MainWindowHarness& h) {
            OpenArchive(h, FourLinks());
            ExportFromTheMenu(h, answer);
        });
        EXPECT_EQ(boxes.texts,
                  std::vector<std::string>{"Cannot export the archive to " + c.path + ": " + c.reason + "."});
        // Neither the export nor a part of it was left in the folder.
        EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"a file"});
    }
}

TEST_F(ArchiveTabTest, CancelInTheSaveDialogOrWhileALargeExportRunsLeavesNoFile)
{
    TempDir dir;
    const MessageBoxRecorder boxes;
    // Both flags start with the value that fails, so a step that ends early or a progress dialog
    // that never comes does not pass unseen.
    bool progressShown = false;
    bool exportEnabledWhileLoading = true;
    Rows afterwards;
    harness.Run([&](MainWindowHarness& h) {
        // No archive is posted yet, so the menu is opened on the list while it is loading, and the
        // export must be disabled there.
        h.SelectTab(1);
        FlatListView& list = h.ArchiveList();
        kMenuRequests[0].request(list, list.model()->index(0, 0));
        ASSERT_NE(OpenMenu(), nullptr);
        exportEnabledWhileLoading = Entry(*OpenMenu(), kExportEntry).isEnabled();
        OpenMenu()->hide();

        std::vector<LinkItem> links;
        // Enough links for the export to last until its progress dialog is up and can be
        // cancelled.
        for (int n = 0; n < 150'000; ++n)
            links.push_back(NewLink("http://n.test/" + std::to_string(n), "Headline " + std::to_string(n)));
        h.Post<msg::ShowArchive>(ArchiveOf(Links(std::move(links))));
        {
            // An empty name makes the answer reject the dialog, so no export starts.
            SaveDialogAnswer cancelled(kCsv, "");
            ExportFromTheMenu(h, cancelled);
        }
        // The export shows its progress; an archive that comes meanwhile
        // waits for its end; then Cancel.
        QTimer cancel;
        cancel.setInterval(5);
        QObject::connect(&cancel, &QTimer::timeout, [&] {
            auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            // The dialog can already be the modal one before it shows; a click then would not be a
            // user's.
            if (!progress || !progress->isVisible())
                return;
            cancel.stop();
            progressShown = progress->labelText() == QString::fromUtf8("Exporting the archive\xe2\x80\xa6");
            ::Post<msg::ShowArchive>(g_pMainWnd, ArchiveOf(Links({NewLink("http://n.test/fog", "Fog")})));
            // The first button found in the progress dialog is taken for its Cancel.
            QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        });
        cancel.start();
        // Two timers are at work from here: this one answers the save dialog, and `cancel`,
        // started before, waits for the progress dialog that follows.
        SaveDialogAnswer chosen(kCsv, QString::fromStdString(dir.File("links.csv")));
        ExportFromTheMenu(h, chosen);
        h.Settle();
        afterwards = h.Rows(1019);
    });
    EXPECT_FALSE(exportEnabledWhileLoading);
    EXPECT_TRUE(progressShown);
    // The archive posted during the export was held back and not lost: it shows once the export
    // has ended.
    EXPECT_EQ(afterwards, Rows{"Fog"});
    EXPECT_EQ(dir.FileNames(), std::vector<std::string>{});
    EXPECT_EQ(boxes.texts, std::vector<std::string>{});
}

// Runs `onceUp` from the loop once the modal widget of type T is shown.
template <class T>
void OnceShown(QTimer& timer, std::function<void(T&)> onceUp)
{
    // The timer must outlive the wait, as the lambda refers to it, while `onceUp` is copied into
    // the lambda. The connection ends with the timer.
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&timer, onceUp] {
        auto* shown = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!shown || !shown->isVisible())
            return;
        // Stopped first, so that `onceUp` runs once even if it runs a loop of its own.
        timer.stop();
        onceUp(*shown);
    });
    timer.start();
}

TEST_F(ArchiveTabTest, TheProgramsEndWhileTheSaveDialogOrTheExportRunsEndsThemAndTheWindowWithNoFile)
{
    for (const bool inTheExport : {false, true}) {
        SCOPED_TRACE(inTheExport ? "in the export" : "in the save dialog");
        TempDir dir;
        const MessageBoxRecorder boxes;
        MainWindowHarness h;
        QTimer end;
        // Filled in the export round alone. In the other round the save dialog must stay
        // unanswered, so that the program's end is what closes it.
        std::optional<SaveDialogAnswer> answer;
        if (inTheExport) {
            answer.emplace(kCsv, QString::fromStdString(dir.File("links.csv")));
            // The save dialog that comes first is of another type and is passed over, so the
            // program ends only once the export shows its progress.
            OnceShown<QProgressDialog>(end, [](QProgressDialog&) { CloseProgram(); });
        } else {
            OnceShown<QFileDialog>(end, [](QFileDialog&) { CloseProgram(); });
        }
        bool windowClosed = false;
        const std::size_t ran = h.Run({
            [&](MainWindowHarness& h) {
                std::vector<LinkItem> links;
                for (int n = 0; n < 150'000; ++n)
                    links.push_back(NewLink("http://n.test/" + std::to_string(n), "Headline " + std::to_string(n)));
                OpenArchive(h, Links(std::move(links)));
                FlatListView& list = h.ArchiveList();
                kMenuRequests[0].request(list, list.model()->index(0, 0));
                ASSERT_NE(OpenMenu(), nullptr);
                Entry(*OpenMenu(), kExportEntry).trigger();
                // Read after trigger() has returned, when the dialog or the export has already
                // unwound, so the window must be gone by then and not just some time later.
                windowClosed = !IsWindow(g_pMainWnd.Handle());
            },
            [](MainWindowHarness&) {},
        });
        EXPECT_TRUE(windowClosed);
        // The empty second step was not reached, which shows that the harness's loop ended with
        // the window.
        EXPECT_EQ(ran, 1u);
        EXPECT_EQ(dir.FileNames(), std::vector<std::string>{});
        EXPECT_EQ(boxes.texts, std::vector<std::string>{});
    }
}

}  // namespace
