#include "ui/archive_list_model.h"

#include "model/archive_order.h"
#include "model/headline_text.h"
#include "ui/shown_headline.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <cstddef>
#include <numeric>

namespace {

// Looked up once, on first use, after the start has installed the translations.
const std::string& LoadingRow()
{
    static const std::string text = QCoreApplication::translate("ArchiveListModel", "Loading Archive...").toStdString();
    return text;
}
const std::string kNoAddress;
constexpr std::size_t kLookAhead = 8;

}  // namespace

ArchiveListModel::ArchiveListModel(QObject* parent) : QAbstractTableModel(parent) {}

int ArchiveListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_loading ? 1 : static_cast<int>(m_rows.size());
}

int ArchiveListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ArchiveListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (index.column() == HeadlineColumn && role == Qt::AccessibleTextRole)
        return SpokenHeadline(Headline(index.row()));
    if (role != Qt::DisplayRole)
        return {};
    if (index.column() == HeadlineColumn)
        return ShownHeadline(Headline(index.row()));
    if (m_loading)
        return {};
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(FirstSeen(index.row())), QLocale::ShortFormat);
}

QVariant ArchiveListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // A first click sorts headlines from A, times from the newest.
    if (role == Qt::InitialSortOrderRole)
        return section == FirstSeenColumn ? Qt::DescendingOrder : Qt::AscendingOrder;
    if (role != Qt::DisplayRole)
        return {};
    if (section == HeadlineColumn)
        return tr("Archive Links");
    if (section == FirstSeenColumn)
        return tr("First seen");
    return {};
}

const std::string& ArchiveListModel::Headline(int row) const
{
    return m_loading ? LoadingRow() : LinkAt(row).headline;
}

const std::string& ArchiveListModel::HeadlineAsRead(int row) const
{
    if (m_loading)
        return LoadingRow();
    const std::int32_t link = m_rows[static_cast<std::size_t>(row)];
    return m_hasReadable[static_cast<std::size_t>(link)] ? m_readable.at(link) : m_links[link].headline;
}

const std::string& ArchiveListModel::Address(int row) const
{
    return m_loading ? kNoAddress : LinkAt(row).url;
}

std::int64_t ArchiveListModel::FirstSeen(int row) const
{
    return m_loading ? 0 : LinkAt(row).firstSeen;
}

void ArchiveListModel::ShowLoading()
{
    beginResetModel();
    m_loading = true;
    m_links.RemoveAll();
    m_hasReadable = {};
    m_readable = {};
    m_rows = {};
    m_sorted = {};
    endResetModel();
}

void ArchiveListModel::Replace(CLinkArray links)
{
    beginResetModel();
    m_loading = false;
    m_links = std::move(links);
    MakeReadableHeadlines();
    m_sorted = SortedLinks();
    m_rows = Find(AllRows());
    endResetModel();
}

void ArchiveListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        column = -1;
    if (column == m_sortColumn && (column < 0 || order == m_sortOrder))
        return;
    beginResetModel();
    m_sortColumn = column;
    m_sortOrder = order;
    m_sorted = SortedLinks();
    m_rows = Find(AllRows());
    endResetModel();
}

void ArchiveListModel::Search(const QString& text)
{
    FoldedSearch search(text);
    // A text that holds the previous one finds only links that the previous
    // one found.
    const bool narrows = search.Narrows(m_search);
    m_search = std::move(search);
    std::vector<std::int32_t> rows = narrows ? Find(m_rows) : Find(AllRows());
    // A letter that every shown link holds, such as the "h" of "http",
    // leaves the list as it stands.
    if (rows == m_rows)
        return;
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

std::vector<std::int32_t> ArchiveListModel::Find(const std::vector<std::int32_t>& candidates) const
{
    if (m_search.IsEmpty())
        return candidates;
    std::vector<std::int32_t> found;
    const std::size_t count = candidates.size();
    for (std::size_t n = 0; n < count; ++n) {
        // Each link and each of its texts lies elsewhere in memory: asking
        // for those a few candidates ahead overlaps the waits for them.
        if (n + 2 * kLookAhead < count)
            __builtin_prefetch(&m_links[candidates[n + 2 * kLookAhead]]);
        if (n + kLookAhead < count) {
            const LinkItem& ahead = m_links[candidates[n + kLookAhead]];
            __builtin_prefetch(ahead.headline.data());
            __builtin_prefetch(ahead.url.data());
        }
        const LinkItem& link = m_links[candidates[n]];
        // The headline as it reads: "Fear & Greed" finds "Fear &amp; Greed".
        const std::int32_t index = candidates[n];
        const bool headlineFound = m_hasReadable[static_cast<std::size_t>(index)]
                                       ? m_search.FoundIn(m_readable.at(index))
                                       : m_search.FoundIn(link.headline);
        if (headlineFound || m_search.FoundIn(link.url))
            found.push_back(candidates[n]);
    }
    return found;
}

void ArchiveListModel::MakeReadableHeadlines()
{
    m_readable = {};
    m_hasReadable.assign(static_cast<std::size_t>(m_links.GetSize()), false);
    for (std::int32_t n = 0; n < m_links.GetSize(); ++n) {
        if (ReadsAsStored(m_links[n].headline))
            continue;
        m_hasReadable[static_cast<std::size_t>(n)] = true;
        m_readable.emplace(n, ReadableHeadline(m_links[n].headline));
    }
}

std::vector<std::int32_t> ArchiveListModel::AllRows() const
{
    if (m_sortColumn >= 0)
        return m_sorted;
    std::vector<std::int32_t> rows(static_cast<std::size_t>(m_links.GetSize()));
    std::iota(rows.rbegin(), rows.rend(), 0);
    return rows;
}

std::vector<std::int32_t> ArchiveListModel::SortedLinks() const
{
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    if (m_sortColumn == HeadlineColumn)
        return LinksByHeadline(
            m_links.GetSize(), [this](std::int32_t link) -> std::string_view { return m_links[link].headline; },
            ascending);
    if (m_sortColumn == FirstSeenColumn)
        return LinksByFirstSeen(
            m_links.GetSize(), [this](std::int32_t link) { return m_links[link].firstSeen; }, ascending);
    return {};
}
