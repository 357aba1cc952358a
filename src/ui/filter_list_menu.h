#pragma once

#include <functional>

class QTreeView;

// Gives the options dialog's filter list its context menu: "Remove", which
// calls `remove` as the Delete key does, and is enabled while a row is
// selected. A right click opens it at the pointer (on a row, after selecting
// it); the Menu key and Shift+F10 open it below the current row, on its
// entry. Escape closes it, and only it.
void InstallFilterListMenu(QTreeView& list, std::function<void()> remove);
