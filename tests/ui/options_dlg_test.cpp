/*
 * Drives the options dialog with simulated key presses and clicks, and checks what it shows, what
 * it writes to the global AppOptions and what reaches the settings file. A test first puts values
 * into AppOptions, then passes RunOptionsDialog a callback that acts on the open window and closes
 * it; the stored result is checked after the modal loop has ended. AppOptions and g_fileLocations
 * outlive a single test, so the fixture saves or resets them around each one. Widgets are found by
 * their template ids, and the order of combo box items matters because their index is used as the
 * stored constant.
 */
#include "ui/options_dlg.h"

#include "accessible_tree.h"
#include "application_font.h"
#include "common/app_options.h"
#include "common/globals.h"
#include "dialog_driver.h"
#include "dialog_templates.h"
#include "framework/widgets/group_box.h"
#include "print_qstring.h"
#include "support/message_box_recorder.h"
#include "support/temp_dir.h"
#include "ui/options_time.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Compared whole with the texts that the message box recorder collected, so a change of wording in
// the dialog has to be made here too.
const std::string kArchiveMessage = "The archive time must be between 1 and 999";
const std::string kRefreshMessage = "The refresh time must be between 1 and 999";

using Filters = std::vector<std::pair<std::int32_t, std::string>>;

// Turns the stored filters into plain pairs, which compare with == and print in a failure. Order
// and raw bytes are kept, so a comparison also catches a reordered list or a value whose encoding
// changed.
Filters StoredFilters()
{
    Filters filters;
    for (const FilterItem& filter : AppOptions.Filters)
        filters.emplace_back(filter.type, filter.value);
    return filters;
}

void StoreFilters(const Filters& filters)
{
    // Clearing first makes this a replacement, so StoreFilters({}) leaves no filter behind from an
    // earlier round of a loop.
    AppOptions.Filters.clear();
    for (const auto& [type, value] : filters)
        AppOptions.Filters.push_back(FilterItem{type, value});
}

// The options the dialog reads and writes, to set them, compare them and
// put them back.
struct Options {
    // These defaults are the state each fixture test starts from. Both times lie within 1 to 999,
    // so a dialog that nobody touched can be saved, and the units and flags differ from what
    // ChangeEverything sets, so a written option can be told from an untouched one.
    std::int32_t archiveTime = 4;
    std::int32_t refreshTime = 10;
    std::int32_t archiveUnits = UNITS_HOURS;
    std::int32_t refreshUnits = UNITS_MINUTES;
    std::int32_t autoArchive = 1;
    std::int32_t minToTray = 1;
    std::int32_t archiveImmediate = 1;
    Filters filters;

    static Options Stored()
    {
        // The values are matched to the members by position, so their order here must follow the
        // declarations above. Seven of them share one integer type, and two swapped entries would
        // still compile.
        return {AppOptions.ArchiveTime, AppOptions.RefreshTime, AppOptions.ArchiveUnits,    AppOptions.RefreshUnits,
                AppOptions.AutoArchive, AppOptions.MinToTray,   AppOptions.ArchiveImediate, StoredFilters()};
    }
    void Store() const
    {
        // Sets the same fields that Stored() reads. An option added to one of the two must be
        // added to the other, or its value would leak from one test into the next.
        AppOptions.ArchiveTime = archiveTime;
        AppOptions.RefreshTime = refreshTime;
        AppOptions.ArchiveUnits = archiveUnits;
        AppOptions.RefreshUnits = refreshUnits;
        AppOptions.AutoArchive = autoArchive;
        AppOptions.MinToTray = minToTray;
        AppOptions.ArchiveImediate = archiveImmediate;
        StoreFilters(filters);
    }
    // Compares each member, the filter list included, so one check against an expected Options
    // value also shows that nothing else changed.
    bool operator==(const Options&) const = default;
    // GoogleTest finds this by argument-dependent lookup and uses it to print a failed comparison.
    // It gives only the number of filters, so two lists of equal length print alike.
    friend void PrintTo(const Options& o, std::ostream* out)
    {
        *out << "times " << o.archiveTime << '/' << o.refreshTime << ", units " << o.archiveUnits << '/'
             << o.refreshUnits << ", flags " << o.autoArchive << o.minToTray << o.archiveImmediate << ", "
             << o.filters.size() << " filters";
    }
};

// The rows of the filter list, as "type|value".
QStringList ListedFilters(QWidget& window)
{
    // Reads the model and not the painted rows, so rows scrolled out of sight are listed as well.
    // Column 0 holds the type and column 1 the value.
    const QAbstractItemModel& rows = *Control<QTreeView>(window, IDC_FILTER_LIST).model();
    QStringList listed;
    for (int row = 0; row < rows.rowCount(); ++row)
        listed << rows.index(row, 0).data().toString() + "|" + rows.index(row, 1).data().toString();
    return listed;
}

// Picks a filter type the way a user does, with the arrow keys.
void SelectFilterType(QWidget& window, int type)
{
    // Moves one entry per key press until the index matches, and sends no key if it already does.
    // The type must be the index of an existing entry, or the loop would not end. Unlike
    // setCurrentIndex, the key presses also emit the combo box's activated signal.
    auto& combo = Control<QComboBox>(window, IDC_FILTER_TYPE);
    combo.setFocus();
    while (combo.currentIndex() != type)
        QTest::keyClick(&combo, combo.currentIndex() < type ? Qt::Key_Down : Qt::Key_Up);
}

void TypeFilterValue(QWidget& window, const QString& text)
{
    // Empties the box before typing, so the result does not depend on a prompt or its selection.
    // With an empty text the box is simply left empty, and in either case the focus stays in it.
    auto& edit = Control<QLineEdit>(window, IDC_FILTER_VALUE);
    edit.setFocus();
    edit.clear();
    QTest::keyClicks(&edit, text);
}

void Click(QWidget& window, int id)
{
    // The press and release are delivered before this returns, so a caller can check the button's
    // effect on its next line.
    QTest::mouseClick(&Control<QPushButton>(window, id), Qt::LeftButton);
}

