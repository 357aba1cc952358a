#include "ui/archive_list_model.h"

#include "model/archive_order.h"
#include "model/headline_text.h"
#include "ui/shown_headline.h"

#include <QDateTime>
#include <QLocale>

#include <cstddef>
#include <optional>

namespace {

constexpr std::string_view kLoadingRow = "Loading Archive...";
// A pass over many records asks again after so many whether the file still
// holds them.
constexpr std::size_t kRecordsPerCheck = 4096;

}  // namespace

ArchiveListModel::ArchiveListModel(QObject* parent) : QAbstractTableModel(parent) {}

int ArchiveListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (m_loading)
        return 1;
    return Searching() ? static_cast<int>(m_rows.size()) : m_archive.Count();
}

int ArchiveListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ArchiveListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role != Qt::DisplayRole && !(index.column() == HeadlineColumn && role == Qt::AccessibleTextRole))
        return {};
    const Row row = RowAt(index.row());
    if (index.column() == HeadlineColumn)
        return role == Qt::AccessibleTextRole ? SpokenHeadline(row.headline) : ShownHeadline(row.headline);
    if (m_loading)
        return {};
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(row.firstSeen), QLocale::ShortFormat);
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
        return QStringLiteral("Archive Links");
    if (section == FirstSeenColumn)
        return QStringLiteral("First seen");
    return {};
}

ArchiveListModel::Row ArchiveListModel::RowAt(int row) const
{
    if (m_loading)
        return {kLoadingRow, kLoadingRow, {}, 0};
    const std::int32_t link = LinkOf(row);
    const std::optional<ArchiveRecord> record = m_archive.Read().At(link);
    if (!record) {
        TellLost();
        return {};
    }
    return {record->headline, AsRead(link, record->headline), record->url, record->firstSeen};
}

std::int32_t ArchiveListModel::LinkOf(int row) const
{
    const auto at = static_cast<std::size_t>(row);
    if (Searching())
        return m_rows[at];
    return m_sortColumn >= 0 ? m_sorted[at] : m_archive.Count() - 1 - row;
}

std::string_view ArchiveListModel::AsRead(std::int32_t link, std::string_view stored) const
{
    return m_hasReadable[static_cast<std::size_t>(link)] ? std::string_view(m_readable.at(link)) : stored;
}

void ArchiveListModel::TellLost() const
{
    if (m_lostTold || !m_whenLost)
        return;
    m_lostTold = true;
    m_whenLost();
}

void ArchiveListModel::ShowLoading()
{
    beginResetModel();
    m_loading = true;
    m_archive = {};
    m_hasReadable = {};
    m_readable = {};
    m_rows = {};
    m_sorted = {};
    endResetModel();
}

void ArchiveListModel::Replace(ArchiveSnapshot archive)
{
    beginResetModel();
    m_loading = false;
    m_lostTold = false;
    m_archive = std::move(archive);
    MakeReadableHeadlines();
    m_sorted = SortedLinks();
    m_rows = Searching() ? FindInAll() : std::vector<std::int32_t>();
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
    m_rows = Searching() ? FindInAll() : std::vector<std::int32_t>();
    endResetModel();
}

void ArchiveListModel::Search(const QString& text)
{
    FoldedSearch search(text);
    const bool wasSearching = Searching();
    const int shown = rowCount();
    // A text that holds the previous one finds only links that the previous
    // one found.
    const bool narrows = wasSearching && search.Narrows(m_search);
    m_search = std::move(search);
    std::vector<std::int32_t> rows;
    if (Searching())
        rows = narrows ? Find(m_rows.size(), [this](std::size_t n) { return m_rows[n]; }) : FindInAll();
    // The links shown, in their order: a letter that every shown link
    // holds, such as the "h" of "http", leaves the list as it stands.
    const bool same = Searching() ? (wasSearching ? rows == m_rows : static_cast<int>(rows.size()) == shown)
                                  : !wasSearching;
    if (same) {
        m_rows = std::move(rows);
        return;
    }
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

std::vector<std::int32_t> ArchiveListModel::FindInAll() const
{
    if (m_sortColumn >= 0)
        return Find(m_sorted.size(), [this](std::size_t n) { return m_sorted[n]; });
    const auto count = static_cast<std::size_t>(m_archive.Count());
    return Find(count, [count](std::size_t n) { return static_cast<std::int32_t>(count - 1 - n); });
}

std::vector<std::int32_t> ArchiveListModel::Find(std::size_t count,
                                                 const std::function<std::int32_t(std::size_t)>& candidate) const
{
    std::vector<std::int32_t> found;
    std::optional<ArchiveSnapshot::Reader> reader;
    for (std::size_t n = 0; n < count; ++n) {
        if (n % kRecordsPerCheck == 0)
            reader.emplace(m_archive.Read());
        const std::int32_t link = candidate(n);
        const std::optional<ArchiveRecord> record = reader->At(link);
        if (!record) {
            TellLost();
            continue;
        }
        // The headline as it reads: "Fear & Greed" finds "Fear &amp; Greed".
        if (m_search.FoundIn(AsRead(link, record->headline)) || m_search.FoundIn(record->url))
            found.push_back(link);
    }
    return found;
}

void ArchiveListModel::MakeReadableHeadlines()
{
    m_readable = {};
    m_hasReadable.assign(static_cast<std::size_t>(m_archive.Count()), false);
    std::optional<ArchiveSnapshot::Reader> reader;
    for (std::int32_t n = 0; n < m_archive.Count(); ++n) {
        if (static_cast<std::size_t>(n) % kRecordsPerCheck == 0)
            reader.emplace(m_archive.Read());
        const std::optional<ArchiveRecord> record = reader->At(n);
        if (!record || ReadsAsStored(record->headline))
            continue;
        m_hasReadable[static_cast<std::size_t>(n)] = true;
        m_readable.emplace(n, ReadableHeadline(record->headline));
    }
}

std::vector<std::int32_t> ArchiveListModel::SortedLinks() const
{
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    const ArchiveSnapshot::Reader reader = m_archive.Read();
    if (m_sortColumn == HeadlineColumn)
        return LinksByHeadline(
            m_archive.Count(),
            [&reader](std::int32_t link) -> std::string_view {
                const std::optional<ArchiveRecord> record = reader.At(link);
                return record ? record->headline : std::string_view();
            },
            ascending);
    if (m_sortColumn == FirstSeenColumn)
        return LinksByFirstSeen(
            m_archive.Count(),
            [&reader](std::int32_t link) {
                const std::optional<ArchiveRecord> record = reader.At(link);
                return record ? record->firstSeen : std::int64_t{0};
            },
            ascending);
    return {};
}
