#include "framework/widgets/menu_popup.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>

void PopUpMenu(QMenu& menu, QPoint at, bool fromKeyboard)
{
    menu.popup(at);
    if (!fromKeyboard)
        return;
    for (QAction* action : menu.actions()) {
        if (action->isEnabled() && !action->isSeparator()) {
            menu.setActiveAction(action);
            return;
        }
    }
}

bool IsContextMenuKey(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Menu && key.modifiers() == Qt::NoModifier)
           || (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}
