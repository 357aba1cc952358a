/*
 * Describes a FlatListView to screen readers as a table whose cells are made only when asked for.
 * The list's interface numbers its children row by row, the headings first, and remembers the
 * cells it has handed out, so that a repeated question gets the same object. A cell holds just its
 * position and reads the model anew for each answer; it goes back to the list for its heading and
 * to change the selection. Since a position can come to stand for another row, the list drops its
 * cells when the model is replaced or reset, changes its layout, or gains or loses rows or
 * columns.
 */
#include "framework/widgets/flat_list_accessible.h"

#include "framework/widgets/flat_list_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The row of the column headings among the accessible children.
constexpr int kHeadingRow = -1;
// A screen reader that asks for the selected cells of a whole archive
// selected gets those of its first rows rather than millions of objects.
constexpr int kMostSelectedCellsListed = 1000;

// Row -1, the headings, takes the first numbers: with 3 columns, heading 2 is child 2, and row 0,
// column 1 is child (0 + 1) * 3 + 1 = 4. Computed in 64 bits, since rows times columns can pass
// what an int holds.
qint64 ChildIndex(int row, int column, int columns)
{
    return (qint64{row} + 1) * columns + column;
}

// Counts that Qt's interfaces give as int: past what one holds, the most
// one holds.
int ClampedToInt(qint64 count)
{
    return static_cast<int>(std::min<qint64>(count, std::numeric_limits<int>::max()));
}

// The rows of a selection from the top, each once, as runs of first and
// last row.
std::vector<std::pair<int, int>> SelectedRowRuns(const QItemSelectionModel& selection)
{
    // A range counts with all its rows even if it covers only some of the columns, and two ranges
    // can cover the same row in different columns.
    std::vector<std::pair<int, int>> runs;
    for (const QItemSelectionRange& range : selection.selection())
        runs.emplace_back(range.top(), range.bottom());
    std::sort(runs.begin(), runs.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto& run : runs) {
        // Sorted by first row, a run can only join the last one merged: 0-2, 3-4 and 8-9 become
        // 0-4 and 8-9, since 3 <= 2 + 1 but 8 > 4 + 1. The larger end is kept because a run can
        // lie inside the one before it, as 2-3 in 0-5.
        if (!merged.empty() && run.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, run.second);
        else
            merged.push_back(run);
    }
    return merged;
}

