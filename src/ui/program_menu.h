#pragma once

#include "framework/window_registry.h"

#include <memory>

class QMenu;
class QWidget;

// The tray icon's menu: "Show TidewickReporter", "Check Now", "Options…",
// "Start at Login" and "Quit", each posting its TrayCommand to `window`.
// "Start at Login" is ticked while the program starts at login, as read
// each time the menu is about to show, also when a StatusNotifierItem host
// asks over D-Bus before it shows the menu.
std::unique_ptr<QMenu> MakeTrayMenu(HWND window);

// The main window's own menu, owned by `parent`: the same entries but
// "Show TidewickReporter", since the window is there already.
QMenu& MakeWindowMenu(QWidget& parent, HWND window);
