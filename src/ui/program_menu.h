#pragma once

#include <functional>
#include <memory>

class QMenu;
class QWidget;

// The entries of the tray icon's menu and the window's own.
enum class TrayCommand { Show = 1, CheckNow, Options, Quit, StartAtLogin };

// Runs a chosen entry: from the event loop, after the menu has closed, so
// that it may remove the menu.
using TrayCommandHandler = std::function<void(TrayCommand)>;

// The tray icon's menu: "Show TidewickReporter", "Check Now", "Options…",
// "Start at Login" and "Quit", each handing its TrayCommand to `handler`.
// "Start at Login" is ticked while the program starts at login, as read
// each time the menu is about to show, also when a StatusNotifierItem host
// asks over D-Bus before it shows the menu.
std::unique_ptr<QMenu> MakeTrayMenu(const TrayCommandHandler& handler);

// The main window's own menu, owned by `parent`: the same entries but
// "Show TidewickReporter", since the window is there already.
QMenu& MakeWindowMenu(QWidget& parent, const TrayCommandHandler& handler);
