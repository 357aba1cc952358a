#pragma once

#include <QPoint>

class QKeyEvent;
class QMenu;

// Shows `menu` at `at` (global coordinates). Opened from the keyboard, it
// starts on its first enabled entry, which a screen reader then reads out
// after the menu's name.
void PopUpMenu(QMenu& menu, QPoint at, bool fromKeyboard);

// The Menu key or Shift+F10. X11 turns the Menu key into a context menu
// request of its own just before the key arrives, which then goes to the
// menu already open; Shift+F10, and the Menu key elsewhere, come only as
// keys.
bool IsContextMenuKey(const QKeyEvent& key);
