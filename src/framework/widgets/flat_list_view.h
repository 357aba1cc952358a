#pragma once

#include <QAbstractItemView>

class QHeaderView;

// A report-style list of a flat model whose rows all have one height, under
// a header of its columns. It keeps nothing per row: a row's place is its
// number times the row height, and only the rows in sight are read from the
// model and drawn through the delegate, so a million rows cost what ten do.
// The vertical scroll bar counts rows, which any row count fits. Rows are
// selected whole, the focused row framed whole, and a click on a heading
// sorts when sorting is on, as in a QTreeView that shows a flat list.
class FlatListView : public QAbstractItemView {
    Q_OBJECT
public:
    explicit FlatListView(QWidget* parent = nullptr);
    ~FlatListView() override;

    QHeaderView* header() const { return m_header; }
    void setSortingEnabled(bool enable);
    bool isSortingEnabled() const { return m_sortingEnabled; }
    void sortByColumn(int column, Qt::SortOrder order);

    // Every row's height: the tallest of the delegate's sizes for the first
    // row's cells, so it follows the font, the style and the scale.
    int RowHeight() const;
    // The row drawn at the top of the viewport.
    int TopRow() const;
    // How many whole rows the viewport shows, at least one.
    int RowsInSight() const;

    void setModel(QAbstractItemModel* model) override;
    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;
    void reset() override;
    // The widest of the column's cells in sight, as a tree view measures
    // it when its header fits a column to its contents.
    int sizeHintForColumn(int column) const override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;

    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = QList<int>()) override;

private:
    // The rows changed in number or order: the row height is found anew
    // and the scroll range follows.
    void RowsChanged();
    int RowCount() const;
    // The row under a viewport coordinate, which may lie past either end.
    qint64 RowAtY(int y) const;
    // A row's top in viewport coordinates, kept within what a QRect holds.
    int RowTop(qint64 row) const;
    // The cells' span across the viewport, from the first column to the last.
    QRect RowSpan(int top) const;
    void PaintRow(QPainter& painter, const QStyleOptionViewItem& base, int row, int top, bool hovered) const;

    QHeaderView* m_header;
    bool m_sortingEnabled = false;
    QMetaObject::Connection m_sortConnection;
    QMetaObject::Connection m_rowsRemovedConnection;
    QMetaObject::Connection m_layoutConnection;
    // 0 until found for the rows now shown.
    mutable int m_rowHeight = 0;
};
