#pragma once

#include <QRect>
#include <QSize>

// Where the main window's parts go in its client area. The status line
// takes its height from the bottom; above it the tab panel and the lists
// keep the margins of the template they were made for, the lists below a
// tab strip of any height; on the Archive tab the search row takes the top
// of the lists' place and the list what is left below it. Nothing comes out
// negative when the window is smaller than its margins.
struct MainWindowLayout {
    QRect statusLine;
    QRect tabs;
    QRect currentList;
    QRect searchRow;
    QRect archiveList;
};

// The heights are those the status line, the tab strip and the search row
// ask for (their size hints).
MainWindowLayout LayOutMainWindow(QSize client, int statusLineHeight, int tabStripHeight, int searchRowHeight);
