/*
 * Holds headline rows in a deque and serves them to Qt views, keeping a running count of the
 * unseen ones beside them. Inserting, removing and marking as seen each update rows and count
 * together and signal the views, so the count is read without a scan. Stored bytes become display
 * text only when a view asks for them.
 */
#include "ui/headline_list_model.h"

#include "ui/shown_headline.h"

#include <QFont>

#include <algorithm>
#include <iterator>

HeadlineListModel::HeadlineListModel(QString heading, QObject* parent)
    : QAbstractListModel(parent), m_heading(std::move(heading))
{
}

int HeadlineListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant HeadlineListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = At(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return ShownHeadline(row.headline);
    case Qt::AccessibleTextRole:
        return SpokenHeadline(row.headline);
    case Qt::FontRole: {
        if (!row.unseen)
            return {};
        // Only the weight: the view's own font and the palette's text
        // colour stay.
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    case Qt::AccessibleDescriptionRole:
        return row.unseen ? QVariant(QStringLiteral("new")) : QVariant();
    default:
        return {};
    }
}

QVariant HeadlineListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_heading;
    return {};
}

void HeadlineListModel::InsertAtTop(std::deque<Row> rows)
{
    if (rows.empty())
        return;
    m_unseen += static_cast<int>(std::count_if(rows.begin(), rows.end(), [](const Row& row) { return row.unseen; }));
    // Qt takes an inclusive last row: three new rows give 0 to 2. An empty batch would give 0 to
    // -1, hence the early return.
    beginInsertRows({}, 0, static_cast<int>(rows.size()) - 1);
    m_rows.insert(m_rows.begin(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    endInsertRows();
}

bool HeadlineListModel::RemoveFirst(const std::string& headline, const std::string& address)
{
    const auto it = std::find_if(m_rows.begin(), m_rows.end(),
                                 [&](const Row& row) { return row.headline == headline && row.address == address; });
    if (it == m_rows.end())
        return false;
    const int row = static_cast<int>(it - m_rows.begin());
    beginRemoveRows({}, row, row);
    // Read before the erase, which invalidates the iterator.
    m_unseen -= it->unseen ? 1 : 0;
    m_rows.erase(it);
    endRemoveRows();
    return true;
}

void HeadlineListModel::MarkAllSeen()
{
    if (m_unseen == 0)
        return;
    int first = -1;
    int last = -1;
    for (std::size_t n = 0; n < m_rows.size(); ++n) {
        if (!m_rows[n].unseen)
            continue;
        m_rows[n].unseen = false;
        last = static_cast<int>(n);
        if (first < 0)
            first = last;
    }
    m_unseen = 0;
    // One signal spans the first to the last changed row: with rows 1 and 4 unseen it covers 1 to
    // 4. The nonzero count checked at the top means the loop found at least one, so neither index
    // is still -1.
    emit dataChanged(index(first), index(last), {Qt::FontRole, Qt::AccessibleDescriptionRole});
}
