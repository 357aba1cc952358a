/*
 * Shows a flat model as rows of one shared height under a QHeaderView, finding rows by arithmetic,
 * so nothing is stored for each row. The vertical bar's value is the top row, and the header holds
 * the columns' order, widths and horizontal offset; painting, hit tests and selection all derive
 * their places from these. The row height is measured from row 0 and kept until RowsChanged clears
 * it. Model, font and style changes go through RowsChanged, which lays out the bars again and
 * repaints, while header changes need only the new layout and a repaint.
 */
#include "framework/widgets/flat_list_view.h"

#include "framework/widgets/flat_list_accessible.h"

#include <QAccessible>
#include <QCursor>
#include <QEvent>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// A coordinate far outside any viewport still fits a QRect, and the
// distance between two of them an int: a selection the keyboard or a drag
// stretches between two rows is exact while they lie within about a
// thousand million pixels, 25 million rows of 40 px.
constexpr qint64 kFarthest = std::numeric_limits<int>::max() / 2 - 1;

// The event names the view and a child number, not an interface, so the number from
// AccessibleChildIndex has to agree with the order in which the list's accessible interface counts
// its children.
void TellScreenReader(QAbstractItemView& view, QAccessible::Event type, const QModelIndex& cell)
{
    QAccessibleEvent event(&view, type);
    event.setChild(AccessibleChildIndex(cell));
    QAccessible::updateAccessibility(&event);
}

}  // namespace

FlatListView::FlatListView(QWidget* parent) : QAbstractItemView(parent), m_header(new QHeaderView(Qt::Horizontal, this))
{
    InstallFlatListAccessibility();
    m_header->setSectionsMovable(true);
    m_header->setFirstSectionMovable(false);
    m_header->setStretchLastSection(true);
    m_header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // RowTop, RowAtY and scrollContentsBy take the vertical bar's value as a row number. Pixel
    // scrolling here would put every one of them out by a factor of the row height.
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
    const auto relayout = [this] {
        updateGeometries();
        viewport()->update();
    };
    // Section widths, order and count decide both the horizontal bar's range and where cells are
    // drawn, so each such change needs a new layout and a full repaint.
    connect(m_header, &QHeaderView::sectionResized, this, relayout);
    connect(m_header, &QHeaderView::sectionMoved, this, relayout);
    connect(m_header, &QHeaderView::sectionCountChanged, this, relayout);
    connect(m_header, &QHeaderView::geometriesChanged, this, relayout);
}

// The header goes with the widgets below this one, and the model may
// outlive the view, both after this class's part of the view has gone:
// what they tell then reaches no one.
FlatListView::~FlatListView()
{
    // Drops every connection from the header to this view, the sorting one included.
    m_header->disconnect(this);
    disconnect(m_rowsRemovedConnection);
    disconnect(m_layoutConnection);
}

// The base class and the header must both be given the model: cells come from one and columns from
// the other. The old model's connections go first, so a model that lives on no longer reaches this
// view.
void FlatListView::setModel(QAbstractItemModel* model)
{
    disconnect(m_rowsRemovedConnection);
    disconnect(m_layoutConnection);
    QAbstractItemView::setModel(model);
    m_header->setModel(model);
    if (model) {
        // Connected here because the hook the base class offers for removal runs before the rows
        // go, when rowCount still has the old number. The bar's range can be right only after
        // rowsRemoved.
        m_rowsRemovedConnection = connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { RowsChanged(); });
        m_layoutConnection = connect(model, &QAbstractItemModel::layoutChanged, this, [this] { RowsChanged(); });
    }
    // The base class resets the view while the header still has its former model. This last call
    // discards any height measured then and measures again with the new columns.
    RowsChanged();
}

// As a tree view does it: the header's indicator is the sort in force, and
// a click on a heading changes it, which sorts the model.
void FlatListView::setSortingEnabled(bool enable)
{
    m_header->setSortIndicatorShown(enable);
    m_header->setSectionsClickable(enable);
    // Dropped first, so that enabling sorting twice does not leave two connections, each sorting
    // on a single change.
    disconnect(m_sortConnection);
    if (enable) {
        // Sorted first, then told of the changes: the sort runs once.
        m_sortingEnabled = false;
        sortByColumn(m_header->sortIndicatorSection(), m_header->sortIndicatorOrder());
        m_sortConnection = connect(m_header, &QHeaderView::sortIndicatorChanged, this, &FlatListView::sortByColumn);
    }
    m_sortingEnabled = enable;
}

