#pragma once

#include <functional>

class QAbstractItemView;

// Gives a list the activation of a dialog's list control: a double-click
// anywhere in it, on a row or below the last one, and the Enter key both act
// on the selection through `onActivate`; a click below the last row keeps
// the selection, so that the double-click there still has something to act
// on. Enter with nothing selected selects the focused row first, and so
// does the first Up or Down (SelectFocusedRowOnFirstArrow); the focused row
// is framed so that it shows in any palette.
void InstallListActivation(QAbstractItemView& view, const std::function<void()>& onActivate);

// Tabbing into a list focuses its first row without selecting it: the first
// Up or Down then selects that row rather than pass it by.
void SelectFocusedRowOnFirstArrow(QAbstractItemView& view);

// The first selected row from the top, or -1 when no row is selected.
int FirstSelectedRow(const QAbstractItemView& view);
