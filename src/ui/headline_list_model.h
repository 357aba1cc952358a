#pragma once

#include <QAbstractListModel>

#include <deque>
#include <string>

// The rows of a one-column headline list. A row is the bytes of a headline:
// it is shown decoded as UTF-8 (an invalid sequence as a replacement
// character) but found and read back byte for byte, so two headlines that
// differ only in letter case, or in bytes that do not decode, stay apart.
class HeadlineListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit HeadlineListModel(QString heading, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const std::string& Text(int row) const { return m_rows[static_cast<std::size_t>(row)]; }

    // Puts the rows above all others, keeping their order.
    void InsertAtTop(std::deque<std::string> rows);
    // Deletes the first row whose text is exactly `text`; false when none is.
    bool RemoveFirst(const std::string& text);

private:
    QString m_heading;
    std::deque<std::string> m_rows;
};