void FlatListView::sortByColumn(int column, Qt::SortOrder order)
{
    // Column -1 is let through: the header then shows no indicator, and a model such as
    // QSortFilterProxyModel goes back to its source order.
    if (column < -1 || !model())
        return;
    m_header->setSortIndicator(column, order);
    // While sorting is on, the indicator's change has called back here.
    if (!m_sortingEnabled || (m_header->sortIndicatorSection() == column && m_header->sortIndicatorOrder() == order))
        model()->sort(column, order);
}

int FlatListView::RowCount() const
{
    return model() ? model()->rowCount(rootIndex()) : 0;
}

// Takes the tallest size hint among row 0's shown cells as the height of all rows, so the cost
// does not grow with the row count. Zero in m_rowHeight means not yet measured. The font's height
// used without rows is not kept, so the first row to arrive is still measured. The result is at
// least 1, which lets callers divide by it.
int FlatListView::RowHeight() const
{
    if (m_rowHeight > 0)
        return m_rowHeight;
    int height = 0;
    if (RowCount() > 0) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        for (int column = 0; column < m_header->count(); ++column) {
            if (m_header->isSectionHidden(column))
                continue;
            const QModelIndex cell = model()->index(0, column, rootIndex());
            height = std::max(height, itemDelegateForIndex(cell)->sizeHint(option, cell).height());
        }
    }
    // No rows yet: the font's line, until the first row tells.
    if (height <= 0)
        return std::max(1, fontMetrics().height());
    m_rowHeight = height;
    return m_rowHeight;
}

int FlatListView::TopRow() const
{
    return verticalScrollBar()->value();
}

// Counts whole rows only: a viewport of 410 px with rows of 40 gives 10, and callers that need the
// cut-off eleventh add it themselves. At least 1, so that paging still moves in a viewport lower
// than a row.
int FlatListView::RowsInSight() const
{
    return std::max(1, viewport()->height() / RowHeight());
}

// The inverse of RowTop. Division in C++ rounds toward zero, so a negative y is shifted to round
// down instead: with rows of 40, y = -1 gives -40 / 40 = -1 and y = -41 gives -80 / 40 = -2. The
// result may lie before the first row or past the last; callers clamp or reject it.
qint64 FlatListView::RowAtY(int y) const
{
    const qint64 height = RowHeight();
    const qint64 offset = y >= 0 ? y / height : (y - height + 1) / height;
    return TopRow() + offset;
}

// Multiplied in 64 bits, then clamped to kFarthest on either side, so a far row gets a coordinate
// off screen instead of one that has wrapped round.
int FlatListView::RowTop(qint64 row) const
{
    return static_cast<int>(std::clamp((row - TopRow()) * RowHeight(), -kFarthest, kFarthest));
}

// Spans the shown sections from the leftmost edge to the rightmost, wherever they have been moved.
// With no section shown, left stays above right and the rectangle is empty.
QRect FlatListView::RowSpan(int top) const
{
    int left = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    for (int column = 0; column < m_header->count(); ++column) {
        if (m_header->isSectionHidden(column))
            continue;
        const int x = m_header->sectionViewportPosition(column);
        left = std::min(left, x);
        right = std::max(right, x + m_header->sectionSize(column));
    }
    if (left > right)
        return {};
    return {left, top, right - left, RowHeight()};
}

// A row scrolled out of sight still gets its rectangle, with a top above or below the viewport;
// selections that stretch past the edge depend on that. Only an index that is invalid, under
// another parent, past the last row or in a hidden column gets an empty one.
QRect FlatListView::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.parent() != rootIndex() || index.row() >= RowCount()
        || m_header->isSectionHidden(index.column()))
        return {};
    return {m_header->sectionViewportPosition(index.column()), RowTop(index.row()),
            m_header->sectionSize(index.column()), RowHeight()};
}

QModelIndex FlatListView::indexAt(const QPoint& point) const
{
    // Above the viewport RowAtY would name a row scrolled out of sight, which the point does not
    // touch.
    if (point.y() < 0)
        return {};
    const qint64 row = RowAtY(point.y());
    const int column = m_header->logicalIndexAt(point.x());
    // Without a model the row count is 0, so this also returns before model() is used.
    if (row >= RowCount() || column < 0)
        return {};
    return model()->index(static_cast<int>(row), column, rootIndex());
}