// Runs the options dialog and returns its result; `whileOpen` acts on its
// window from inside the modal loop and is expected to close it.
int RunOptionsDialog(const std::function<void(QWidget&)>& whileOpen)
{
    // The timer is set before DoModal because DoModal blocks until the dialog is closed. It fires
    // once the event loop runs, and capturing by reference is fine because this function cannot
    // return before that loop ends.
    COptionsDlg dialog;
    QTimer::singleShot(0, [&] {
        // The window is looked up by visibility and title among the top-level widgets, so the
        // title must match the dialog's exactly for the callback to run at all.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || window->windowTitle() != "TidewickReporter Options")
                continue;
            // The focus and the keyboard need the window active; the
            // window system makes it so shortly after it is shown.
            EXPECT_TRUE(QTest::qWaitForWindowActive(window, 60'000));
            whileOpen(*window);
            // A failed ASSERT inside the callback returns from it early, before its closing click.
            // Escape then ends the modal loop, so the test reports a failure instead of waiting
            // forever.
            if (window->isVisible()) {
                ADD_FAILURE() << "the options dialog is still open";
                QTest::keyClick(window, Qt::Key_Escape);
            }
        }
    });
    return dialog.DoModal();
}

// A successful Save also writes the settings file: into a directory of the
// test's own.
class OptionsDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current options must be copied before the defaults overwrite them, as TearDown puts
        // this copy back.
        m_saved = Options::Stored();
        Options{}.Store();
        // Has to happen before a dialog is saved, since a Save writes its file to these locations.
        g_fileLocations = PortableLocations(dir.path());
    }
    void TearDown() override
    {
        // The temporary directory is destroyed with the fixture, after TearDown, so the locations
        // stop pointing into it while it still exists.
        g_fileLocations = {};
        m_saved.Store();
    }

    // Built with the fixture and therefore ready when SetUp asks for its path. Tests also use it
    // to place a file beforehand and to read what was written.
    TempDir dir;

private:
    Options m_saved;
};

TEST(ParseOptionsTime, AcceptsOneToThreeDigitsFrom1To999)
{
    // The number of digits is limited as well as the value: "007" is accepted as 7, but "0999" is
    // refused for its four digits although it stands for 999. Signs, blanks and letters are
    // refused wherever they occur, and so are the empty text and zero in either spelling.
    const struct {
        const char* text;
        std::optional<std::int32_t> value;
    } cases[] = {
        {"1", 1},
        {"42", 42},
        {"007", 7},
        {"999", 999},
        {"0", std::nullopt},
        {"000", std::nullopt},
        {"1000", std::nullopt},
        {"0999", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"5a", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"", std::nullopt},
        {"\xd9\xa3", std::nullopt},  // an Arabic-Indic digit three
    };
    // The input is added to the failure message because the loop checks all rows on the same line.
    for (const auto& c : cases)
        EXPECT_EQ(ParseOptionsTime(c.text), c.value) << '"' << c.text << '"';
}

TEST_F(OptionsDlgTest, ControlsTextsItemsAndTabOrderFollowTheTemplate)
{
    RunOptionsDialog([](QWidget& window) {
        const std::pair<int, QString> buttons[] = {
            {IDOK, "Save"},
            {IDCANCEL, "Cancel"},
            {IDC_ADD_FILTER, "Add"},
        };
        for (const auto& [id, text] : buttons)
            EXPECT_EQ(Control<QPushButton>(window, id).text(), text);
        // The dialog opens with the focus on Save, its first tab stop, and a
        // push button with the focus is the default while it has it; away
        // from the push buttons, Save is.
        EXPECT_TRUE(Control<QPushButton>(window, IDOK).hasFocus());
        // Moves the focus to a control that is not a push button, so that the two checks below see
        // the default button the dialog falls back to and not the one that merely has the focus.
        Control<QLineEdit>(window, IDC_ARCHIVE_TIME).setFocus();
        EXPECT_TRUE(Control<QPushButton>(window, IDOK).isDefault());
        EXPECT_FALSE(Control<QPushButton>(window, IDC_ADD_FILTER).isDefault());

        const std::pair<int, QString> checkBoxes[] = {
            {IDC_MIN_TO_TRAY, "Minimize to tray / system notification area"},
            {IDC_AUTO_ARCHIVE, "Auto archive links older than"},
            {IDC_ARCHIVE_IMMEDIATE, "Archive links immediately on opening"},
        };
        for (const auto& [id, text] : checkBoxes)
            EXPECT_EQ(Control<QCheckBox>(window, id).text(), text);

        // The items must appear in this order because other tests use the index as the constant,
        // as in setCurrentIndex(UNITS_HOURS). The refresh box has no "days" entry, which is why a
        // stored UNITS_DAYS cannot be shown there.
        const std::pair<int, QStringList> comboBoxes[] = {
            {IDC_REFRESH_UNITS, {"minutes", "hours"}},
            {IDC_ARCHIVE_UNITS, {"minutes", "hours", "days"}},
            {IDC_FILTER_TYPE, {"Headline", "URL"}},
        };
        for (const auto& [id, items] : comboBoxes) {
            const auto& combo = Control<QComboBox>(window, id);
            QStringList shown;
            for (int i = 0; i < combo.count(); ++i)
                shown << combo.itemText(i);
            EXPECT_EQ(shown, items) << id;
        }

        QStringList frames;
        for (const QGroupBox* frame : window.findChildren<QGroupBox*>())
            frames << frame->title();
        // Sorted so that the check does not depend on the order in which the frames were created.
        frames.sort();
        EXPECT_EQ(frames, QStringList({"Archive Settings", "Content Filters", "General Options"}));
        // Takes the first label found below the window. The blank at its end belongs to the
        // label's text, while the accessible name tested further down comes without it.
        EXPECT_EQ(window.findChild<QLabel*>()->text(), "Check for new headlines every ");
        // Masking keeps just the horizontal centre bit, so the vertical alignment does not affect
        // the comparison.
        for (const int id : {IDC_REFRESH_TIME, IDC_ARCHIVE_TIME})
            EXPECT_EQ(Control<QLineEdit>(window, id).alignment() & Qt::AlignHCenter, Qt::AlignHCenter) << id;

        // Tab goes in reading order, as the keyboard meets the controls:
        // each number before its unit, type and value before Add.
        const int readingOrder[] = {IDOK,
                                    IDCANCEL,
                                    IDC_REFRESH_TIME,
                                    IDC_REFRESH_UNITS,
                                    IDC_MIN_TO_TRAY,
                                    IDC_AUTO_ARCHIVE,
                                    IDC_ARCHIVE_TIME,
                                    IDC_ARCHIVE_UNITS,
                                    IDC_ARCHIVE_IMMEDIATE,
                                    IDC_FILTER_TYPE,
                                    IDC_FILTER_VALUE,
                                    IDC_ADD_FILTER,
                                    IDC_FILTER_LIST,
                                    IDOK};
        QStringList expected;
        QStringList tabbed;
        // The walk starts on Save and records it without a key press, so the 14 entries need 13
        // presses of Tab. Save stands at both ends of the list to check that Tab wraps round from
        // the filter list.
        Control<QPushButton>(window, IDOK).setFocus(Qt::TabFocusReason);
        for (const int id : readingOrder) {
            // Each control's object name is "control" followed by its id, which makes the focused
            // widget identifiable without knowing its type.
            expected << QStringLiteral("control%1").arg(id);
            if (!tabbed.isEmpty())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Read after each key press from whatever has the focus by then, so a skipped or
            // additional stop shows up as a shifted list in the comparison below.
            tabbed << QApplication::focusWidget()->objectName();
        }
        EXPECT_EQ(tabbed, expected);
        Click(window, IDCANCEL);
    });
}

