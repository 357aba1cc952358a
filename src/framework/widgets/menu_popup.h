#pragma once

#include <QPoint>

class QMenu;

// Shows `menu` at `at` (global coordinates). Opened from the keyboard, it
// starts on its first enabled entry, which a screen reader then reads out
// after the menu's name.
void PopUpMenu(QMenu& menu, QPoint at, bool fromKeyboard);