void FlatListView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || index.row() >= RowCount())
        return;
    const int row = index.row();
    const int top = TopRow();
    const int inSight = RowsInSight();
    QScrollBar& bar = *verticalScrollBar();
    // Values past either end need no check, as the scroll bar clamps them to its range.
    switch (hint) {
    case PositionAtTop:
        bar.setValue(row);
        break;
    case PositionAtBottom:
        bar.setValue(row - inSight + 1);
        break;
    case PositionAtCenter:
        bar.setValue(row - inSight / 2);
        break;
    // Moves no further than needed. With top row 10 and 5 rows in sight, row 15 sets the bar to
    // 11, which shows rows 11 to 15; row 12 leaves it alone.
    case EnsureVisible:
        if (row < top)
            bar.setValue(row);
        else if (row >= top + inSight)
            bar.setValue(row - inSight + 1);
        break;
    }
    // The cell's own column comes into sight too, unless rows are the unit.
    if (selectionBehavior() == SelectRows)
        return;
    // For a cell past the right edge the smaller distance wins, so the start of a cell wider than
    // the viewport stays in sight. In a viewport of 300 px, a cell from 50 to 649 moves by min(50,
    // 349) = 50, which brings its left edge to 0.
    const QRect cell = visualRect(index);
    QScrollBar& across = *horizontalScrollBar();
    if (cell.left() < 0)
        across.setValue(across.value() + cell.left());
    else if (cell.right() > viewport()->width())
        across.setValue(across.value() + std::min(cell.left(), cell.right() - viewport()->width()));
}

// Returns the cell to become current and leaves selecting it to the base class. The column is
// kept, and with no current cell the first row is entered at the column shown first.
QModelIndex FlatListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int rows = RowCount();
    if (rows == 0 || m_header->count() == 0)
        return {};
    const QModelIndex current = currentIndex();
    const int column = current.isValid() ? current.column() : m_header->logicalIndex(0);
    if (!current.isValid())
        return model()->index(0, column, rootIndex());
    QScrollBar& across = *horizontalScrollBar();
    // Held in 64 bits so that a step or a page past either end cannot overflow before the clamp
    // below brings it back to the first or last row.
    qint64 row = current.row();
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        --row;
        break;
    case MoveDown:
    case MoveNext:
        ++row;
        break;
    case MovePageUp:
        row -= RowsInSight();
        break;
    case MovePageDown:
        row += RowsInSight();
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = rows - 1;
        break;
    // Whole rows: left and right look along them.
    case MoveLeft:
        across.setValue(across.value() - across.singleStep());
        return current;
    case MoveRight:
        across.setValue(across.value() + across.singleStep());
        return current;
    }
    return model()->index(static_cast<int>(std::clamp<qint64>(row, 0, rows - 1)), column, rootIndex());
}

int FlatListView::horizontalOffset() const
{
    return m_header->offset();
}

// The rows above the top one, in pixels; past what an int holds the
// distance is clamped, where only a drag's selection still measures it.
int FlatListView::verticalOffset() const
{
    return static_cast<int>(std::min<qint64>(qint64{TopRow()} * RowHeight(), kFarthest));
}

// Measures only the rows in sight and the one cut off below them, so fitting a column stays cheap
// in a long list; the width therefore depends on where the list is scrolled. With top row 100 and
// 10 in sight, rows 100 to 110 are asked. No rows gives -1, meaning no hint.
int FlatListView::sizeHintForColumn(int column) const
{
    if (!model() || column < 0 || column >= m_header->count())
        return -1;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const int last = std::min(RowCount(), TopRow() + RowsInSight() + 1);
    int width = -1;
    for (int row = TopRow(); row < last; ++row) {
        const QModelIndex cell = model()->index(row, column, rootIndex());
        width = std::max(width, itemDelegateForIndex(cell)->sizeHint(option, cell).width());
    }
    return width;
}

bool FlatListView::isIndexHidden(const QModelIndex& index) const
{
    return m_header->isSectionHidden(index.column());
}