TEST_F(OptionsDlgTest, EachGroupBoxFrameHoldsTheControlsPlacedInIt)
{
    RunOptionsDialog([](QWidget& window) {
        const std::pair<std::string, std::vector<int>> groups[] = {
            {"General Options", {IDC_REFRESH_UNITS, IDC_REFRESH_TIME, IDC_MIN_TO_TRAY}},
            {"Archive Settings", {IDC_ARCHIVE_UNITS, IDC_ARCHIVE_TIME, IDC_AUTO_ARCHIVE, IDC_ARCHIVE_IMMEDIATE}},
            {"Content Filters", {IDC_FILTER_TYPE, IDC_FILTER_VALUE, IDC_ADD_FILTER, IDC_FILTER_LIST}},
        };
        for (const auto& [title, ids] : groups) {
            // An ASSERT is needed after this search because the iterator is dereferenced further
            // on. If it fails, the callback ends and RunOptionsDialog closes the window.
            const auto boxes = window.findChildren<GroupBox*>();
            const auto box = std::ranges::find(boxes, QString::fromStdString(title), &QGroupBox::title);
            ASSERT_NE(box, boxes.end()) << title;
            // The frame, in the window's coordinates, lies below the title's
            // top and holds each control whole.
            const QRect frame = (*box)->FrameRect().translated((*box)->pos());
            EXPECT_GT(frame.top(), (*box)->y()) << title;
            // geometry() is relative to a widget's parent, and the frame was moved into the
            // coordinates of the box's parent. The two can be compared because the controls and
            // the boxes share the window as their parent.
            for (const int id : ids)
                EXPECT_TRUE(frame.contains(Control<QWidget>(window, id).geometry())) << title << ' ' << id;
        }
        Click(window, IDCANCEL);
    });
}

TEST_F(OptionsDlgTest, OpeningShowsTheOptionsAndTheFilters)
{
    // The third value holds an e with an acute accent as its two UTF-8 bytes. In the fourth, the
    // byte FF is not valid UTF-8 and must appear in the list as the replacement character U+FFFD.
    const Filters filters = {
        {FILTER_HEADLINE, "Storm warning"},
        {FILTER_URL, "http://news.example/ads"},
        {FILTER_HEADLINE, "Caf\xc3\xa9 closes"},
        {FILTER_HEADLINE, "Cut \xff byte"},
    };
    // The rows cover values the dialog itself would not save. A refresh time of 5000 is beyond 999
    // but is still shown as stored, and units without an entry, such as -1 or days in the refresh
    // box, leave the box with no selection, index -1.
    const struct {
        Options stored;
        bool archiveImmediate, autoArchive, minToTray;
        int refreshUnits, archiveUnits;
    } cases[] = {
        {{.archiveTime = 4,
          .refreshTime = 5000,
          .archiveUnits = UNITS_DAYS,
          .refreshUnits = UNITS_HOURS,
          .autoArchive = 0,
          .minToTray = 1,
          .archiveImmediate = 1,
          .filters = filters},
         true,
         false,
         true,
         UNITS_HOURS,
         UNITS_DAYS},
        {{.archiveTime = 999,
          .refreshTime = 10,
          .archiveUnits = -1,
          .refreshUnits = UNITS_DAYS,
          .autoArchive = 1,
          .minToTray = 0,
          .archiveImmediate = 0,
          .filters = filters},
         false,
         true,
         false,
         -1,
         -1},
    };
    for (const auto& c : cases) {
        // Must come before the dialog is run, which then shows these stored values.
        c.stored.Store();
        RunOptionsDialog([&](QWidget& window) {
            EXPECT_EQ(Control<QCheckBox>(window, IDC_ARCHIVE_IMMEDIATE).isChecked(), c.archiveImmediate);
            EXPECT_EQ(Control<QCheckBox>(window, IDC_AUTO_ARCHIVE).isChecked(), c.autoArchive);
            EXPECT_EQ(Control<QCheckBox>(window, IDC_MIN_TO_TRAY).isChecked(), c.minToTray);
            EXPECT_EQ(Control<QLineEdit>(window, IDC_ARCHIVE_TIME).text(), QString::number(c.stored.archiveTime));
            EXPECT_EQ(Control<QLineEdit>(window, IDC_REFRESH_TIME).text(), QString::number(c.stored.refreshTime));
            EXPECT_EQ(Control<QComboBox>(window, IDC_REFRESH_UNITS).currentIndex(), c.refreshUnits);
            EXPECT_EQ(Control<QComboBox>(window, IDC_ARCHIVE_UNITS).currentIndex(), c.archiveUnits);
            // These two do not depend on what is stored: in both cases the type box opens on
            // Headline and the value box holds the matching prompt.
            EXPECT_EQ(Control<QComboBox>(window, IDC_FILTER_TYPE).currentIndex(), FILTER_HEADLINE);
            EXPECT_EQ(Control<QLineEdit>(window, IDC_FILTER_VALUE).text(), "Enter Headline");

            EXPECT_EQ(ListedFilters(window), QStringList({"Headline|Storm warning", "URL|http://news.example/ads",
                                                          "Headline|Caf\u00e9 closes", "Headline|Cut \ufffd byte"}));
            const auto& list = Control<QTreeView>(window, IDC_FILTER_LIST);
            const QAbstractItemModel& rows = *list.model();
            EXPECT_EQ(rows.headerData(0, Qt::Horizontal).toString(), "Filter Type");
            EXPECT_EQ(rows.headerData(1, Qt::Horizontal).toString(), "Value");
            Click(window, IDCANCEL);
        });
    }
}

TEST_F(OptionsDlgTest, TheValueColumnTakesWhatTheTypeColumnLeavesWithOrWithoutAScrollBar)
{
    // Two rows fit into the list without a scroll bar and 40 do not, so both layouts of the value
    // column are measured.
    for (const int count : {2, 40}) {
        Filters filters;
        for (int i = 0; i < count; ++i)
            filters.emplace_back(FILTER_HEADLINE, "Headline " + std::to_string(i));
        StoreFilters(filters);
        RunOptionsDialog([&](QWidget& window) {
            auto& list = Control<QTreeView>(window, IDC_FILTER_LIST);
            for (const char* step : {"opened", "added"}) {
                // The scroll bars come and go through queued events.
                QApplication::processEvents();
                // True only for the run with 40 rows. Checking it first makes sure that the widths
                // below are really measured with and without the bar.
                EXPECT_EQ(list.verticalScrollBar()->isVisible(), count > 2) << count << ' ' << step;
                EXPECT_EQ(list.header()->sectionSize(0), 68) << count << ' ' << step;
                // The viewport is narrower while the vertical scroll bar shows, so the value
                // column has to follow it. With a viewport 300 wide it must measure 232, and the
                // two columns then fill the width exactly without a horizontal bar.
                EXPECT_EQ(list.header()->sectionSize(1), list.viewport()->width() - 68) << count << ' ' << step;
                EXPECT_FALSE(list.horizontalScrollBar()->isVisible()) << count << ' ' << step;
                Click(window, IDC_ADD_FILTER);
            }
            Click(window, IDCANCEL);
        });
    }
}

