#include "ui/archive_list_model.h"

#include "model/archive_order.h"
#include "ui/shown_headline.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <cstddef>

namespace {

// Looked up once, on first use, after the start has installed the translations.
const std::string& LoadingRow()
{
    static const std::string text = QCoreApplication::translate("ArchiveListModel", "Loading Archive...").toStdString();
    return text;
}
// Searched here up to so many links: faster than handing the search over.
constexpr std::size_t kSearchedHere = 20'000;
// A pass over many rows asks after so many whether the file still holds
// them.
constexpr int kRowsPerCheck = 4096;

}  // namespace

ArchiveListModel::ArchiveListModel(QObject* parent) : QAbstractTableModel(parent) {}

int ArchiveListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (IsLoading())
        return 1;
    return Filtered() ? static_cast<int>(m_found->size()) : m_archive.Count();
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
    if (IsLoading())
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
        return tr("Archive Links");
    if (section == FirstSeenColumn)
        return tr("First seen");
    return {};
}

ArchiveListModel::Row ArchiveListModel::RowAt(int row) const
{
    return RowFrom(m_archive.Read(), row);
}

ArchiveListModel::Row ArchiveListModel::RowReader::At(int row)
{
    if (m_untilCheck-- <= 0) {
        m_reader.emplace(m_rows.m_archive.Read());
        m_untilCheck = kRowsPerCheck;
    }
    return m_rows.RowFrom(*m_reader, row);
}

ArchiveListModel::Row ArchiveListModel::RowFrom(const ArchiveSnapshot::Reader& reader, int row) const
{
    if (IsLoading())
        return {LoadingRow(), LoadingRow(), {}, 0};
    const std::int32_t link = LinkOf(row);
    const std::optional<ArchiveRecord> record = reader.At(link);
    if (!record) {
        TellLost();
        return {};
    }
    return {record->headline, m_readable->Of(link, record->headline), record->url, record->firstSeen};
}

std::int32_t ArchiveListModel::LinkOf(int row) const
{
    const auto at = static_cast<std::size_t>(row);
    if (Filtered())
        return (*m_found)[at];
    return m_sortColumn >= 0 ? (*m_sorted)[at] : m_archive.Count() - 1 - row;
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
    ++*m_generation;
    m_loading = true;
    m_firstSearchRuns = false;
    m_searchRuns = false;
    m_archive = {};
    m_readable = std::make_shared<const ReadableHeadlines>();
    m_shownSearch = {};
    m_found = std::make_shared<const std::vector<std::int32_t>>();
    m_sorted = std::make_shared<const std::vector<std::int32_t>>();
    endResetModel();
}

// With a search in force the rows wait for its result, as they waited for
// the archive.
void ArchiveListModel::Replace(ArchiveSnapshot archive)
{
    beginResetModel();
    m_loading = false;
    m_lostTold = false;
    m_archive = std::move(archive);
    m_readable = std::make_shared<const ReadableHeadlines>(m_archive);
    m_sorted = std::make_shared<const std::vector<std::int32_t>>(SortedLinks());
    m_shownSearch = {};
    m_found = std::make_shared<const std::vector<std::int32_t>>();
    m_firstSearchRuns = false;
    if (!m_search.IsEmpty()) {
        if (std::optional<std::vector<std::int32_t>> found = RunSearch(false)) {
            m_found = std::make_shared<const std::vector<std::int32_t>>(std::move(*found));
            m_shownSearch = m_search;
        } else {
            m_firstSearchRuns = true;
        }
    }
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
    m_sorted = std::make_shared<const std::vector<std::int32_t>>(SortedLinks());
    if (Filtered())
        m_found = std::make_shared<const std::vector<std::int32_t>>(FoundInNewOrder());
    // A search still running picks from the old order: it starts again.
    if (m_searchRuns) {
        if (std::optional<std::vector<std::int32_t>> found = RunSearch(Filtered() && m_search.Narrows(m_shownSearch))) {
            m_found = std::make_shared<const std::vector<std::int32_t>>(std::move(*found));
            m_shownSearch = m_search;
            m_firstSearchRuns = false;
        }
    }
    endResetModel();
}

void ArchiveListModel::Search(const QString& text)
{
    m_search = FoldedSearch(text);
    if (m_search.IsEmpty()) {
        ++*m_generation;
        m_searchRuns = false;
        if (!Filtered() && !m_firstSearchRuns)
            return;
        beginResetModel();
        m_found = std::make_shared<const std::vector<std::int32_t>>();
        m_shownSearch = {};
        m_firstSearchRuns = false;
        endResetModel();
        return;
    }
    // A text that holds the shown one finds only links that it found.
    if (std::optional<std::vector<std::int32_t>> found = RunSearch(Filtered() && m_search.Narrows(m_shownSearch)))
        ShowFound(std::move(*found));
}

void ArchiveListModel::TakeFound(ArchiveSearchResult found)
{
    if (found.generation != m_generation->load())
        return;
    if (found.lost)
        TellLost();
    ShowFound(std::move(found.links));
}

std::optional<std::vector<std::int32_t>> ArchiveListModel::RunSearch(bool narrows)
{
    auto search = std::make_unique<ArchiveSearch>();
    search->archive = m_archive;
    search->readable = m_readable;
    search->search = m_search;
    if (narrows)
        search->candidates = m_found;
    else if (m_sortColumn >= 0)
        search->candidates = m_sorted;
    search->generation = ++*m_generation;
    search->latest = m_generation;
    const std::size_t count =
        search->candidates ? search->candidates->size() : static_cast<std::size_t>(m_archive.Count());
    if (count <= kSearchedHere || !m_searchElsewhere) {
        m_searchRuns = false;
        // Not typed over: nothing runs meanwhile.
        std::optional<ArchiveSearchResult> found = RunArchiveSearch(*search);
        if (found->lost)
            TellLost();
        return std::move(found->links);
    }
    m_searchRuns = true;
    m_searchElsewhere(std::move(search));
    return std::nullopt;
}

// The links shown, in their order: a letter that every shown link holds,
// such as the "h" of "http", leaves the list as it stands.
void ArchiveListModel::ShowFound(std::vector<std::int32_t> links)
{
    const bool same = !m_firstSearchRuns
                      && (Filtered() ? links == *m_found : static_cast<int>(links.size()) == m_archive.Count());
    if (!same)
        beginResetModel();
    m_found = std::make_shared<const std::vector<std::int32_t>>(std::move(links));
    m_shownSearch = m_search;
    m_searchRuns = false;
    m_firstSearchRuns = false;
    if (!same)
        endResetModel();
}

std::vector<std::int32_t> ArchiveListModel::FoundInNewOrder() const
{
    std::vector<bool> found(static_cast<std::size_t>(m_archive.Count()), false);
    for (const std::int32_t link : *m_found)
        found[static_cast<std::size_t>(link)] = true;
    std::vector<std::int32_t> links;
    links.reserve(m_found->size());
    const auto keep = [&](std::int32_t link) {
        if (found[static_cast<std::size_t>(link)])
            links.push_back(link);
    };
    if (m_sortColumn >= 0) {
        for (const std::int32_t link : *m_sorted)
            keep(link);
    } else {
        for (std::int32_t link = m_archive.Count() - 1; link >= 0; --link)
            keep(link);
    }
    return links;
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
