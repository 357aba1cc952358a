#pragma once

#include "ui/row_copy.h"

#include <QObject>

#include <functional>
#include <vector>

class QAbstractItemView;
class QAction;
class QMenu;

// What a list of headlines does with one of its rows.
struct RowMenuActions {
    // Opens the row's link, as a double-click on it does.
    std::function<void(int row)> open;
    // The row's headline and address.
    std::function<CopiedRow(int row)> rowAt;
};

// The context menu of a list of headlines: "Open", "Copy Link" and "Copy
// Headline" for the row it was opened on. It opens on a right click, the
// Menu key and Shift+F10 (from the keyboard on the focused row), and a
// click beside the rows opens it with those entries disabled; Escape closes
// it and goes no further. Ctrl+C in the list copies the selected rows
// (CopiedRowsText). Owned by the list.
class RowMenu : public QObject {
public:
    static RowMenu& InstallOn(QAbstractItemView& view, RowMenuActions actions);

    // The menu, for entries of the list's own below the row's.
    QMenu& Menu() const { return *m_menu; }
    // The selected rows from the top, or the focused row when none is.
    std::vector<int> SelectedRows() const;

private:
    RowMenu(QAbstractItemView& view, RowMenuActions actions);

    void PopUp(int row, QPoint at, bool fromKeyboard);
    void PopUpOnFocusedRow();
    void CopySelected() const;

    QAbstractItemView& m_view;
    RowMenuActions m_actions;
    QMenu* m_menu;
    QAction* m_open;
    QAction* m_copyLink;
    QAction* m_copyHeadline;
    // The row the menu was opened on, -1 for none.
    int m_row = -1;
};
