#include "ui/archive_list_model.h"

#include "model/headline_text.h"
#include "ui/shown_headline.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cstddef>

namespace {

// Looked up once, on first use, after the start has installed the translations.
const std::string& LoadingRow()
{
    static const std::string text = QCoreApplication::translate("ArchiveListModel", "Loading Archive...").toStdString();
    return text;
}
// Searched or sorted here up to so many links: faster than handing the
// pass over.
constexpr std::size_t kSearchedHere = 20'000;
// A pass over many rows asks after so many whether the file still holds
// them.
constexpr int kRowsPerCheck = 4096;

}  // namespace

ArchiveListModel::ArchiveListModel(QObject* parent) : QAbstractTableModel(parent)
{
}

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
    return {record->headline, ReadableOf(link, record->headline), record->url, record->firstSeen};
}

std::string_view ArchiveListModel::ReadableOf(std::int32_t link, std::string_view stored) const
{
    if (const ReadableHeadlines* made = m_readable ? m_readable->IfMade() : nullptr)
        return made->Of(link, stored);
    if (ReadsAsStored(stored))
        return stored;
    auto form = m_rowForms.find(link);
    if (form == m_rowForms.end())
        form = m_rowForms.emplace(link, ReadableHeadline(stored)).first;
    return form->second;
}

std::int32_t ArchiveListModel::LinkOf(int row) const
{
    const auto at = static_cast<std::size_t>(row);
    if (Filtered())
        return (*m_found)[at];
    return m_shownSort.by != ArchiveSort::ArchiveOrder ? (*m_sorted)[at] : m_archive.Count() - 1 - row;
}

ArchiveSort ArchiveListModel::AskedSort() const
{
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    if (m_sortColumn == HeadlineColumn)
        return {ArchiveSort::ByHeadline, ascending};
    if (m_sortColumn == FirstSeenColumn)
        return {ArchiveSort::ByFirstSeen, ascending};
    return {};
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
    m_readable.reset();
    m_rowForms.clear();
    m_shownSearch = {};
    m_found = std::make_shared<const std::vector<std::int32_t>>();
    m_shownSort = {};
    m_sorted = std::make_shared<const std::vector<std::int32_t>>();
    endResetModel();
}

// With a search or a sort in force the rows wait for it, as they waited
// for the archive.
void ArchiveListModel::Replace(ArchiveSnapshot archive)
{
    beginResetModel();
    m_loading = false;
    m_lostTold = false;
    m_archive = std::move(archive);
    m_readable = std::make_shared<LazyReadableHeadlines>(m_archive);
    m_rowForms.clear();
    m_shownSearch = {};
    m_found = std::make_shared<const std::vector<std::int32_t>>();
    m_shownSort = {};
    m_sorted = std::make_shared<const std::vector<std::int32_t>>();
    m_firstSearchRuns = !m_search.IsEmpty() || !(AskedSort() == m_shownSort);
    endResetModel();
    Refresh();
}

void ArchiveListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount)
        column = -1;
    if (column == m_sortColumn && (column < 0 || order == m_sortOrder))
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    Refresh();
}

void ArchiveListModel::Search(const QString& text)
{
    m_search = FoldedSearch(text);
    Refresh();
}

void ArchiveListModel::TakeFound(ArchiveSearchResult found)
{
    if (found.generation != m_generation->load())
        return;
    Show(std::move(found));
}

void ArchiveListModel::Refresh()
{
    if (m_loading)
        return;
    const ArchiveSort sort = AskedSort();
    const bool sortChanged = !(sort == m_shownSort);
    if (!sortChanged && (m_search.IsEmpty() || (!m_firstSearchRuns && m_search == m_shownSearch))) {
        // Nothing to look for: whatever runs is typed over.
        ++*m_generation;
        m_searchRuns = false;
        if (!Filtered() && !m_firstSearchRuns)
            return;
        if (m_search.IsEmpty()) {
            beginResetModel();
            m_found = std::make_shared<const std::vector<std::int32_t>>();
            m_shownSearch = {};
            m_firstSearchRuns = false;
            endResetModel();
        }
        return;
    }
    auto search = std::make_unique<ArchiveSearch>();
    search->archive = m_archive;
    search->readable = m_readable;
    search->search = m_search;
    search->sort = sort;
    if (sortChanged) {
        // The links the shown search found need only the new sort.
        if (!m_search.IsEmpty() && Filtered() && m_search == m_shownSearch)
            search->resorted = m_found;
    } else {
        if (sort.by != ArchiveSort::ArchiveOrder)
            search->sorted = m_sorted;
        // A text that holds the shown one finds only links that it found.
        if (Filtered() && m_search.Narrows(m_shownSearch))
            search->candidates = m_found;
    }
    // How many links the pass reads: the first search reads every headline
    // for its readable form.
    const auto count = static_cast<std::size_t>(m_archive.Count());
    const bool sorts = sort.by != ArchiveSort::ArchiveOrder && !search->sorted;
    const bool searches = !m_search.IsEmpty() && !search->resorted;
    std::size_t looked = sorts || search->resorted ? count : 0;
    if (searches)
        looked = std::max(looked, search->candidates && m_readable->IfMade() ? search->candidates->size() : count);
    search->generation = ++*m_generation;
    search->latest = m_generation;
    if (looked <= kSearchedHere || !m_searchElsewhere) {
        m_searchRuns = false;
        // Not typed over: nothing runs meanwhile.
        Show(std::move(*RunArchiveSearch(*search)));
        return;
    }
    m_searchRuns = true;
    m_searchElsewhere(std::move(search));
}

// The links shown, in their order: a letter that every shown link holds,
// such as the "h" of "http", leaves the list as it stands.
void ArchiveListModel::Show(ArchiveSearchResult found)
{
    if (found.lost)
        TellLost();
    const ArchiveSort sort = AskedSort();
    const bool filtered = !m_search.IsEmpty();
    const bool same =
        !m_firstSearchRuns && filtered && sort == m_shownSort
        && (Filtered() ? found.links == *m_found : static_cast<int>(found.links.size()) == m_archive.Count());
    if (!same) {
        beginResetModel();
        // No row's texts are held past a reset: forms made by rows go once
        // the search has made them all.
        if (m_readable && m_readable->IfMade())
            m_rowForms.clear();
    }
    m_shownSort = sort;
    m_sorted = found.sorted ? std::move(found.sorted) : std::make_shared<const std::vector<std::int32_t>>();
    m_found = std::make_shared<const std::vector<std::int32_t>>(filtered ? std::move(found.links)
                                                                         : std::vector<std::int32_t>());
    m_shownSearch = m_search;
    m_searchRuns = false;
    m_firstSearchRuns = false;
    if (!same)
        endResetModel();
}
