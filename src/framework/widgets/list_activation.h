#pragma once

#include <functional>

class QAbstractItemView;

// Gives a list the activation of a dialog's list control: a double-click
// anywhere in it, on a row or below the last one, and the Enter key both act
// on the selection through `onActivate`; a click below the last row keeps
// the selection, so that the double-click there still has something to act
// on. Enter with nothing selected selects the focused row first, and so
// does the first Up or Down, which would otherwise pass it by; the focused
// row is framed so that it shows in any palette.
void InstallListActivation(QAbstractItemView& view, std::function<void()> onActivate);

// The first selected row from the top, or -1 when no row is selected.
int FirstSelectedRow(const QAbstractItemView& view);
