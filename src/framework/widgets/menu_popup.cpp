#include "framework/widgets/menu_popup.h"

#include <QAction>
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
