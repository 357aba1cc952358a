#pragma once

#include "model/folded_search.h"
#include "model/link_array.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The rows of the archive list: each link's headline and when it was first
// seen, newest link first, or sorted by either column. The archive is kept
// as the archive worker sent it, oldest first; the rows are indexes into
// it, so that a search, which shows only the links whose headline or
// address holds its text, and a sort never copy a link. While the archive
// is on its way, the one row "Loading Archive..." stands in for it.
class ArchiveListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { HeadlineColumn, FirstSeenColumn, ColumnCount };

    explicit ArchiveListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Headlines by their case folding, first-seen times by their value;
    // links that compare equal keep the archive's order, newest first.
    // Column -1 is that order itself.
    void sort(int column, Qt::SortOrder order) override;

    // A row's headline byte for byte, as the archive worker finds it again.
    const std::string& Headline(int row) const;
    // The same as a person reads it (references decoded, controls as
    // spaces), without the isolation that only a display needs.
    const std::string& HeadlineAsRead(int row) const;
    // A row's address; empty for the row that stands in while loading.
    const std::string& Address(int row) const;
    // When a row's link was first seen, in seconds since 1970; 0 while
    // loading.
    std::int64_t FirstSeen(int row) const;
    bool IsLoading() const { return m_loading; }
    // Links in the archive, shown or not.
    int LinkCount() const { return m_links.GetSize(); }

    void ShowLoading();
    // The whole archive, oldest link first; the search in force applies.
    void Replace(CLinkArray links);
    // Shows the links whose headline or address holds `text`, letters
    // compared by case folding; an empty text shows them all.
    void Search(const QString& text);

private:
    const LinkItem& LinkAt(int row) const { return m_links[m_rows[static_cast<std::size_t>(row)]]; }
    // The rows the search in force finds among `candidates`, kept in order.
    std::vector<std::int32_t> Find(const std::vector<std::int32_t>& candidates) const;
    // Every link, in the order in force.
    std::vector<std::int32_t> AllRows() const;
    std::vector<std::int32_t> SortedLinks() const;

    // The readable form of each headline that does not read as stored,
    // made once per archive, so that a keystroke's search reads no headline
    // twice; a set bit marks a link that has one.
    void MakeReadableHeadlines();

    CLinkArray m_links;
    std::vector<bool> m_hasReadable;
    std::unordered_map<std::int32_t, std::string> m_readable;
    FoldedSearch m_search;
    // Indexes into m_links of the links the search finds, in the order in
    // force.
    std::vector<std::int32_t> m_rows;
    // The column sorted by, -1 for the archive's order, and every link in
    // that sort (empty in the archive's order), which a search picks from.
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::vector<std::int32_t> m_sorted;
    bool m_loading = false;
};
