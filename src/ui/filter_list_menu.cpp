#include "ui/filter_list_menu.h"

#include "framework/widgets/event_hook.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTreeView>

namespace {

bool IsMenuKey(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Menu && key.modifiers() == Qt::NoModifier)
           || (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}

// Below the start of the current row while it is in view, else at the
// list's top left corner.
QPoint BelowCurrentRow(const QTreeView& list)
{
    const QRect row = list.visualRect(list.currentIndex());
    const QPoint place = row.intersects(list.viewport()->rect()) ? row.bottomLeft() : QPoint(0, 0);
    return list.viewport()->mapToGlobal(place);
}

// Opened from the keyboard, the menu starts on its entry, which a screen
// reader then reads out.
void PopUpFromKeyboard(QMenu& menu, const QTreeView& list)
{
    menu.popup(BelowCurrentRow(list));
    menu.setActiveAction(menu.actions().constFirst());
}

}  // namespace

void InstallFilterListMenu(QTreeView& list, std::function<void()> remove)
{
    auto* menu = new QMenu(&list);
    QAction* removeAction = menu->addAction(QStringLiteral("Remove"));
    QObject::connect(removeAction, &QAction::triggered, &list, std::move(remove));
    QObject::connect(menu, &QMenu::aboutToShow, removeAction,
                     [&list, removeAction] { removeAction->setEnabled(list.selectionModel()->hasSelection()); });

    // A right click on the rows reaches the list once the rows' area has
    // passed it on; one on the column titles opens nothing. On X11 the
    // platform turns the Menu key into a request of its own just before the
    // key arrives; the key then goes to the open menu, so one press opens one
    // menu. Shift+F10, and the Menu key on other platforms, come only as keys.
    EventHook::Install(list, [menu, &list](QEvent& event) {
        if (event.type() == QEvent::ContextMenu) {
            const auto& request = static_cast<QContextMenuEvent&>(event);
            if (request.reason() == QContextMenuEvent::Keyboard)
                PopUpFromKeyboard(*menu, list);
            else if (list.viewport()->geometry().contains(request.pos()))
                menu->popup(request.globalPos());
            else
                return false;
            return true;
        }
        if (event.type() == QEvent::KeyPress && IsMenuKey(static_cast<QKeyEvent&>(event))) {
            PopUpFromKeyboard(*menu, list);
            return true;
        }
        return false;
    });
}