// Under a large desktop font the type column widens so that its title shows
// whole, and the value column still takes the rest.
TEST_F(OptionsDlgTest, TheTypeColumnHoldsItsTitleUnderALargeFont)
{
    // Declared outside the callback so that the font is already in place when the dialog is built
    // and its columns are sized.
    const ApplicationFont font(14 * 2);
    StoreFilters({{FILTER_HEADLINE, "Storm"}});
    RunOptionsDialog([&](QWidget& window) {
        auto& list = Control<QTreeView>(window, IDC_FILTER_LIST);
        const QHeaderView& header = *list.header();
        // The margin counts twice, once for each side of the title.
        const int margins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
        const int title = header.fontMetrics().horizontalAdvance(QStringLiteral("Filter Type"));
        EXPECT_GE(header.sectionSize(0), title + margins);
        // 68 is the width the type column has under the ordinary font, so this shows that the
        // column really grew and did not just happen to hold the title.
        EXPECT_GT(header.sectionSize(0), 68);
        EXPECT_EQ(header.sectionSize(1), list.viewport()->width() - header.sectionSize(0));
        Click(window, IDCANCEL);
    });
}

TEST_F(OptionsDlgTest, ThePlaceholderFollowsTheFilterTypeUnlessSomethingElseIsTyped)
{
    // The text is replaced only if it is empty or is exactly the prompt of the type being left.
    // "enter headline" differs in case and "Enter URL " by a blank at its end, so both count as
    // typed text and stay.
    const struct {
        int from;
        QString text;
        int to;
        QString expected;
    } cases[] = {
        {FILTER_HEADLINE, "Enter Headline", FILTER_URL, "Enter URL"},
        {FILTER_HEADLINE, "", FILTER_URL, "Enter URL"},
        {FILTER_HEADLINE, "Storm", FILTER_URL, "Storm"},
        {FILTER_HEADLINE, "enter headline", FILTER_URL, "enter headline"},
        {FILTER_URL, "Enter URL", FILTER_HEADLINE, "Enter Headline"},
        {FILTER_URL, "", FILTER_HEADLINE, "Enter Headline"},
        {FILTER_URL, "Enter URL ", FILTER_HEADLINE, "Enter URL "},
        {FILTER_URL, "http://news.example/", FILTER_HEADLINE, "http://news.example/"},
    };
    for (const auto& c : cases) {
        RunOptionsDialog([&](QWidget& window) {
            // The dialog opens on Headline, so this step presses a key only for the cases that
            // start from URL. It must precede setText, as changing the type may itself replace the
            // text.
            SelectFilterType(window, c.from);
            Control<QLineEdit>(window, IDC_FILTER_VALUE).setText(c.text);
            SelectFilterType(window, c.to);
            EXPECT_EQ(Control<QLineEdit>(window, IDC_FILTER_VALUE).text(), c.expected) << c.text.toStdString();
            Click(window, IDCANCEL);
        });
    }
}

TEST_F(OptionsDlgTest, AddAppendsWhatIsInTheBoxAndPutsThePlaceholderBackSelected)
{
    // One filter is stored beforehand to show that Add puts new ones at the end.
    StoreFilters({{FILTER_URL, "http://news.example/ads"}});
    RunOptionsDialog([](QWidget& window) {
        auto& edit = Control<QLineEdit>(window, IDC_FILTER_VALUE);
        TypeFilterValue(window, "Storm warning");
        Click(window, IDC_ADD_FILTER);
        EXPECT_EQ(ListedFilters(window), QStringList({"URL|http://news.example/ads", "Headline|Storm warning"}));
        // The click was on Add, yet the focus has to be back in the value box, ready for the next
        // value.
        EXPECT_TRUE(edit.hasFocus());
        EXPECT_EQ(edit.selectedText(), "Enter Headline");
        EXPECT_EQ(edit.text(), "Enter Headline");

        // Typing replaces the placeholder.
        QTest::keyClicks(&edit, "Flood");
        Click(window, IDC_ADD_FILTER);

        // Nothing else is checked: an empty box and a duplicate are added
        // like any other value.
        SelectFilterType(window, FILTER_URL);
        // An emptied box differs from an untouched prompt: this adds a filter with an empty value,
        // while the prompt itself is not added.
        TypeFilterValue(window, "");
        Click(window, IDC_ADD_FILTER);
        // The prompt that comes back belongs to the type now selected, which has been URL since
        // the step above.
        EXPECT_EQ(edit.selectedText(), "Enter URL");
        TypeFilterValue(window, "http://news.example/ads");
        Click(window, IDC_ADD_FILTER);
        TypeFilterValue(window, "");
        // Puts in a character beyond ASCII, which has to arrive in the stored filter as the UTF-8
        // bytes C3 A9.
        edit.insert("Caf\u00e9");
        Click(window, IDC_ADD_FILTER);

        // The selection stays when the focus moves on.
        Control<QTreeView>(window, IDC_FILTER_LIST).setFocus();
        EXPECT_FALSE(edit.hasFocus());
        EXPECT_EQ(edit.selectedText(), "Enter URL");
        Click(window, IDOK);
    });
    // The stored list is the first filter followed by the additions in the order they were made.
    // The repeated URL stands in it twice.
    EXPECT_EQ(StoredFilters(), Filters({
                                   {FILTER_URL, "http://news.example/ads"},
                                   {FILTER_HEADLINE, "Storm warning"},
                                   {FILTER_HEADLINE, "Flood"},
                                   {FILTER_URL, ""},
                                   {FILTER_URL, "http://news.example/ads"},
                                   {FILTER_URL, "Caf\xc3\xa9"},
                               }));
}