// Only the rectangle's top and bottom count: whole rows are selected, from the first column to the
// last. The rectangle may reach far outside the viewport, where RowAtY still finds the rows.
void FlatListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    const int rows = RowCount();
    const QRect area = rect.normalized();
    const qint64 first = std::max<qint64>(0, RowAtY(area.top()));
    const qint64 last = std::min<qint64>(rows - 1, RowAtY(area.bottom()));
    QItemSelection selection;
    if (first <= last && m_header->count() > 0)
        selection.select(model()->index(static_cast<int>(first), 0, rootIndex()),
                         model()->index(static_cast<int>(last), m_header->count() - 1, rootIndex()));
    // An empty selection is passed on too, since a command that clears must still clear when the
    // rectangle touches no row.
    selectionModel()->select(selection, command);
}

// Each range is cut to the rows in sight plus the partly shown one before any pixels are computed.
// With top row 100 and 10 in sight, a selection of a million rows from row 0 becomes rows 100 to
// 110, one rectangle.
QRegion FlatListView::visualRegionForSelection(const QItemSelection& selection) const
{
    const qint64 top = TopRow();
    const qint64 bottom = top + RowsInSight();
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        if (range.parent() != rootIndex())
            continue;
        const qint64 first = std::max<qint64>(range.top(), top);
        const qint64 last = std::min<qint64>(range.bottom(), bottom);
        if (first <= last)
            region += QRect(0, RowTop(first), viewport()->width(), static_cast<int>((last - first + 1) * RowHeight()));
    }
    return region;
}

void FlatListView::paintEvent(QPaintEvent* event)
{
    const int rows = RowCount();
    if (rows == 0)
        return;
    QPainter painter(viewport());
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    const QRect area = event->rect();
    // Only rows that touch the exposed area are drawn, so the cost of a repaint follows the
    // viewport and not the model.
    const qint64 first = std::max<qint64>(TopRow(), RowAtY(area.top()));
    const qint64 last = std::min<qint64>(rows - 1, RowAtY(area.bottom()));
    // The row under the pointer is lit whole, where the style lights one.
    const int hovered = viewport()->underMouse() ? indexAt(viewport()->mapFromGlobal(QCursor::pos())).row() : -1;
    for (qint64 row = first; row <= last; ++row)
        PaintRow(painter, base, static_cast<int>(row), RowTop(row), row == hovered);
}

