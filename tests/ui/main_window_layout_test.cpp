/*
 * Compares the rectangles LayOutMainWindow computes with hand-written ones, from a roomy window
 * down to one smaller than its margins. Each case varies the client size or the heights of the tab
 * strip and search row, and expects parts that run out of room to shrink to zero and not below.
 */
#include "ui/main_window_layout.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets a failed comparison print readable rectangles. It stays outside the unnamed namespace
// because GoogleTest finds it by argument-dependent lookup, in QRect's own namespace.
void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << "(" << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height() << ")";
}

namespace {

TEST(MainWindowLayoutTest, PartsKeepTheirMarginsSitBelowTheTabsAndNeverComeOutNegative)
{
    // In the first case the tab panel ends at 8 + 254 = 262, and so do both lists: 29 + 233 and 57
    // + 205. Raising the strip from 19 to 40 moves the lists down by 21, to 50, and shortens them
    // by as much.
    const struct {
        const char* name;
        QSize client;
        int statusLine;
        int tabStrip;
        int searchRow;
        MainWindowLayout expected;
    } cases[] = {
        {"the classic tab strip",
         {400, 300},
         20,
         19,
         24,
         {{0, 280, 400, 20}, {11, 8, 381, 254}, {11, 29, 379, 233}, {11, 29, 379, 24}, {11, 57, 379, 205}}},
        {"a tab strip of a large font moves the lists down",
         {400, 300},
         20,
         40,
         24,
         {{0, 280, 400, 20}, {11, 8, 381, 254}, {11, 50, 379, 212}, {11, 50, 379, 24}, {11, 78, 379, 184}}},
        {"a search row taller than the lists",
         {400, 80},
         20,
         19,
         50,
         {{0, 60, 400, 20}, {11, 8, 381, 34}, {11, 29, 379, 13}, {11, 29, 379, 13}, {11, 42, 379, 0}}},
        {"a tab strip taller than its panel",
         {400, 60},
         20,
         40,
         24,
         {{0, 40, 400, 20}, {11, 8, 381, 14}, {11, 29, 379, 0}, {11, 29, 379, 0}, {11, 29, 379, 0}}},
        {"a window smaller than its margins",
         {10, 10},
         20,
         19,
         24,
         {{0, 0, 10, 10}, {11, 8, 0, 0}, {11, 29, 0, 0}, {11, 29, 0, 0}, {11, 29, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MainWindowLayout layout = LayOutMainWindow(c.client, c.statusLine, c.tabStrip, c.searchRow);
        EXPECT_EQ(layout.statusLine, c.expected.statusLine);
        EXPECT_EQ(layout.tabs, c.expected.tabs);
        EXPECT_EQ(layout.currentList, c.expected.currentList);
        EXPECT_EQ(layout.searchRow, c.expected.searchRow);
        EXPECT_EQ(layout.archiveList, c.expected.archiveList);
    }
}

}  // namespace