TEST_F(OptionsDlgTest, EnterPressesTheFocusedButtonAddsFromTheValueBoxAndSavesAnywhereElse)
{
    const struct {
        int focused;                // 0: where the dialog puts the focus when it opens, on Save
        std::optional<int> result;  // none: Add is pressed and the dialog stays open
    } cases[] = {
        {0, IDOK},
        {IDC_FILTER_VALUE, std::nullopt},
        {IDC_ADD_FILTER, std::nullopt},
        {IDC_FILTER_TYPE, IDOK},
        {IDC_FILTER_LIST, IDOK},
        {IDC_REFRESH_TIME, IDOK},
        {IDC_REFRESH_UNITS, IDOK},
        {IDC_ARCHIVE_TIME, IDOK},
        {IDC_ARCHIVE_UNITS, IDOK},
        {IDC_MIN_TO_TRAY, IDOK},
        {IDC_AUTO_ARCHIVE, IDOK},
        {IDC_ARCHIVE_IMMEDIATE, IDOK},
        {IDCANCEL, IDCANCEL},
        {IDOK, IDOK},
    };
    for (const auto& c : cases) {
        // Each round starts from an empty list and the time 10, because a Save in the round before
        // has changed both.
        StoreFilters({});
        AppOptions.RefreshTime = 10;
        // A case without a result is one where Enter presses Add and leaves the dialog open.
        const bool adds = !c.result;
        const int result = RunOptionsDialog([&](QWidget& window) {
            // A number typed just before Enter is what a Save keeps.
            Control<QLineEdit>(window, IDC_REFRESH_TIME).setText("5");
            // The prompt would add nothing.
            Control<QLineEdit>(window, IDC_FILTER_VALUE).setText("Storm");
            // For 0 the focus is not moved at all, which tests the state right after opening.
            if (c.focused != 0)
                Control<QWidget>(window, c.focused).setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(ListedFilters(window).size(), adds ? 1 : 0) << c.focused;
            EXPECT_EQ(window.isVisible(), adds) << c.focused;
            // The dialog is still open only after an Add. Saving it here ends the modal loop, and
            // is why the expected result below falls back to IDOK.
            if (window.isVisible())
                Click(window, IDOK);
        });
        EXPECT_EQ(result, c.result.value_or(IDOK)) << c.focused;
        EXPECT_EQ(StoredFilters().size(), adds ? 1u : 0u) << c.focused;
        // The refresh time tells a Save from a Cancel: 5 was put in the box before Enter, so it is
        // stored after IDOK, and the 10 from before remains after IDCANCEL.
        EXPECT_EQ(AppOptions.RefreshTime, result == IDOK ? 5 : 10) << c.focused;
    }
}

TEST_F(OptionsDlgTest, TheDeleteKeyRemovesTheSelectedRowsOnlyWhenTheListHasTheFocus)
{
    StoreFilters({
        {FILTER_HEADLINE, "one"},
        {FILTER_URL, "two"},
        {FILTER_HEADLINE, "three \xff\xfe"},
        {FILTER_URL, "four"},
        {FILTER_HEADLINE, "five"},
    });
    RunOptionsDialog([](QWidget& window) {
        auto& list = Control<QTreeView>(window, IDC_FILTER_LIST);
        // A click with Ctrl adds a row to the selection, so rows 1 and 3, "two" and "four", end up
        // selected together. visualRect gives viewport coordinates, which is why the viewport gets
        // the click.
        for (const int row : {1, 3}) {
            const QRect rowRect = list.visualRect(list.model()->index(row, 1));
            QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, rowRect.center());
        }
        ASSERT_EQ(list.selectionModel()->selectedRows().size(), 2);

        // The rows stay selected while the focus is in the value box. Delete is then sent once to
        // that box and once straight to the list, and neither may remove a row.
        Control<QLineEdit>(window, IDC_FILTER_VALUE).setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QTest::keyClick(&list, Qt::Key_Delete);
        EXPECT_EQ(ListedFilters(window).size(), 5);

        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Delete);
        EXPECT_EQ(ListedFilters(window), QStringList({"Headline|one", "Headline|three \ufffd\ufffd", "Headline|five"}));
        // With no row selected the key removes nothing.
        QTest::keyClick(&list, Qt::Key_Delete);
        EXPECT_EQ(ListedFilters(window).size(), 3);
        Click(window, IDOK);
    });
    // The bytes FF and FE must survive the Save although the list showed a replacement character
    // for each. Storing the shown text instead would turn each of them into the three bytes EF BF
    // BD.
    EXPECT_EQ(StoredFilters(), Filters({
                                   {FILTER_HEADLINE, "one"},
                                   {FILTER_HEADLINE, "three \xff\xfe"},
                                   {FILTER_HEADLINE, "five"},
                               }));
}

TEST_F(OptionsDlgTest, AddingTheUntouchedPromptDoesNothing)
{
    // Only the exact prompt of the selected type is refused, whether by Enter or by the button.
    // "Enter URL" is an ordinary value while Headline is selected, and so is a prompt with another
    // case or a blank at its end.
    const struct {
        int type;
        QString value;
        bool byEnter;
        bool added;
    } cases[] = {
        {FILTER_HEADLINE, "Enter Headline", true, false}, {FILTER_HEADLINE, "Enter Headline", false, false},
        {FILTER_URL, "Enter URL", true, false},           {FILTER_URL, "Enter URL", false, false},
        {FILTER_HEADLINE, "Enter Headline ", true, true}, {FILTER_HEADLINE, "enter headline", true, true},
        {FILTER_HEADLINE, "Enter URL", true, true},       {FILTER_URL, "Enter Headline", false, true},
    };
    for (const auto& c : cases) {
        StoreFilters({});
        const std::string label = c.value.toStdString() + (c.byEnter ? " by Enter" : " by Add");
        const int result = RunOptionsDialog([&](QWidget& window) {
            SelectFilterType(window, c.type);
            auto& edit = Control<QLineEdit>(window, IDC_FILTER_VALUE);
            // The focus goes in before the text is set, so the text under test is the last change
            // before Enter or Add.
            edit.setFocus();
            edit.setText(c.value);
            if (c.byEnter)
                QTest::keyClick(&edit, Qt::Key_Return);
            else
                Click(window, IDC_ADD_FILTER);
            // Neither way of adding closes the dialog, also when nothing was added; otherwise
            // Enter would have been taken as a Save.
            EXPECT_TRUE(window.isVisible()) << label;
            EXPECT_EQ(ListedFilters(window).size(), c.added ? 1 : 0) << label;
            Click(window, IDOK);
        });
        EXPECT_EQ(result, IDOK) << label;
        // Checked again after the Save, because the list on screen and the stored filters are
        // separate until then.
        EXPECT_EQ(StoredFilters(), c.added ? Filters({{c.type, c.value.toStdString()}}) : Filters()) << label;
    }
}

