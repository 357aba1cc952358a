/*
 * Checks what a screen reader learns from FlatListView: the tree of headings and cells it can
 * query, and the events sent when the focus or selection moves. The fixture swaps Qt's
 * accessibility update handler for one that records events in a shared list, and puts the old one
 * back at the end. The tests drive a shown list and compare both sources with the model's rows.
 */
#include "shown_flat_list.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>

#include <vector>

namespace {

// Screen readers, through Qt's accessibility as the AT-SPI bridge reads it.
// Run on a real X server: Qt tells accessibility events only on a platform
// with a screen reader's bridge, which the offscreen one has not.
class FlatListAccessibilityTest : public ::testing::Test {
protected:
    FlatListAccessibilityTest() : m_previous(QAccessible::installUpdateHandler(&Record)) {}
    // The bridge turns on once it has reached the accessibility bus.
    void SetUp() override
    {
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 30'000))
            << "no screen reader's bridge on this platform";
    }
    // The old handler returns before the list is emptied, so the next test starts with no events
    // left over.
    ~FlatListAccessibilityTest() override
    {
        QAccessible::installUpdateHandler(m_previous);
        Heard().clear();
    }

    struct HeardEvent {
        QAccessible::Event type;
        QObject* object;
        int child;
    };
    // Static because Qt takes a bare function pointer as handler, which has no object to write
    // into.
    static std::vector<HeardEvent>& Heard()
    {
        static std::vector<HeardEvent> heard;
        return heard;
    }

private:
    // The fields are copied, since the event need not outlive the call.
    static void Record(QAccessibleEvent* event) { Heard().push_back({event->type(), event->object(), event->child()}); }

    QAccessible::UpdateHandler m_previous;
};

TEST_F(FlatListAccessibilityTest, TheListIsHeardAsANamedTreeOfItsCellsMadeWhenAskedFor)
{
    ShownList shown(1'000'000);
    FlatListView& list = shown.list;
    list.setAccessibleName("Archive");
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->role(), QAccessible::Tree);
    EXPECT_EQ(tree->text(QAccessible::Name), "Archive");
    // The headings, then two cells a row: counted, not made.
    EXPECT_EQ(tree->childCount(), 2 * 1'000'001);
    ASSERT_NE(tree->tableInterface(), nullptr);
    EXPECT_EQ(tree->tableInterface()->rowCount(), 1'000'000);
    EXPECT_EQ(tree->tableInterface()->columnCount(), 2);

    QAccessibleInterface* heading = tree->child(1);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->role(), QAccessible::ColumnHeader);
    EXPECT_EQ(heading->text(QAccessible::Name), "First seen");

    QAccessibleInterface* cell = tree->tableInterface()->cellAt(999'999, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->role(), QAccessible::TreeItem);
    EXPECT_EQ(cell->text(QAccessible::Name), "Headline 999999");
    EXPECT_EQ(cell->parent(), tree);
    // Children are numbered row by row after the two headings, so a cell's number is 2 * (row + 1)
    // + column. Row 999,999, column 0 gives 2,000,000.
    EXPECT_EQ(tree->indexOfChild(cell), 2 * 1'000'000);
    EXPECT_EQ(tree->child(2 * 1'000'000), cell) << "made once, then held";
    ASSERT_NE(cell->tableCellInterface(), nullptr);
    EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 999'999);
    EXPECT_EQ(cell->tableCellInterface()->columnHeaderCells().value(0), tree->child(0));

    // The rows go: so do the cells held for them.
    const QAccessible::Id held = QAccessible::uniqueId(cell);
    shown.model.SetRows(1);
    EXPECT_EQ(QAccessible::accessibleInterface(held), nullptr);
    EXPECT_EQ(tree->childCount(), 4);
    EXPECT_EQ(tree->child(2)->text(QAccessible::Name), "Headline 0");
}

TEST_F(FlatListAccessibilityTest, TheFocusedRowAndTheSelectionAreAnnounced)
{
    ShownList shown(100);
    FlatListView& list = shown.list;
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.setFocus();
    list.setCurrentIndex(shown.model.index(0, 0));
    // Forgets the events from placing the focus on row 0, so what follows comes from the key
    // press.
    Heard().clear();
    QTest::keyClick(&list, Qt::Key_Down);
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(&list);
    // Gives the child number of the first event of this type sent for the list, or -1 if there was
    // none. The checks for >= 0 must come before that number is used to fetch a child.
    const auto heard = [&](QAccessible::Event type) {
        for (const HeardEvent& event : Heard()) {
            if (event.type == type && event.object == &list)
                return event.child;
        }
        return -1;
    };
    const int focused = heard(QAccessible::Focus);
    ASSERT_GE(focused, 0);
    EXPECT_EQ(tree->child(focused)->text(QAccessible::Name), "Headline 1");
    EXPECT_TRUE(tree->child(focused)->state().focused);
    EXPECT_EQ(tree->focusChild(), tree->child(focused));
    const int added = heard(QAccessible::SelectionAdd);
    ASSERT_GE(added, 0);
    EXPECT_EQ(tree->child(added)->text(QAccessible::Name), "Headline 1");
    EXPECT_EQ(tree->tableInterface()->selectedRows(), QList<int>{1});
}

}  // namespace
