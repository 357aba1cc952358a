#pragma once

#include "ui/program_menu.h"

class QWidget;

// Gives the main window its own menu (MakeWindowMenu), so that the tray
// menu's entries are in reach without a tray and from the keyboard: a
// right-click on the window's free area or a control without a menu of its
// own, the Menu key or Shift+F10 there, and F10 anywhere in the window, as
// a window without a menu bar offers its main menu. A list with a menu of
// its own (InstallRowMenu) keeps its requests to itself.
void InstallWindowMenu(QWidget& window, const TrayCommandHandler& handler);
