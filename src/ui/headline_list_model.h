#pragma once

#include <QAbstractListModel>

#include <deque>
#include <string>

// The rows of a one-column headline list. A row is the bytes of a headline:
// it is shown decoded as UTF-8 (an invalid sequence as a replacement
// character) but found and read back byte for byte, so two headlines that
// differ only in letter case, or in bytes that do not decode, stay apart.
// Each row keeps its link's address, and whether the user has yet to see
// it: such a row is drawn in bold and described as "new".
class HeadlineListModel : public QAbstractListModel {
    Q_OBJECT

public:
    struct Row {
        std::string headline;
        std::string address;
        bool unseen = false;
    };

    explicit HeadlineListModel(QString heading, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const std::string& Text(int row) const { return At(row).headline; }
    const std::string& Address(int row) const { return At(row).address; }
    int UnseenCount() const { return m_unseen; }

    // Puts the rows above all others, keeping their order.
    void InsertAtTop(std::deque<Row> rows);
    // Deletes the first row of the link with exactly this headline and
    // address; false when none is.
    bool RemoveFirst(const std::string& headline, const std::string& address);
    // The user has seen every row.
    void MarkAllSeen();

private:
    const Row& At(int row) const { return m_rows[static_cast<std::size_t>(row)]; }

    QString m_heading;
    std::deque<Row> m_rows;
    int m_unseen = 0;
};
