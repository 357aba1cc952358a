/*
 * Runs the main window through its harness and checks the Archive tab: search, count, dates,
 * keyboard use and the messages sent on to the archive side. A test selects the tab, which puts up
 * a loading row, and then posts a ShowArchive message with the links in place of the worker. The
 * search field filters that list, and the count label tells how many of the links are shown. List
 * 1019 is the archive's; what the window sent can be read from the harness after Run.
 */
#include "common/messages.h"
#include "main_window_test.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

using Rows = std::vector<QString>;

// The Archive tab's search, count and First seen column, with the locale
// pinned to one whose numbers and dates the tests spell out.
class ArchiveTabTest : public MainWindowTest {
protected:
    // The locale is pinned before a test calls Run, so that the window's texts are made with it.
    // TearDown goes back to the system's locale, also after the test that sets a German one.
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

// Found by object name, as is the count label below, so a rename in the window must be repeated
// here.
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
    // Just two addresses hold "weather" and no headline does, so a match on that word can only
    // come from the address. The accented letter is written as its two UTF-8 bytes.
    return Links({NewLink("http://n.test/a", "Caf\xc3\xa9 opens on the quay"),
                  NewLink("http://n.test/weather/b", "Storm warning for the coast"),
                  NewLink("http://n.test/c", "CAFE PRICES RISE"),
                  NewLink("http://n.test/weather/d", "Harbour reopens")});
}

// The order matters: the tab is opened first and shows its loading row, and the posted list, whose
// ownership passes to the message, then replaces it.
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
        // Case is ignored but accents count: "caf" finds both spellings, while "cafe" finds only
        // the one without the accent. The text is looked for as one piece, so "the qu" matches
        // across a space and "quay storm" finds nothing.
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
        // One window serves all steps, so each filter starts from what the last one left. That
        // covers both narrowing a result and widening it again.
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
        // Blank and not "0 of 0", as the links have not arrived yet.
        EXPECT_EQ(CountText(h), "");
        h.Post<msg::ShowArchive>(Links(std::move(links)));
        EXPECT_EQ(CountText(h), "1,234 of 1,234");
        // Numbers such as 1099 also hold "99", but not straight after "headline ", so they do not
        // count.
        SearchField(h).setText("headline 99");
        EXPECT_EQ(CountText(h), "11 of 1,234");  // 99 and 990 to 999
    });
}

TEST_F(ArchiveTabTest, AReloadShowsLoadingAndThenKeepsTheSearchApplied)
{
    harness.Run([](MainWindowHarness& h) {
        OpenArchive(h, FourLinks());
        SearchField(h).setText("weather");
        // Leaving the tab and coming back makes it load again, while the search field keeps its
        // text.
        h.SelectTab(0);
        EXPECT_FALSE(SearchField(h).isVisible());
        h.SelectTab(1);
        EXPECT_TRUE(SearchField(h).isVisible());
        // The loading row is shown although it does not contain "weather"; the filter must not
        // hide it.
        EXPECT_EQ(h.Rows(1019), (Rows{"Loading Archive..."}));
        std::unique_ptr<CLinkArray> grown = FourLinks();
        // Added at the end, so it is the newest and comes first in the list. It passes the filter
        // by its address alone.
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
    // Run returns how many steps it carried out. The empty third step is there to be skipped: 2
    // means the window closed during the second one, and 3 would mean it was still open.
    const std::size_t ran = harness.Run({
        [&](MainWindowHarness& h) {
            OpenArchive(h, FourLinks());
            SearchField(h).setFocus();
            QTest::keyClicks(&SearchField(h), "storm");
            ASSERT_EQ(h.Rows(1019), (Rows{"Storm warning for the coast"}));
            QTest::keyClick(&SearchField(h), Qt::Key_Escape);
            // Gives a close that the key may have queued the chance to happen before the window is
            // checked.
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
    // The old value is copied, because setenv may invalidate the pointer getenv returned. The
    // optional keeps an unset variable apart from an empty one, so each can be restored as it was.
    const char* const previousZone = std::getenv("TZ");
    const std::optional<std::string> zone = previousZone ? std::optional<std::string>(previousZone) : std::nullopt;
    setenv("TZ", "UTC", 1);
    // Makes the C library read TZ again; the same is needed after the variable is put back.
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
        // Row 1 of the filtered list is row 2 of the whole one, where row 1 would be "CAFE PRICES
        // RISE". A row number used without mapping it back would therefore give the wrong
        // headline.
        const QModelIndex storm = list.model()->index(1, 1);
        ASSERT_EQ(storm.siblingAtColumn(0).data().toString(), "Storm warning for the coast");

        // A click on the row's date, then Ctrl+C: the headline is copied.
        list.setFocus();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(storm).center());
        QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "Storm warning for the coast");

        h.DoubleClickBelowTheRows(1019);
        QTest::keyClick(&list, Qt::Key_Return);
    });
    // One message comes before the two opens, from the double click and from Return. The size is
    // asserted first because the loop indexes entries 1 and 2.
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
        // Starts in a list on another tab, so the shortcut has to switch tabs as well as move the
        // focus.
        h.List(1001).setFocus();
        QTest::keyClick(&h.List(1001), Qt::Key_F, Qt::ControlModifier);
        EXPECT_TRUE(h.List(1019).isVisible());
        EXPECT_EQ(QApplication::focusWidget(), &SearchField(h));
        QTest::keyClick(&SearchField(h), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), &h.List(1019));
    });
}

}  // namespace
