#pragma once

#include "model/archive_order.h"
#include "model/archive_search.h"
#include "model/archive_snapshot.h"
#include "model/folded_search.h"

#include <QAbstractTableModel>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The rows of the archive list: each link's headline and when it was first
// seen, newest link first, or sorted by either column. The archive is the
// snapshot the archive worker sent, oldest first, read where it lies; rows
// are record numbers, held only while a search, which shows only the links
// whose headline or address holds its text, or a sort picks them, so that
// the archive's own order costs no memory per link. While the archive is on
// its way, the one row "Loading Archive..." stands in for it.
//
// A search of many links, and any sort of many, runs elsewhere, given to
// `searchElsewhere`; the rows stay as they are until its result comes
// (TakeFound), and a later keystroke, archive or sort types it over.
class ArchiveListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { HeadlineColumn, FirstSeenColumn, ColumnCount };

    // A row as the list, its copies and its export read it.
    struct Row {
        std::string_view headline;        // byte for byte, as the archive worker finds it again
        std::string_view headlineAsRead;  // references decoded, controls as spaces
        std::string_view address;
        std::int64_t firstSeen = 0;  // seconds since 1970
    };

    using SearchElsewhere = std::function<void(std::unique_ptr<ArchiveSearch>)>;

    explicit ArchiveListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Headlines by their case folding, first-seen times by their value;
    // links that compare equal keep the archive's order, newest first.
    // Column -1 is that order itself.
    void sort(int column, Qt::SortOrder order) override;

    // The row's texts point into the archive held: valid until it changes.
    // The row that stands in while loading has no address and time; a
    // record the file has lost since reads as empty.
    Row RowAt(int row) const;

    // Reads rows for a pass over many, such as an export: it asks whether
    // the file still holds them once every few thousand rows, not for each.
    class RowReader {
    public:
        explicit RowReader(const ArchiveListModel& rows) : m_rows(rows) {}
        Row At(int row);

    private:
        const ArchiveListModel& m_rows;
        std::optional<ArchiveSnapshot::Reader> m_reader;
        int m_untilCheck = 0;
    };
    // The archive has not come yet, or the search or sort of an archive
    // just come has not put its links in order yet.
    bool IsLoading() const { return m_loading || m_firstSearchRuns; }
    // Links in the archive, shown or not.
    int LinkCount() const { return IsLoading() ? 0 : m_archive.Count(); }

    // Lets go of the archive and everything made from it; the search and
    // the sort stay in force for the next.
    void ShowLoading();
    // The whole archive, oldest link first; the search in force applies.
    void Replace(ArchiveSnapshot archive);
    // Shows the links whose headline or address holds `text`, letters
    // compared by case folding; an empty text shows them all.
    void Search(const QString& text);
    // A search or sort run elsewhere has ended; only the last one asked for
    // shows.
    void TakeFound(ArchiveSearchResult found);
    // Whether a search or sort asked for has not yet shown.
    bool SearchRuns() const { return m_searchRuns; }

    // Where searches and sorts of many links go; without, all run here.
    void SearchElsewhereWith(SearchElsewhere searchElsewhere) { m_searchElsewhere = std::move(searchElsewhere); }
    // Called, once per archive, when its file turns out to have lost records
    // the list shows: cut behind the program's back. It may not change the
    // model at once: a paint may be asking.
    void WhenArchiveLost(std::function<void()> lost) { m_whenLost = std::move(lost); }

private:
    // The record a row shows.
    std::int32_t LinkOf(int row) const;
    Row RowFrom(const ArchiveSnapshot::Reader& reader, int row) const;
    std::string_view ReadableOf(std::int32_t link, std::string_view stored) const;
    bool Filtered() const { return !m_shownSearch.IsEmpty(); }
    ArchiveSort AskedSort() const;
    // Brings the rows to the search and the sort asked for: at once where
    // that needs no pass over the links, else by one, here or elsewhere.
    void Refresh();
    void Show(ArchiveSearchResult found);
    void TellLost() const;

    ArchiveSnapshot m_archive;
    // Made by the first search that needs them; until then, a row that does
    // not read as stored makes its own form, kept while the archive is.
    std::shared_ptr<LazyReadableHeadlines> m_readable;
    mutable std::unordered_map<std::int32_t, std::string> m_rowForms;
    // The search asked for, and the one whose result the rows show.
    FoldedSearch m_search;
    FoldedSearch m_shownSearch;
    bool m_searchRuns = false;
    bool m_firstSearchRuns = false;
    // The links the shown search found, in the sort shown; without a search
    // the rows are every link in that sort and this is empty.
    std::shared_ptr<const std::vector<std::int32_t>> m_found = std::make_shared<const std::vector<std::int32_t>>();
    // The column asked to sort by, -1 for the archive's order; the sort the
    // rows show, and every link in it (empty in the archive's order), which
    // a search picks from.
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    ArchiveSort m_shownSort;
    std::shared_ptr<const std::vector<std::int32_t>> m_sorted = std::make_shared<const std::vector<std::int32_t>>();
    bool m_loading = false;
    // Counts the passes asked for; one that no longer matches stops.
    std::shared_ptr<std::atomic<std::uint64_t>> m_generation = std::make_shared<std::atomic<std::uint64_t>>(0);
    SearchElsewhere m_searchElsewhere;
    std::function<void()> m_whenLost;
    mutable bool m_lostTold = false;
};
