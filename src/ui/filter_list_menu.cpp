#include "ui/filter_list_menu.h"

#include "framework/widgets/event_hook.h"
#include "framework/widgets/menu_popup.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeView>

namespace {

// Below the start of the current row while it is in view, else at the
// list's top left corner.
QPoint BelowCurrentRow(const QTreeView& list)
{
    const QRect row = list.visualRect(list.currentIndex());
    const QPoint place = row.intersects(list.viewport()->rect()) ? row.bottomLeft() : QPoint(0, 0);
    return list.viewport()->mapToGlobal(place);
}

}  // namespace

void InstallFilterListMenu(QTreeView& list, std::function<void()> remove)
{
    auto* menu = new QMenu(&list);
    QAction* removeAction = menu->addAction(QCoreApplication::translate("FilterListMenu", "Remove"));
    QObject::connect(removeAction, &QAction::triggered, &list, std::move(remove));
    QObject::connect(menu, &QMenu::aboutToShow, removeAction,
                     [&list, removeAction] { removeAction->setEnabled(list.selectionModel()->hasSelection()); });

    // A right click on the rows reaches the list once the rows' area has
    // passed it on; one on the column titles opens nothing. The keys come
    // as requests or as themselves (IsContextMenuKey).
    EventHook::Install(list, [menu, &list](QEvent& event) {
        if (event.type() == QEvent::ContextMenu) {
            const auto& request = static_cast<QContextMenuEvent&>(event);
            if (request.reason() == QContextMenuEvent::Keyboard)
                PopUpMenu(*menu, BelowCurrentRow(list), true);
            else if (list.viewport()->geometry().contains(request.pos()))
                menu->popup(request.globalPos());
            else
                return false;
            return true;
        }
        if (event.type() == QEvent::KeyPress && IsContextMenuKey(static_cast<QKeyEvent&>(event))) {
            PopUpMenu(*menu, BelowCurrentRow(list), true);
            return true;
        }
        return false;
    });
}