TEST_F(OptionsDlgTest, ThePromptIsSelectedHoweverItsBoxTakesTheFocusSoTypingReplacesIt)
{
    // Each entry starts from the filter type box, with the prompt's cursor
    // left in the middle of it.
    const std::pair<const char*, std::function<void(QWidget&, QLineEdit&)>> entries[] = {
        {"Tab", [](QWidget& window, QLineEdit&) { QTest::keyClick(window.windowHandle(), Qt::Key_Tab); }},
        {"Shift+Tab",
         [](QWidget& window, QLineEdit&) {
             // Add comes right after the value box in the tab order, so going back one stop from
             // it enters the box from behind.
             Control<QPushButton>(window, IDC_ADD_FILTER).setFocus();
             QTest::keyClick(window.windowHandle(), Qt::Key_Backtab);
         }},
        {"a click",
         [](QWidget&, QLineEdit& edit) {
             // Aims 12 pixels in from the left edge, on the text. An ordinary click there would
             // only place the cursor.
             QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(12, edit.height() / 2));
         }},
        {"a double click",
         [](QWidget&, QLineEdit& edit) {
             // By default a double click in a line edit selects one word. Here the whole prompt
             // has to be selected.
             QTest::mouseDClick(&edit, Qt::LeftButton, {}, QPoint(12, edit.height() / 2));
         }},
        {"the program", [](QWidget&, QLineEdit& edit) { edit.setFocus(); }},
    };
    for (const int type : {FILTER_HEADLINE, FILTER_URL}) {
        for (const auto& [how, enter] : entries) {
            const std::string label = std::string(how) + (type == FILTER_URL ? ", URL" : ", headline");
            RunOptionsDialog([&](QWidget& window) {
                auto& edit = Control<QLineEdit>(window, IDC_FILTER_VALUE);
                // Leaves the focus in the type box, the stop just before the value box, which is
                // where the Tab entry has to start.
                SelectFilterType(window, type);
                // Placing the cursor drops any selection, so the one found after entering must
                // have been made by the entry itself.
                edit.setCursorPosition(3);
                enter(window, edit);
                EXPECT_TRUE(edit.hasFocus()) << label;
                EXPECT_EQ(edit.selectedText(), type == FILTER_URL ? "Enter URL" : "Enter Headline") << label;
                QTest::keyClicks(&edit, "Storm");
                EXPECT_EQ(edit.text(), "Storm") << label;
                Click(window, IDCANCEL);
            });
        }
    }
    // Any other text is edited where it is clicked.
    RunOptionsDialog([](QWidget& window) {
        auto& edit = Control<QLineEdit>(window, IDC_FILTER_VALUE);
        edit.setText("Storm");
        // The same click as above, now on typed text: it places the cursor and selects nothing, so
        // a value can be corrected in the middle.
        QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(12, edit.height() / 2));
        EXPECT_TRUE(edit.hasFocus());
        EXPECT_EQ(edit.selectedText(), "");
        Click(window, IDCANCEL);
    });
}

TEST_F(OptionsDlgTest, EveryBoxIsNamedByTheCheckBoxOrLabelThatGovernsIt)
{
    RunOptionsDialog([](QWidget& window) {
        const std::map<int, QString> expected = {
            {IDC_REFRESH_TIME, "Check for new headlines every"},
            {IDC_REFRESH_UNITS, "Refresh unit"},
            {IDC_ARCHIVE_TIME, "Auto archive links older than"},
            {IDC_ARCHIVE_UNITS, "Archive age unit"},
            {IDC_FILTER_TYPE, "Filter type"},
            {IDC_FILTER_VALUE, "Filter value"},
            {IDC_FILTER_LIST, "Content Filters"},
        };
        std::map<int, QString> heard;
        for (const HeardObject& object : AccessibleTree(window)) {
            const auto role = object.role;
            // Limits the check to the boxes that take input. The id is read from the object name
            // by dropping the seven letters of "control", so "control1005" would give 1005.
            if (role == QAccessible::EditableText || role == QAccessible::ComboBox || role == QAccessible::Tree)
                heard[object.object->objectName().mid(7).toInt()] = object.name;
        }
        // Comparing the whole maps also fails for a box that is missing from the accessible tree
        // or that appears there unexpectedly.
        EXPECT_EQ(heard, expected);
        // A drop-down list keeps its entry as its value.
        QAccessibleInterface* units =
            QAccessible::queryAccessibleInterface(&Control<QComboBox>(window, IDC_ARCHIVE_UNITS));
        // "hours" is the archive unit the fixture stores by default. The name describes what the
        // box is for and the value what is chosen, so naming the box must not hide its entry.
        EXPECT_EQ(units->text(QAccessible::Value), "hours");
        Click(window, IDCANCEL);
    });
}

// The filter list's context menu once it has opened.
QMenu& OpenMenu()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // The function returns a reference and so cannot use a fatal GoogleTest assertion, which needs
    // a void function. Throwing keeps a null menu from being dereferenced.
    if (!menu)
        throw std::logic_error("no menu is open");
    return *menu;
}

// Checks in passing that Remove is the one entry and returns it, so each test that uses the entry
// also verifies the menu's content. The menu must hold at least one action, as the first is
// dereferenced.
QAction& RemoveEntry(QMenu& menu)
{
    EXPECT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions().constFirst()->text(), "Remove");
    return *menu.actions().constFirst();
}

// A point of the filter list's row in the dialog window, where the window
// system's clicks land.
QPoint RowInWindow(QWidget& window, int row)
{
    // visualRect is relative to the viewport, which lies inside the list's frame and below its
    // header, so the point has to be mapped to the window before the window can be clicked there.
    auto& list = Control<QTreeView>(window, IDC_FILTER_LIST);
    return list.viewport()->mapTo(&window, list.visualRect(list.model()->index(row, 1)).center());
}

// Right clicks go through the window system, which turns them into context
// menu requests as the real platforms do.
void RightClick(QWidget& window, QPoint at)
{
    // Sent to the native window handle and not to a widget, so at must be in window coordinates,
    // such as those RowInWindow returns.
    QTest::mouseClick(window.windowHandle(), Qt::RightButton, {}, at);
}

TEST_F(OptionsDlgTest, ARightClickOnARowOffersRemoveWhichRemovesTheSelectedRowsAsDeleteDoes)
{
    StoreFilters({{FILTER_HEADLINE, "one"}, {FILTER_URL, "two"}, {FILTER_HEADLINE, "three"}, {FILTER_URL, "four"}});
    RunOptionsDialog([](QWidget& window) {
        auto& list = Control<QTreeView>(window, IDC_FILTER_LIST);
        // A right click on a row that is not selected selects it alone.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(0, 1)).center());
        // Row 0 was selected by the click before. Only "two" in row 1 may disappear afterwards,
        // which shows that the right click replaced the selection and did not extend it.
        RightClick(window, RowInWindow(window, 1));
        QMenu& menu = OpenMenu();
        QAction& remove = RemoveEntry(menu);
        EXPECT_TRUE(remove.isEnabled());
        // actionGeometry is in the menu's own coordinates, so the click can go to the menu as it
        // is.
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(&remove).center());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(ListedFilters(window), QStringList({"Headline|one", "Headline|three", "URL|four"}));

        // One on a selected row keeps the selection whole.
        for (const int row : {0, 2})
            QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier,
                              list.visualRect(list.model()->index(row, 1)).center());
        // After the first removal, rows 0 and 2 are "one" and "four". The click lands on the
        // second of them, and both must go, leaving "three".
        RightClick(window, RowInWindow(window, 2));
        QMenu& again = OpenMenu();
        QTest::mouseClick(&again, Qt::LeftButton, {}, again.actionGeometry(&RemoveEntry(again)).center());
        EXPECT_EQ(ListedFilters(window), QStringList({"Headline|three"}));

        // Below the rows nothing is selected, and Remove is offered disabled;
        // the column titles offer nothing.
        RightClick(window, list.viewport()->mapTo(&window, list.viewport()->rect().bottomLeft() + QPoint(5, -5)));
        EXPECT_FALSE(RemoveEntry(OpenMenu()).isEnabled());
        // The disabled menu is closed by hand, so that the check after the click on the titles
        // does not find this one still open.
        OpenMenu().hide();
        RightClick(window, list.header()->mapTo(&window, list.header()->rect().center()));
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        Click(window, IDOK);
    });
    EXPECT_EQ(StoredFilters(), Filters({{FILTER_HEADLINE, "three"}}));
}

