/*
 * Holds headlines as raw byte strings, decodes them only when a view asks, and brackets each
 * change of the rows with Qt's begin and end calls so that attached views stay in step.
 */
#include "ui/headline_list_model.h"

#include <algorithm>
#include <iterator>

HeadlineListModel::HeadlineListModel(QString heading, QObject* parent)
    : QAbstractListModel(parent), m_heading(std::move(heading))
{
}

int HeadlineListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is itself a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant HeadlineListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const std::string& text = Text(index.row());
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QVariant HeadlineListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_heading;
    return {};
}

void HeadlineListModel::InsertAtTop(std::deque<std::string> rows)
{
    if (rows.empty())
        return;
    // Both bounds are inclusive: three new rows are announced as 0 to 2, while an empty batch
    // would give 0 to -1, hence the early return.
    beginInsertRows({}, 0, static_cast<int>(rows.size()) - 1);
    m_rows.insert(m_rows.begin(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

bool HeadlineListModel::RemoveFirst(const std::string& text)
{
    const auto it = std::find(m_rows.begin(), m_rows.end(), text);
    if (it == m_rows.end())
        return false;
    // Taken before the erase, which invalidates the iterator; of equal headlines only the topmost
    // goes.
    const int row = static_cast<int>(it - m_rows.begin());
    beginRemoveRows({}, row, row);
    m_rows.erase(it);
    endRemoveRows();
    return true;
}
