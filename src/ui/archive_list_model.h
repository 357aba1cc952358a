#pragma once

#include "model/archive_snapshot.h"
#include "model/folded_search.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <functional>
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
class ArchiveListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { HeadlineColumn, FirstSeenColumn, ColumnCount };

    // A row as the list, its copies and its export read it.
    struct Row {
        std::string_view headline;        // byte for byte, as the archive worker finds it again
        std::string_view headlineAsRead;  // references decoded, controls as spaces
        std::string_view address;
        std::int64_t firstSeen = 0;       // seconds since 1970
    };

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
    bool IsLoading() const { return m_loading; }
    // Links in the archive, shown or not.
    int LinkCount() const { return m_loading ? 0 : m_archive.Count(); }

    // Lets go of the archive and everything made from it; the search and
    // the sort stay in force for the next.
    void ShowLoading();
    // The whole archive, oldest link first; the search in force applies.
    void Replace(ArchiveSnapshot archive);
    // Called, once per archive, when its file turns out to have lost records
    // the list shows: cut behind the program's back. It may not change the
    // model at once: a paint may be asking.
    void WhenArchiveLost(std::function<void()> lost) { m_whenLost = std::move(lost); }
    // Shows the links whose headline or address holds `text`, letters
    // compared by case folding; an empty text shows them all.
    void Search(const QString& text);

private:
    // The record a row shows.
    std::int32_t LinkOf(int row) const;
    bool Searching() const { return !m_search.IsEmpty(); }
    // The links the search in force finds among `count` candidates, kept
    // in order.
    std::vector<std::int32_t> Find(std::size_t count, const std::function<std::int32_t(std::size_t)>& candidate) const;
    // The links the search finds among every link, in the order in force.
    std::vector<std::int32_t> FindInAll() const;
    std::vector<std::int32_t> SortedLinks() const;
    void TellLost() const;

    // The readable form of each headline that does not read as stored,
    // made once per archive, so that a keystroke's search reads no headline
    // twice; a set bit marks a link that has one.
    void MakeReadableHeadlines();
    std::string_view AsRead(std::int32_t link, std::string_view stored) const;

    ArchiveSnapshot m_archive;
    std::vector<bool> m_hasReadable;
    std::unordered_map<std::int32_t, std::string> m_readable;
    FoldedSearch m_search;
    // The links the search in force shows, in the order in force; without
    // a search the rows are every link in that order and this is empty.
    std::vector<std::int32_t> m_rows;
    // The column sorted by, -1 for the archive's order, and every link in
    // that sort (empty in the archive's order), which a search picks from.
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::vector<std::int32_t> m_sorted;
    bool m_loading = false;
    std::function<void()> m_whenLost;
    mutable bool m_lostTold = false;
};