// Each cell on the row's panel, through the delegate; the focused row
// framed whole, as a tree view that shows focus on all columns frames it.
void FlatListView::PaintRow(QPainter& painter, const QStyleOptionViewItem& base, int row, int top, bool hovered) const
{
    const QModelIndex first = model()->index(row, 0, rootIndex());
    const bool selected = selectionModel() && selectionModel()->isRowSelected(row, rootIndex());
    QStyleOptionViewItem option = base;
    // The delegate would frame a single cell if it saw the focus state; the frame around the whole
    // row is drawn at the end instead.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    if (hovered)
        option.state |= QStyle::State_MouseOver;
    if (selected)
        option.state |= QStyle::State_Selected;
    if (alternatingRowColors() && (row & 1))
        option.features |= QStyleOptionViewItem::Alternate;
    const int shown = m_header->count() - m_header->hiddenSectionCount();
    int position = 0;
    // Walks the columns as shown, not as the model numbers them, so that Beginning and End fall on
    // the cells at the row's outer edges after columns have been moved.
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int column = m_header->logicalIndex(visual);
        if (m_header->isSectionHidden(column))
            continue;
        const QModelIndex cell = first.siblingAtColumn(column);
        option.rect = QRect(m_header->sectionViewportPosition(column), top, m_header->sectionSize(column), RowHeight());
        option.viewItemPosition = shown == 1              ? QStyleOptionViewItem::OnlyOne
                                  : position == 0         ? QStyleOptionViewItem::Beginning
                                  : position == shown - 1 ? QStyleOptionViewItem::End
                                                          : QStyleOptionViewItem::Middle;
        // Counted before cells out of sight are skipped; otherwise the first cell in view would
        // pass for the row's beginning when the list is scrolled sideways.
        ++position;
        if (!option.rect.intersects(viewport()->rect()))
            continue;
        style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
        itemDelegateForIndex(cell)->paint(&painter, option, cell);
    }
    if (!hasFocus() || currentIndex().row() != row || currentIndex().parent() != rootIndex())
        return;
    QStyleOptionFocusRect focus;
    // Copies only the part common to all style options, such as palette, state and direction; the
    // rectangle and background are set below.
    focus.QStyleOption::operator=(base);
    // Some styles draw the focus frame only when this state is set.
    focus.state |= QStyle::State_KeyboardFocusChange;
    const QPalette::ColorGroup group = (base.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    focus.backgroundColor = base.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
    focus.rect = RowSpan(top);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

// The header sits above the viewport; the vertical bar counts rows and the
// horizontal one pixels.
void FlatListView::updateGeometries()
{
    if (m_header->isHidden()) {
        setViewportMargins(0, 0, 0, 0);
    } else {
        const int height =
            std::clamp(m_header->sizeHint().height(), m_header->minimumHeight(), m_header->maximumHeight());
        // The margin is set before the viewport's geometry is read, because the header takes its
        // place and width from where the viewport ends up.
        setViewportMargins(0, height, 0, 0);
        const QRect place = viewport()->geometry();
        m_header->setGeometry(place.left(), place.top() - height, place.width(), height);
    }
    const int inSight = RowsInSight();
    QScrollBar& down = *verticalScrollBar();
    down.setSingleStep(1);
    down.setPageStep(inSight);
    // The largest value puts the last whole page in sight: 100 rows with 10 in sight give 0 to 90,
    // and 90 shows rows 90 to 99. When rows go, the bar pulls its value into the new range, and
    // TopRow follows.
    down.setRange(0, std::max(0, RowCount() - inSight));
    QScrollBar& across = *horizontalScrollBar();
    const int width = viewport()->width();
    across.setSingleStep(std::max(1, fontMetrics().averageCharWidth() * 2));
    across.setPageStep(width);
    across.setRange(0, std::max(0, m_header->length() - width));
    // Called last because the base class places open editors by visualRect, which needs the bars
    // settled.
    QAbstractItemView::updateGeometries();
}

void FlatListView::scrollContentsBy(int dx, int dy)
{
    // Cells take their x from the header, so its offset must follow the bar before anything is
    // repainted.
    if (dx != 0)
        m_header->setOffset(horizontalScrollBar()->value());
    // A jump of a page or more leaves no pixels worth moving. For shorter ones dy counts rows: the
    // bar going from 5 to 7 gives dy = -2, which moves the picture by -80 px with rows of 40. The
    // limit also keeps that product below the viewport's height.
    if (std::abs(dy) >= RowsInSight() || (dx != 0 && dy != 0))
        viewport()->update();
    else
        viewport()->scroll(dx, dy * RowHeight());
}

// Size hints depend on the font and the style, so the kept row height no longer holds after either
// changes.
void FlatListView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        RowsChanged();
    QAbstractItemView::changeEvent(event);
}

void FlatListView::reset()
{
    QAbstractItemView::reset();
    RowsChanged();
}

void FlatListView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    RowsChanged();
}

void FlatListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    // Row 0 sets the height of all rows, so only a change that starts there calls for measuring
    // again.
    if (topLeft.row() == 0)
        RowsChanged();
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

// The height is cleared first, because updateGeometries works out the rows in sight, and so the
// bar's range, from a fresh measure.
void FlatListView::RowsChanged()
{
    m_rowHeight = 0;
    updateGeometries();
    viewport()->update();
}

// A screen reader hears the focused cell and the changes of the selection,
// as from Qt's own views. Told whether or not one listens: the platform's
// bridge drops what no one hears, and one event a key press costs nothing.
void FlatListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Both rows are repainted whole below, since the focus frame runs around the entire row and
    // not just the current cell.
    QAbstractItemView::currentChanged(current, previous);
    if (previous.isValid())
        viewport()->update(RowSpan(RowTop(previous.row())));
    if (current.isValid())
        viewport()->update(RowSpan(RowTop(current.row())));
    // Without the keyboard focus nothing is announced, so a current cell changed by the program
    // does not draw the reader away from another widget.
    if (current.isValid() && hasFocus())
        TellScreenReader(*this, QAccessible::Focus, current);
}

void FlatListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // The base class repaints the rows of both selections, which it finds through
    // visualRegionForSelection.
    QAbstractItemView::selectionChanged(selected, deselected);
    // The first cell of each stands for the whole; naming every cell of a
    // million selected rows would make a million indexes.
    if (!selected.isEmpty())
        TellScreenReader(*this, QAccessible::SelectionAdd, selected.first().topLeft());
    if (!deselected.isEmpty())
        TellScreenReader(*this, QAccessible::SelectionRemove, deselected.first().topLeft());
}
