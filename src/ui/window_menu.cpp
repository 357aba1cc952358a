/*
 * Opens one shared menu from key presses, context-menu events and F10; an event hook catches and
 * consumes the first two, a shortcut the third.
 */
#include "ui/window_menu.h"

#include "framework/widgets/event_hook.h"
#include "framework/widgets/menu_popup.h"
#include "ui/program_menu.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>

void InstallWindowMenu(QWidget& window, const TrayCommandHandler& handler)
{
    QMenu& menu = MakeWindowMenu(window, handler);
    // Reaches the window from every child that leaves the event to it.
    // The keys come as requests or as themselves (IsContextMenuKey).
    EventHook::Install(window, [&window, &menu](QEvent& event) {
        if (event.type() == QEvent::KeyPress && IsContextMenuKey(static_cast<QKeyEvent&>(event))) {
            // A key press carries no pointer position, so the focused widget's bottom left corner
            // places the menu, or the window's when nothing has focus.
            const QWidget* focused = window.focusWidget() ? window.focusWidget() : &window;
            PopUpMenu(menu, focused->mapToGlobal(focused->rect().bottomLeft()), true);
            return true;
        }
        if (event.type() != QEvent::ContextMenu)
            return false;
        const auto& request = static_cast<QContextMenuEvent&>(event);
        PopUpMenu(menu, request.globalPos(), request.reason() == QContextMenuEvent::Keyboard);
        return true;
    });
    auto* mainMenuKey = new QShortcut(QKeySequence(Qt::Key_F10), &window);
    // With the menu as context, the connection ends before the lambda could use a destroyed menu.
    QObject::connect(mainMenuKey, &QShortcut::activated, &menu,
                     [&window, &menu] { PopUpMenu(menu, window.mapToGlobal(QPoint(0, 0)), true); });
}