// One cell, or with row kHeadingRow one column heading. It names no
// object of its own: it reads the list's model each time it is asked.
class FlatListCell : public QAccessibleInterface,
                     public QAccessibleTableCellInterface,
                     public QAccessibleActionInterface {
public:
    FlatListCell(FlatListView& view, int row, int column) : m_view(&view), m_row(row), m_column(column) {}

    int Row() const { return m_row; }
    int Column() const { return m_column; }

    // Only upper bounds are checked, as the list makes no cell with a row below -1 or a negative
    // column. The -1 of a heading is below any row count, so headings stay valid in an empty list.
    // A cell whose view or model is gone is invalid.
    bool isValid() const override
    {
        const QAbstractItemModel* model = m_view ? m_view->model() : nullptr;
        if (!model)
            return false;
        return m_row < model->rowCount(m_view->rootIndex()) && m_column < model->columnCount(m_view->rootIndex());
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        const QAbstractItemModel& model = *m_view->model();
        if (m_row == kHeadingRow) {
            if (kind != QAccessible::Name)
                return {};
            // The accessible text wins where the model gives one; otherwise the heading is read as
            // shown. The cells below follow the same rule.
            const QString name = model.headerData(m_column, Qt::Horizontal, Qt::AccessibleTextRole).toString();
            return name.isEmpty() ? model.headerData(m_column, Qt::Horizontal).toString() : name;
        }
        const QModelIndex cell = Index();
        if (kind == QAccessible::Description)
            return cell.data(Qt::AccessibleDescriptionRole).toString();
        if (kind != QAccessible::Name)
            return {};
        const QString name = cell.data(Qt::AccessibleTextRole).toString();
        return name.isEmpty() ? cell.data(Qt::DisplayRole).toString() : name;
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        if (m_row == kHeadingRow) {
            const QHeaderView& header = *m_view->header();
            // The section's viewport position already takes the horizontal scrolling into account,
            // so the rectangle follows the heading as the list scrolls.
            const QPoint at = header.mapToGlobal(QPoint(header.sectionViewportPosition(m_column), 0));
            return {at, QSize(header.sectionSize(m_column), header.height())};
        }
        // visualRect answers in viewport coordinates, while a screen reader expects those of the
        // screen. A null rectangle, no place at all, is returned as it is rather than moved to a
        // position.
        const QRect cell = m_view->visualRect(Index());
        return cell.isNull() ? cell : cell.translated(m_view->viewport()->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override
    {
        return m_row == kHeadingRow ? QAccessible::ColumnHeader : QAccessible::TreeItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // A heading has no model index to ask about, so it gets an empty place here and leaves
        // before the item states. For a row's cell, a null rectangle intersects nothing, so a cell
        // without a place also counts as offscreen.
        const QRect place = m_row == kHeadingRow ? QRect() : m_view->visualRect(Index());
        if (m_row != kHeadingRow && !place.intersects(m_view->viewport()->rect()))
            state.invisible = state.offscreen = true;
        if (m_row == kHeadingRow)
            return state;
        state.selectable = true;
        state.focusable = true;
        state.selected = isSelected();
        // Only the row is compared, so each cell of the current row reports the focus, while the
        // list's focusChild names the current cell alone.
        state.focused = m_view->hasFocus() && m_view->currentIndex().row() == m_row;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // Headings offer neither interface: row -1 is no row of the table, and SelectRow would
        // refuse to toggle it.
        if (type == QAccessible::TableCellInterface && m_row != kHeadingRow)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface && m_row != kHeadingRow)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    // A screen reader's toggle selects the cell's row or lets it go.
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& name) override
    {
        // Goes through the list rather than the selection model, so that the rules of SelectRow
        // hold here too: a view without selection refuses, and in a single-selection view the new
        // row replaces the old.
        QAccessibleInterface* list = table();
        if (name != toggleAction() || !isValid() || !list || !list->tableInterface())
            return;
        if (isSelected())
            list->tableInterface()->unselectRow(m_row);
        else
            list->tableInterface()->selectRow(m_row);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    bool isSelected() const override
    {
        return isValid() && m_view->selectionModel() && m_view->selectionModel()->isSelected(Index());
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        QAccessibleInterface* list = table();
        // The headings are the first children, one a column.
        QAccessibleInterface* heading = list ? list->child(m_column) : nullptr;
        return heading ? QList<QAccessibleInterface*>{heading} : QList<QAccessibleInterface*>{};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Call only after isValid: the view and its model are used unchecked.
    QModelIndex Index() const { return m_view->model()->index(m_row, m_column, m_view->rootIndex()); }

    // Turns null when the view is destroyed, which a cell still held by a caller can outlive.
    QPointer<FlatListView> m_view;
    int m_row;
    int m_column;
};

// The list itself, a tree whose children are the cells in one run, and a table to those who ask
// for that interface. Qt's registry holds the cells and this class their ids, so it must delete
// them through the registry. Qt's const queries fill the cache, hence the mutable members.
class FlatListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit FlatListAccessible(FlatListView& view) : QAccessibleWidget(&view, QAccessible::Tree) {}
    ~FlatListAccessible() override { DropCells(); }
    FlatListAccessible(const FlatListAccessible&) = delete;
    FlatListAccessible& operator=(const FlatListAccessible&) = delete;

    // The headings' cells then the rows', never the header's or the scroll
    // bars' widgets.
    int childCount() const override { return ClampedToInt(ChildIndex(rowCount(), 0, columnCount())); }
    QAccessibleInterface* child(int index) const override
    {
        const int columns = columnCount();
        if (index < 0 || index >= childCount() || columns == 0)
            return nullptr;
        // Must come before the lookup: if the view has been given another model, the cached cells
        // belong to the old one and are dropped here.
        WatchRows();
        if (const auto cached = m_cells.find(index); cached != m_cells.end()) {
            // Qt may have deleted the interface behind an id; the stale entry then makes way for a
            // new cell.
            if (QAccessibleInterface* held = QAccessible::accessibleInterface(cached->second))
                return held;
            m_cells.erase(cached);
        }
        // Undoes ChildIndex: with 3 columns, index 7 is row 7 / 3 - 1 = 1, column 7 % 3 = 1, and
        // index 2 is heading 2, as 2 / 3 - 1 = -1.
        auto* cell = new FlatListCell(View(), index / columns - 1, index % columns);
        // From here on the registry owns the cell, and callers must not delete the pointer they
        // get.
        m_cells.emplace(index, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* cell = dynamic_cast<const FlatListCell*>(child);
        // A cell of another list has a parent other than this one, and its position would name a
        // different cell here.
        if (!cell || cell->parent() != this || !cell->isValid())
            return -1;
        return static_cast<int>(ChildIndex(cell->Row(), cell->Column(), columnCount()));
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint global(x, y);
        // The header and the viewport are separate widgets, so the point is converted for each.
        // Beside the last heading the column is -1, and there is no child.
        const QHeaderView& header = *View().header();
        const QPoint onHeader = header.mapFromGlobal(global);
        if (header.isVisible() && header.rect().contains(onHeader)) {
            const int column = header.logicalIndexAt(onHeader.x());
            return column < 0 ? nullptr : child(static_cast<int>(ChildIndex(kHeadingRow, column, columnCount())));
        }
        const QModelIndex cell = View().indexAt(View().viewport()->mapFromGlobal(global));
        return cell.isValid() ? child(AccessibleChildIndex(cell)) : nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const QModelIndex current = View().currentIndex();
        return View().hasFocus() && current.isValid() ? child(AccessibleChildIndex(current)) : nullptr;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const auto mode = View().selectionMode();
        state.multiSelectable =
            mode == QAbstractItemView::MultiSelection || mode == QAbstractItemView::ExtendedSelection;
        state.extSelectable = mode == QAbstractItemView::ExtendedSelection;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        // Its cells act; the list itself offers nothing, as a tree view.
        if (type == QAccessible::ActionInterface)
            return nullptr;
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        // Rows are those of the model here, so the heading row -1 is refused; headings are reached
        // through child.
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        return child(static_cast<int>(ChildIndex(row, column, columnCount())));
    }
    // Multiplied in 64 bits: a billion selected rows of 3 columns make 3,000,000,000 cells,
    // reported as 2,147,483,647.
    int selectedCellCount() const override { return ClampedToInt(qint64{selectedRowCount()} * columnCount()); }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        for (const int row : selectedRows()) {
            for (int column = 0; column < columnCount(); ++column) {
                // The limit counts cells, not rows: with 3 columns, the list ends with the first
                // cell of the 334th selected row, after 333 * 3 = 999 others.
                if (cells.size() == kMostSelectedCellsListed)
                    return cells;
                cells.push_back(cellAt(row, column));
            }
        }
        return cells;
    }
    QString columnDescription(int column) const override
    {
        return Model() ? Model()->headerData(column, Qt::Horizontal).toString() : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
    int selectedRowCount() const override
    {
        if (!View().selectionModel())
            return 0;
        // Adds up the runs instead of listing the rows, so a whole archive selected as one run
        // costs one step; rows 0-4 give 4 - 0 + 1 = 5.
        qint64 count = 0;
        for (const auto& [first, last] : SelectedRowRuns(*View().selectionModel()))
            count += last - first + 1;
        return ClampedToInt(count);
    }
    int columnCount() const override { return Model() ? Model()->columnCount(View().rootIndex()) : 0; }
    int rowCount() const override { return Model() ? Model()->rowCount(View().rootIndex()) : 0; }
    QList<int> selectedColumns() const override
    {
        QList<int> columns;
        for (int column = 0; column < columnCount(); ++column) {
            if (isColumnSelected(column))
                columns.push_back(column);
        }
        return columns;
    }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        if (!View().selectionModel())
            return rows;
        for (const auto& [first, last] : SelectedRowRuns(*View().selectionModel())) {
            for (int row = first; row <= last; ++row)
                rows.push_back(row);
        }
        return rows;
    }
    bool isColumnSelected(int column) const override
    {
        return View().selectionModel() && View().selectionModel()->isColumnSelected(column, View().rootIndex());
    }
    bool isRowSelected(int row) const override
    {
        // Stricter than selectedRows: the whole row must be selected, not just some cell of it.
        return View().selectionModel() && View().selectionModel()->isRowSelected(row, View().rootIndex());
    }
    bool selectRow(int row) override { return SelectRow(row, true); }
    // The selection changes by whole rows only; false tells the caller that nothing was done.
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override { return SelectRow(row, false); }
    bool unselectColumn(int) override { return false; }

    // Rows that come, go or move make every cell held name another: all
    // are dropped, and made again when asked for. Told by the view while a
    // screen reader listens, and by the model itself in any case, since a
    // cell may have been asked for before one did.
    void modelChange(QAccessibleTableModelChangeEvent*) override { DropCells(); }

private:
    // The constructor takes nothing but a FlatListView, so the cast holds. The widget is not
    // checked for null; the destructor gets by without it, since DropCells does not touch the
    // view.
    FlatListView& View() const { return static_cast<FlatListView&>(*widget()); }
    const QAbstractItemModel* Model() const { return View().model(); }

    bool SelectRow(int row, bool select)
    {
        QItemSelectionModel* selection = View().selectionModel();
        if (!selection || row < 0 || row >= rowCount() || View().selectionMode() == QAbstractItemView::NoSelection)
            return false;
        QItemSelectionModel::SelectionFlags command =
            select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
        // Select alone would add the row to those already selected, as is right where several may
        // be; with single selection it has to replace them.
        if (select && View().selectionMode() == QAbstractItemView::SingleSelection)
            command = QItemSelectionModel::ClearAndSelect;
        // One index is enough, as the Rows flag widens the command to the row's other columns.
        selection->select(Model()->index(row, 0, View().rootIndex()), command | QItemSelectionModel::Rows);
        return true;
    }

    void WatchRows() const
    {
        QAbstractItemModel* model = View().model();
        if (model == m_watched)
            return;
        DropCells();
        // Replacing this object cuts the connections to the earlier model. It also dies with the
        // list, so no signal reaches a list already destroyed.
        m_rowsWatch = std::make_unique<QObject>();
        m_watched = model;
        if (!model)
            return;
        // Changed data needs no drop, because cells read their text from the model each time.
        const auto drop = [this] { DropCells(); };
        QObject::connect(model, &QAbstractItemModel::modelReset, m_rowsWatch.get(), drop);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, m_rowsWatch.get(), drop);
        QObject::connect(model, &QAbstractItemModel::rowsInserted, m_rowsWatch.get(), drop);
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, m_rowsWatch.get(), drop);
        QObject::connect(model, &QAbstractItemModel::columnsInserted, m_rowsWatch.get(), drop);
        QObject::connect(model, &QAbstractItemModel::columnsRemoved, m_rowsWatch.get(), drop);
    }

    void DropCells() const
    {
        // The map is emptied before the first deletion, so that a call coming back to the list
        // meanwhile finds no id that is already gone.
        const auto cells = std::exchange(m_cells, {});
        for (const auto& [index, id] : cells)
            QAccessible::deleteAccessibleInterface(id);
    }

    // The registered id of each cell made so far, by child index. An id, unlike a pointer, can be
    // looked up after Qt has let the cell go.
    mutable std::unordered_map<int, QAccessible::Id> m_cells;
    // The model whose changes drop the cells, and the connections' owner.
    mutable QPointer<QAbstractItemModel> m_watched;
    mutable std::unique_ptr<QObject> m_rowsWatch;
};

// Asked for each class of an object, most derived first, so a
// FlatListView is never taken for the plain item view Qt would make a
// table of.
QAccessibleInterface* MakeFlatListAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(FlatListView::staticMetaObject.className()))
        return new FlatListAccessible(static_cast<FlatListView&>(*object));
    // Null leaves the object to Qt's other factories.
    return nullptr;
}

}  // namespace

void InstallFlatListAccessibility()
{
    // A local static is initialised once, so the factory is registered a single time however often
    // this is called.
    static const bool installed = [] {
        QAccessible::installFactory(&MakeFlatListAccessible);
        return true;
    }();
    (void)installed;
}

// An invalid index has no model and row and column -1, which gives (-1 + 1) * 0 - 1 = -1, a number
// that child refuses.
int AccessibleChildIndex(const QModelIndex& cell)
{
    const int columns = cell.model() ? cell.model()->columnCount(cell.parent()) : 0;
    return ClampedToInt(ChildIndex(cell.row(), cell.column(), columns));
}
