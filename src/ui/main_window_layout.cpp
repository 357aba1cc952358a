#include "ui/main_window_layout.h"

#include <QMargins>

#include <algorithm>

namespace {

// The lists and the tab panel keep these margins inside the client area.
// They are what the lists' offsets from the outer size (11, 29, W - 29,
// H - 74) and the tab panel's (11, 8, W - 27, H - 53) leave on the classic
// frame of a resizable captioned dialog they were made for: a 4-pixel
// sizing border all round and a 19-pixel caption, so the outer size is 8
// pixels wider and 27 taller than the client area.
constexpr QMargins kListMargins(11, 29, 10, 18);
constexpr QMargins kTabMargins(11, 8, 8, 18);
// The gap between the tab strip and the lists inside the panel.
constexpr int kListBelowTabs = 2;
// The gap between the search row and the Archive list below it.
constexpr int kSearchRowGap = 4;

// The rectangle of an area of size `area` inside `margins`; empty rather
// than negative when the area is smaller than its margins.
QRect InsideMargins(QSize area, QMargins margins)
{
    return {margins.left(), margins.top(), std::max(0, area.width() - margins.left() - margins.right()),
            std::max(0, area.height() - margins.top() - margins.bottom())};
}

}  // namespace

MainWindowLayout LayOutMainWindow(QSize client, int statusLineHeight, int tabStripHeight, int searchRowHeight)
{
    MainWindowLayout layout;
    const int statusHeight = std::clamp(statusLineHeight, 0, client.height());
    layout.statusLine = QRect(0, client.height() - statusHeight, client.width(), statusHeight);
    const QSize above(client.width(), client.height() - statusHeight);
    layout.tabs = InsideMargins(above, kTabMargins);
    // A tab strip taller than the classic one (a larger font) moves the lists
    // down, so that they never cover its tabs; the strip gets no more than
    // the panel's height.
    const int stripHeight = std::min(tabStripHeight, layout.tabs.height());
    QMargins listMargins = kListMargins;
    listMargins.setTop(std::max(kListMargins.top(), kTabMargins.top() + stripHeight + kListBelowTabs));
    const QRect lists = InsideMargins(above, listMargins);
    layout.currentList = lists;
    const int searchHeight = std::clamp(searchRowHeight, 0, lists.height());
    layout.searchRow = QRect(lists.x(), lists.y(), lists.width(), searchHeight);
    const int archiveTop = std::min(lists.y() + searchHeight + kSearchRowGap, lists.bottom() + 1);
    layout.archiveList = QRect(lists.x(), archiveTop, lists.width(), lists.bottom() + 1 - archiveTop);
    return layout;
}
