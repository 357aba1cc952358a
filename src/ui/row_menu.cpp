/*
 * Hooks on the list and its viewport turn clicks and keys into a popup or a copy. Both popup paths
 * end in PopUp, which stores the row in m_row before the menu shows, and the entries' handlers
 * read m_row once chosen. Ctrl+C bypasses m_row and works from the selection instead.
 */
#include "ui/row_menu.h"

#include "framework/widgets/event_hook.h"
#include "framework/widgets/menu_popup.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

RowMenu& RowMenu::InstallOn(QAbstractItemView& view, RowMenuActions actions)
{
    // Not leaked: the constructor makes the view the parent, which deletes this object with
    // itself.
    return *new RowMenu(view, std::move(actions));
}

RowMenu::RowMenu(QAbstractItemView& view, RowMenuActions actions)
    : QObject(&view), m_view(view), m_actions(std::move(actions)), m_menu(new QMenu(&view))
{
    m_open = m_menu->addAction(QCoreApplication::translate("RowMenu", "Open"), this, [this] { m_actions.open(m_row); });
    m_copyLink = m_menu->addAction(QCoreApplication::translate("RowMenu", "Copy Link"), this, [this] {
        QGuiApplication::clipboard()->setText(QString::fromStdString(m_actions.rowAt(m_row).address));
    });
    m_copyHeadline = m_menu->addAction(QCoreApplication::translate("RowMenu", "Copy Headline"), this, [this] {
        QGuiApplication::clipboard()->setText(QString::fromStdString(m_actions.rowAt(m_row).headline));
    });

    // A click lands on the viewport, the Menu key on the list itself.
    EventHook::Install(*view.viewport(), [this](QEvent& event) {
        if (event.type() != QEvent::ContextMenu)
            return false;
        const auto& request = static_cast<QContextMenuEvent&>(event);
        // The event's position is in viewport coordinates, as indexAt expects. Beside the rows the
        // index is invalid and its row is -1.
        PopUp(m_view.indexAt(request.pos()).row(), request.globalPos(), false);
        return true;
    });
    // The keys come as requests or as themselves (IsContextMenuKey).
    EventHook::Install(view, [this](QEvent& event) {
        if (event.type() == QEvent::ContextMenu) {
            PopUpOnFocusedRow();
            return true;
        }
        if (event.type() != QEvent::KeyPress)
            return false;
        const auto& press = static_cast<QKeyEvent&>(event);
        if (IsContextMenuKey(press)) {
            PopUpOnFocusedRow();
            return true;
        }
        if (press.matches(QKeySequence::Copy)) {
            CopySelected();
            return true;
        }
        return false;
    });
}

void RowMenu::PopUpOnFocusedRow()
{
    const QModelIndex focused = m_view.currentIndex();
    const QRect place = focused.isValid() ? m_view.visualRect(focused) : QRect();
    // Without a focused row, or with one that has no visible rectangle, the menu opens at the
    // viewport's top left corner.
    const QPoint at = place.isValid() ? place.bottomLeft() : QPoint(0, 0);
    PopUp(focused.row(), m_view.viewport()->mapToGlobal(at), true);
}

void RowMenu::PopUp(int row, QPoint at, bool fromKeyboard)
{
    m_row = row;
    // Set on every popup, since the same menu is reused and may have been disabled last time.
    const bool onRow = row >= 0;
    m_open->setEnabled(onRow);
    m_copyLink->setEnabled(onRow);
    m_copyHeadline->setEnabled(onRow);
    PopUpMenu(*m_menu, at, fromKeyboard);
}

std::vector<int> RowMenu::SelectedRows() const
{
    std::vector<int> rows;
    if (const QItemSelectionModel* selection = m_view.selectionModel()) {
        // Lists just the rows selected in all their columns.
        for (const QModelIndex& index : selection->selectedRows())
            rows.push_back(index.row());
    }
    if (rows.empty() && m_view.currentIndex().isValid())
        rows.push_back(m_view.currentIndex().row());
    // The selection need not come in row order: rows picked as 5, 2, 3 are returned as 2, 3, 5.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void RowMenu::CopySelected() const
{
    std::vector<CopiedRow> copied;
    for (int row : SelectedRows())
        copied.push_back(m_actions.rowAt(row));
    // With nothing selected or focused, the clipboard keeps what it held.
    if (!copied.empty())
        QGuiApplication::clipboard()->setText(CopiedRowsText(copied));
}