TEST_F(OptionsDlgTest, TheMenuKeyAndShiftF10OpenTheMenuOnRemoveBelowTheCurrentRow)
{
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Menu, Qt::NoModifier},
        {Qt::Key_F10, Qt::ShiftModifier},
    };
    for (const auto& [key, modifiers] : keys) {
        // Stored anew for each key, because the round before saved a list with a row removed.
        StoreFilters({{FILTER_HEADLINE, "one"}, {FILTER_URL, "two"}, {FILTER_HEADLINE, "three"}});
        RunOptionsDialog([&](QWidget& window) {
            auto& list = Control<QTreeView>(window, IDC_FILTER_LIST);
            list.setFocus();
            list.setCurrentIndex(list.model()->index(1, 0));
            // Making a row current also selects it. The removal below depends on that, so it is
            // confirmed first.
            ASSERT_EQ(list.selectionModel()->selectedRows().size(), 1);
            QTest::keyClick(window.windowHandle(), key, modifiers);
            QMenu& menu = OpenMenu();
            // Remove is already highlighted when the menu opens, so a single Return is enough to
            // trigger it.
            EXPECT_EQ(menu.activeAction(), &RemoveEntry(menu));
            const QRect row = list.visualRect(list.currentIndex());
            // Opened from the keyboard there is no mouse position to use, so the menu's top left
            // corner sits at the bottom left of the current row.
            EXPECT_EQ(menu.pos(), list.viewport()->mapToGlobal(row.bottomLeft()));
            // The keys reach the menu, as the window system delivers them.
            QTest::keyClick(window.windowHandle(), Qt::Key_Return);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
            EXPECT_EQ(ListedFilters(window), QStringList({"Headline|one", "Headline|three"}));

            // Nothing selected: Remove is there, and does nothing.
            list.clearSelection();
            QTest::keyClick(window.windowHandle(), key, modifiers);
            // The entry is shown but disabled, so the Return that follows removes nothing and
            // leaves the menu open.
            EXPECT_FALSE(RemoveEntry(OpenMenu()).isEnabled());
            QTest::keyClick(window.windowHandle(), Qt::Key_Return);
            EXPECT_EQ(ListedFilters(window).size(), 2);
            // Throws if Return had closed the menu, so it also checks that the menu is still
            // there. It has to go before Save can be clicked.
            OpenMenu().hide();
            Click(window, IDOK);
        });
        EXPECT_EQ(StoredFilters(), Filters({{FILTER_HEADLINE, "one"}, {FILTER_HEADLINE, "three"}}));
    }
}

TEST_F(OptionsDlgTest, DownAfterTabIntoTheFilterListSelectsItsFirstRow)
{
    StoreFilters({{FILTER_HEADLINE, "one"}, {FILTER_URL, "two"}});
    RunOptionsDialog([&](QWidget& window) {
        auto& list = Control<QTreeView>(window, IDC_FILTER_LIST);
        // Takes the focus with the reason Tab gives it, without any row having been chosen before.
        list.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&list, Qt::Key_Down);
        const QModelIndexList selected = list.selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1);
        // The first Down must land on row 0. Had the focus alone made row 0 current, the key could
        // have moved on to row 1.
        EXPECT_EQ(selected[0].row(), 0);
        Click(window, IDCANCEL);
    });
}

TEST_F(OptionsDlgTest, EscapeClosesTheFilterMenuAndLeavesTheDialogOpen)
{
    StoreFilters({{FILTER_HEADLINE, "one"}});
    const std::pair<const char*, std::function<void(QWidget&)>> openings[] = {
        {"right click", [](QWidget& window) { RightClick(window, RowInWindow(window, 0)); }},
        {"Menu key", [](QWidget& window) { QTest::keyClick(window.windowHandle(), Qt::Key_Menu); }},
    };
    // The filter is stored just once for both rounds, as each of them ends in a Cancel, which
    // leaves the stored options alone.
    for (const auto& [how, open] : openings) {
        const int result = RunOptionsDialog([&](QWidget& window) {
            Control<QTreeView>(window, IDC_FILTER_LIST).setFocus();
            open(window);
            // Without an open menu the first Escape would go to the dialog and close it, so the
            // rest of the callback would make no sense.
            ASSERT_NE(QApplication::activePopupWidget(), nullptr) << how;
            QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << how;
            EXPECT_TRUE(window.isVisible()) << how;
            EXPECT_EQ(ListedFilters(window).size(), 1) << how;
            // The next Escape is the dialog's.
            QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
            // The first Escape closed just the menu. This one reaches the dialog, which ends with
            // IDCANCEL as checked below.
            EXPECT_FALSE(window.isVisible()) << how;
        });
        EXPECT_EQ(result, IDCANCEL) << how;
    }
}

// Changes every option shown, so that a test can tell what Save wrote.
void ChangeEverything(QWidget& window, const QString& archiveTime, const QString& refreshTime)
{
    // click() toggles, so the outcome depends on the stored value: the 1 in each default becomes
    // 0, which is what callers expect to find after a Save.
    for (const int id : {IDC_ARCHIVE_IMMEDIATE, IDC_AUTO_ARCHIVE, IDC_MIN_TO_TRAY})
        Control<QCheckBox>(window, id).click();
    Control<QComboBox>(window, IDC_REFRESH_UNITS).setCurrentIndex(UNITS_HOURS);
    Control<QComboBox>(window, IDC_ARCHIVE_UNITS).setCurrentIndex(UNITS_DAYS);
    // Goes in under the type that is selected, which is Headline in a newly opened dialog. It adds
    // to the list and replaces nothing.
    TypeFilterValue(window, "Storm warning");
    Click(window, IDC_ADD_FILTER);
    // Set without any check, so callers can pass texts that Save has to refuse.
    Control<QLineEdit>(window, IDC_ARCHIVE_TIME).setText(archiveTime);
    Control<QLineEdit>(window, IDC_REFRESH_TIME).setText(refreshTime);
}

