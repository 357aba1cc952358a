#include "ui/window_menu.h"

#include "framework/widgets/event_hook.h"
#include "ui/program_menu.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QShortcut>

namespace {

// Opened from the keyboard, the menu starts on its first entry, which a
// screen reader then reads out after the menu's name.
void PopUpFromKeyboard(QMenu& menu, QPoint at)
{
    menu.popup(at);
    if (!menu.actions().isEmpty())
        menu.setActiveAction(menu.actions().constFirst());
}

}  // namespace

void InstallWindowMenu(QWidget& window, HWND handle, std::initializer_list<QWidget*> lists)
{
    QMenu& menu = MakeWindowMenu(window, handle);
    for (QWidget* list : lists)
        list->setContextMenuPolicy(Qt::PreventContextMenu);
    // Reaches the window from every child that leaves the event to it.
    EventHook::Install(window, [&menu](QEvent& event) {
        if (event.type() != QEvent::ContextMenu)
            return false;
        const auto& request = static_cast<QContextMenuEvent&>(event);
        if (request.reason() == QContextMenuEvent::Keyboard)
            PopUpFromKeyboard(menu, request.globalPos());
        else
            menu.popup(request.globalPos());
        return true;
    });
    auto* mainMenuKey = new QShortcut(QKeySequence(Qt::Key_F10), &window);
    QObject::connect(mainMenuKey, &QShortcut::activated, &menu,
                     [&window, &menu] { PopUpFromKeyboard(menu, window.mapToGlobal(QPoint(0, 0))); });
}
