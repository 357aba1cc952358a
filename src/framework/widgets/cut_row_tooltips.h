#pragma once

#include <QString>

#include <functional>

class QAbstractItemView;
class QModelIndex;

// A cell whose text the view cuts to its column shows `tooltipFor` its
// index as a tooltip, as plain text; a cell shown whole shows none, so that
// the pointer resting on a list raises nothing that says again what is there.
void InstallCutRowTooltips(QAbstractItemView& view, std::function<QString(const QModelIndex&)> tooltipFor);

// Whether the view shows the text of the cell at `index` cut.
bool IsCellCut(const QAbstractItemView& view, const QModelIndex& index);