TEST_F(OptionsDlgTest, SaveChecksBothTimesBeforeItWritesAnythingAndCancelAfterARefusalKeepsEverything)
{
    const Options before{.filters = {{FILTER_URL, "http://news.example/ads"}}};
    // Mirrors what ChangeEverything does to the defaults, and the two have to be changed together.
    // The times are left out here because they differ from case to case.
    Options changed = before;
    changed.archiveImmediate = 0;
    changed.autoArchive = 0;
    changed.minToTray = 0;
    changed.refreshUnits = UNITS_HOURS;
    changed.archiveUnits = UNITS_DAYS;
    changed.filters.emplace_back(FILTER_HEADLINE, "Storm warning");

    // The archive time is checked first and a refusal ends the Save: "0" with "abc" is wrong in
    // both boxes but gives only the archive message. An accepted text is stored as its number, so
    // "007" becomes 7.
    const struct {
        QString archiveText, refreshText;
        std::vector<std::string> messages;
        std::int32_t archiveTime, refreshTime;
    } cases[] = {
        {"007", "999", {}, 7, 999},
        {"1", "1", {}, 1, 1},
        {"1000", "20", {kArchiveMessage}, before.archiveTime, before.refreshTime},
        {"", "20", {kArchiveMessage}, before.archiveTime, before.refreshTime},
        {"0", "abc", {kArchiveMessage}, before.archiveTime, before.refreshTime},
        {"12", "5000", {kRefreshMessage}, before.archiveTime, before.refreshTime},
        {"12", " 5", {kRefreshMessage}, before.archiveTime, before.refreshTime},
    };
    for (const auto& c : cases) {
        const std::string label = c.archiveText.toStdString() + " / " + c.refreshText.toStdString();
        before.Store();
        // Created anew in each round, so its texts hold the messages of this case only.
        MessageBoxRecorder messageBoxes;
        const int result = RunOptionsDialog([&](QWidget& window) {
            ChangeEverything(window, c.archiveText, c.refreshText);
            Click(window, IDOK);
            // An accepted Save has already closed the window, so there is nothing left to look at
            // or to cancel.
            if (!window.isVisible())
                return;
            // Refused: the input is as it was, and nothing is written yet.
            EXPECT_EQ(Control<QLineEdit>(window, IDC_ARCHIVE_TIME).text(), c.archiveText) << label;
            EXPECT_EQ(Control<QLineEdit>(window, IDC_REFRESH_TIME).text(), c.refreshText) << label;
            // The flags, units and filters were valid changes, yet they must not be stored either
            // while one of the times is refused.
            EXPECT_EQ(Options::Stored(), before) << label;
            Click(window, IDCANCEL);
        });
        EXPECT_EQ(result, c.messages.empty() ? IDOK : IDCANCEL) << label;
        EXPECT_EQ(messageBoxes.texts, c.messages) << label;
        // For "007" and "999" this gives the changed options with the times 7 and 999. For a
        // refused case it is the state from before, with its own two times.
        Options expected = c.messages.empty() ? changed : before;
        expected.archiveTime = c.archiveTime;
        expected.refreshTime = c.refreshTime;
        EXPECT_EQ(Options::Stored(), expected) << label;
    }
}

TEST_F(OptionsDlgTest, SaveStoresNoUnitsWhenNoneIsSelected)
{
    Options stored;
    // The refresh box offers just minutes and hours, so a stored value of days selects nothing.
    // Saving then writes -1 and does not keep the old value, while the archive unit, which does
    // have an entry, comes through unchanged.
    stored.refreshUnits = UNITS_DAYS;
    stored.Store();
    RunOptionsDialog([](QWidget& window) { Click(window, IDOK); });
    EXPECT_EQ(AppOptions.RefreshUnits, -1);
    EXPECT_EQ(AppOptions.ArchiveUnits, UNITS_HOURS);
}

TEST_F(OptionsDlgTest, CancelEscapeAndTheCloseBoxWriteNothing)
{
    const std::pair<const char*, std::function<void(QWidget&)>> closings[] = {
        {"Cancel", [](QWidget& window) { Click(window, IDCANCEL); }},
        {"Escape", [](QWidget& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
        {"close box", [](QWidget& window) { window.close(); }},
    };
    const Options before{.filters = {{FILTER_URL, "http://news.example/ads"}, {FILTER_HEADLINE, "Flood"}}};
    for (const auto& [name, close] : closings) {
        before.Store();
        const int result = RunOptionsDialog([&](QWidget& window) {
            ChangeEverything(window, "12", "34");
            auto& list = Control<QTreeView>(window, IDC_FILTER_LIST);
            list.setFocus();
            // Selects the first row as a whole, since Delete removes selected rows. The focus was
            // moved to the list before, because the key has no effect otherwise.
            list.selectionModel()->select(list.model()->index(0, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
            QTest::keyClick(&list, Qt::Key_Delete);
            // At this point the list differs from the stored one by a removal and an addition, so
            // closing the dialog has both kinds of change to throw away.
            ASSERT_EQ(ListedFilters(window), QStringList({"Headline|Flood", "Headline|Storm warning"}));
            close(window);
        });
        EXPECT_EQ(result, IDCANCEL) << name;
        // Compares the options as a whole, so a single value written on the way out would fail the
        // test for that way of closing.
        EXPECT_EQ(Options::Stored(), before) << name;
    }
}

// Only a Save that closes the dialog writes the file; a refused one and
// Cancel leave it as it was.
TEST_F(OptionsDlgTest, ASuccessfulSaveAlsoWritesTheSettingsFile)
{
    // Puts known content in the file's place, so that any write to it in the first two runs can be
    // noticed.
    dir.Write("tw.bin", "before");
    MessageBoxRecorder messageBoxes;
    // An archive time of 0 is out of range, so this Save is refused and the dialog stays open for
    // the Cancel.
    RunOptionsDialog([](QWidget& window) {
        ChangeEverything(window, "0", "20");
        Click(window, IDOK);
        Click(window, IDCANCEL);
    });
    RunOptionsDialog([](QWidget& window) {
        ChangeEverything(window, "12", "34");
        Click(window, IDCANCEL);
    });
    EXPECT_EQ(dir.Read("tw.bin"), "before");

    // The two runs before stored nothing, so this one starts from the fixture's defaults again and
    // is the first that may write.
    RunOptionsDialog([](QWidget& window) {
        ChangeEverything(window, "12", "34");
        Click(window, IDOK);
    });
    const std::string saved = dir.Read("tw.bin");
    // Searching for whole lines with their CR LF ending keeps "12" from matching a longer number,
    // and leaves the rest of the file free to change.
    EXPECT_NE(saved.find("ArchiveTime=12\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("RefreshTime=34\r\n"), std::string::npos) << saved;
    // The type is written as a number, 0 for a headline, directly followed by the line with its
    // value.
    EXPECT_NE(saved.find("FilterType=0\r\nFilterValue=Storm warning\r\n"), std::string::npos) << saved;
    // The directory must hold this one file, so a Save may not leave a temporary or backup file
    // beside it.
    EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"tw.bin"});
}

}  // namespace
