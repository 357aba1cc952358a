#include "application_font.h"
#include "framework/widgets/flat_list_view.h"
#include "shown_flat_list.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <vector>

namespace {

// Each row in sight lies where the list says it is and nowhere else, at
// the row height the delegate gives its first row, under any font.
TEST(FlatListViewTest, RowsLieWhereTheListPlacesThemAtTheHeightTheFontGives)
{
    for (const qreal points : {9.0, 24.0}) {
        SCOPED_TRACE(points);
        const ApplicationFont font(points);
        ShownList shown(50);
        FlatListView& list = shown.list;
        const QModelIndex first = shown.model.index(0, 0);
        const int delegateHeight = list.itemDelegateForIndex(first)->sizeHint(QStyleOptionViewItem(), first).height();
        EXPECT_GE(list.RowHeight(), list.fontMetrics().height());
        EXPECT_GE(list.RowHeight(), delegateHeight);
        ASSERT_GT(list.RowsInSight(), 1);
        for (int row = 0; row < list.RowsInSight(); ++row) {
            for (int column = 0; column < 2; ++column) {
                const QModelIndex cell = shown.model.index(row, column);
                const QRect place = list.visualRect(cell);
                EXPECT_EQ(place.height(), list.RowHeight());
                EXPECT_EQ(place.top(), row * list.RowHeight());
                EXPECT_EQ(list.indexAt(place.center()), cell);
                EXPECT_EQ(list.indexAt(place.topLeft()), cell);
                EXPECT_EQ(list.indexAt(place.bottomRight()), cell);
            }
        }
        EXPECT_FALSE(list.indexAt(QPoint(5, -1)).isValid());
        EXPECT_FALSE(list.indexAt(QPoint(list.header()->length() + 5, 5)).isValid()) << "right of the columns";
    }
}

TEST(FlatListViewTest, ALargerFontMakesTallerRows)
{
    int small = 0;
    {
        const ApplicationFont font(8);
        small = ShownList(3).list.RowHeight();
    }
    const ApplicationFont font(20);
    EXPECT_GT(ShownList(3).list.RowHeight(), small);
}

// What the keyboard does to the focused row and the selection.
TEST(FlatListViewTest, TheKeyboardMovesTheFocusedRowAndTheSelection)
{
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    struct Case {
        const char* name;
        std::vector<Press> presses;
        // -1: the last row; -2: the rows in sight.
        int current;
        std::vector<int> selected;
    };
    constexpr int kRows = 1000;
    const Case cases[] = {
        {"Down twice", {{Qt::Key_Down}, {Qt::Key_Down}}, 2, {2}},
        {"Up at the top stays", {{Qt::Key_Up}}, 0, {0}},
        {"Shift+Down extends",
         {{Qt::Key_Down}, {Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Down, Qt::ShiftModifier}},
         3,
         {1, 2, 3}},
        {"End", {{Qt::Key_End}}, -1, {kRows - 1}},
        {"End then Home", {{Qt::Key_End}, {Qt::Key_Home}}, 0, {0}},
        {"Page Down", {{Qt::Key_PageDown}}, -2, {-2}},
        {"Down past the end stays", {{Qt::Key_End}, {Qt::Key_Down}}, -1, {kRows - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownList shown(kRows);
        FlatListView& list = shown.list;
        list.setCurrentIndex(shown.model.index(0, 0));
        for (const Press& press : c.presses)
            QTest::keyClick(&list, press.key, press.modifiers);
        const auto expected = [&](int row) { return row == -1 ? kRows - 1 : row == -2 ? list.RowsInSight() : row; };
        const int current = expected(c.current);
        EXPECT_EQ(list.currentIndex().row(), current);
        std::vector<int> selected;
        for (const int row : c.selected)
            selected.push_back(expected(row));
        EXPECT_EQ(shown.SelectedRows(), selected);
        // The focused row is always in sight.
        EXPECT_TRUE(list.viewport()->rect().contains(list.visualRect(list.currentIndex())));
    }
}

TEST(FlatListViewTest, CtrlASelectsEveryRowAsOneRange)
{
    ShownList shown(1'000'000);
    shown.list.setCurrentIndex(shown.model.index(0, 0));
    QTest::keyClick(&shown.list, Qt::Key_A, Qt::ControlModifier);
    const QItemSelection selection = shown.list.selectionModel()->selection();
    ASSERT_EQ(selection.size(), 1);
    EXPECT_EQ(selection.first().top(), 0);
    EXPECT_EQ(selection.first().bottom(), 999'999);
}

// The keyboard's selection reaches from the first row to the last of ten
// million tall rows, far more pixels away than a list shows.
TEST(FlatListViewTest, ShiftEndSelectsEveryRowOfTenMillionTallRows)
{
    const ApplicationFont font(30);
    ShownList shown(10'000'000);
    shown.list.setCurrentIndex(shown.model.index(0, 0));
    QTest::keyClick(&shown.list, Qt::Key_End, Qt::ShiftModifier);
    ASSERT_GE(shown.list.RowHeight(), 40);
    const QItemSelection selection = shown.list.selectionModel()->selection();
    ASSERT_EQ(selection.size(), 1);
    EXPECT_EQ(selection.first().top(), 0);
    EXPECT_EQ(selection.first().bottom(), 9'999'999);
}

// The scroll bar counts rows, so the last row of any model comes into
// sight, at the bottom, and a click there hits it.
TEST(FlatListViewTest, TheLastRowOfALargeModelScrollsIntoSight)
{
    for (const int rows : {1'000'000, 10'000'000, 100'000'000}) {
        SCOPED_TRACE(rows);
        const ApplicationFont font(30);
        ShownList shown(rows);
        FlatListView& list = shown.list;
        const QModelIndex last = shown.model.index(rows - 1, 1);
        list.scrollTo(last);
        const QRect place = list.visualRect(last);
        EXPECT_TRUE(list.viewport()->rect().contains(place));
        EXPECT_EQ(list.verticalScrollBar()->maximum(), rows - list.RowsInSight());
        EXPECT_EQ(list.verticalScrollBar()->value(), list.verticalScrollBar()->maximum());
        EXPECT_EQ(list.indexAt(place.center()), last);
        EXPECT_FALSE(list.indexAt(place.center() + QPoint(0, list.RowHeight())).isValid()) << "below the last row";
        list.scrollTo(shown.model.index(0, 0));
        EXPECT_EQ(list.verticalScrollBar()->value(), 0);
        EXPECT_GT(list.visualRect(last).top(), list.viewport()->height()) << "a row far below still lies below";
    }
}

// Painting a million rows, or fitting a column to its contents, reads the
// rows in sight and no others.
TEST(FlatListViewTest, OnlyTheRowsInSightAreRead)
{
    ShownList shown(1'000'000);
    FlatListView& list = shown.list;
    const int inSight = list.RowsInSight();
    for (const int top : {0, 500'000}) {
        SCOPED_TRACE(top);
        list.verticalScrollBar()->setValue(top);
        shown.model.highestRowRead = -1;
        list.viewport()->repaint();
        EXPECT_GE(shown.model.highestRowRead, top + inSight - 1) << "the rows in sight were drawn";
        EXPECT_LE(shown.model.highestRowRead, top + inSight) << "rows below sight were read";
        shown.model.highestRowRead = -1;
        list.header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        list.header()->resizeSections(QHeaderView::ResizeToContents);
        EXPECT_LE(shown.model.highestRowRead, top + inSight) << "fitting the column read rows below sight";
        list.header()->setSectionResizeMode(0, QHeaderView::Interactive);
    }
}

// A model that shrinks leaves nothing of its old rows behind: places,
// hits and the scroll range are those of the rows it has now.
TEST(FlatListViewTest, AResetToOneRowKeepsNothingOfAMillion)
{
    ShownList shown(1'000'000);
    FlatListView& list = shown.list;
    list.scrollTo(shown.model.index(999'999, 0));
    list.selectAll();
    shown.model.SetRows(1);
    QCoreApplication::processEvents();
    const QModelIndex only = shown.model.index(0, 0);
    EXPECT_EQ(list.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(list.verticalScrollBar()->value(), 0);
    EXPECT_EQ(list.visualRect(only).top(), 0);
    EXPECT_EQ(list.indexAt(list.visualRect(only).center()), only);
    EXPECT_FALSE(list.indexAt(list.visualRect(only).center() + QPoint(0, list.RowHeight())).isValid());
    EXPECT_TRUE(shown.SelectedRows().empty());
}

}  // namespace
