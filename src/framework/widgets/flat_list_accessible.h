#pragma once

class QModelIndex;

// Screen readers hear a FlatListView as they hear a tree view showing a
// flat list: a tree whose children are the column headings and then each
// row's cells, with the table interfaces over them. A cell's interface is
// made only when asked for and held until the rows change, so asking how
// many children a million rows have makes no object. Installs the
// accessibility factory once; every FlatListView calls it.
void InstallFlatListAccessibility();

// A cell's place among the list's accessible children: the headings come
// first, then the rows, a cell for each column.
int AccessibleChildIndex(const QModelIndex& cell);
