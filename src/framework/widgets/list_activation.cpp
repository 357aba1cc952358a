#include "framework/widgets/list_activation.h"

#include "framework/widgets/contrast.h"
#include "framework/widgets/event_hook.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace {

// The row that Enter acts on framed in the text's colour, or the selected
// text's on a selected row, which stands clearly apart from the rows around
// it in any palette; the style's own frame may be a faint tint of the
// selection colour. The view asks for the frame without naming itself, so
// the style is given to the view alone.
class FocusedRowFrameStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
        if (element != PE_FrameFocusRect || !focus) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QColor text = option->palette.color(QPalette::Text);
        const QColor selectedText = option->palette.color(QPalette::HighlightedText);
        const QColor under =
            focus->backgroundColor.isValid() ? focus->backgroundColor : option->palette.color(QPalette::Base);
        painter->save();
        painter->setPen(ContrastRatio(text, under) >= ContrastRatio(selectedText, under) ? text : selectedText);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

// Enter with no row selected acts on the focused row, which the keyboard's
// user takes for the chosen one: it is selected first.
bool OnlyFocused(const QAbstractItemView& view)
{
    const QItemSelectionModel* selection = view.selectionModel();
    return selection && !selection->hasSelection() && view.currentIndex().isValid();
}

void SelectFocusedRowIfNoneIs(QAbstractItemView& view)
{
    if (OnlyFocused(view))
        view.selectionModel()->select(view.currentIndex(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

}  // namespace

void InstallListActivation(QAbstractItemView& view, const std::function<void()>& onActivate)
{
    // The viewport's hook asks the view only about mouse presses, which
    // never come while the view is being destroyed.
    EventHook::Install(*view.viewport(), [&view, onActivate](QEvent& event) {
        if (event.type() == QEvent::MouseButtonDblClick
            && static_cast<QMouseEvent&>(event).button() == Qt::LeftButton) {
            onActivate();
            return true;
        }
        if (event.type() == QEvent::MouseButtonPress)
            return !view.indexAt(static_cast<QMouseEvent&>(event).position().toPoint()).isValid();
        return false;
    });
    EventHook::Install(view, [&view, onActivate](QEvent& event) {
        if (event.type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent&>(event).key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        SelectFocusedRowIfNoneIs(view);
        onActivate();
        return true;
    });
    SelectFocusedRowOnFirstArrow(view);
    auto* style = new FocusedRowFrameStyle;
    style->setParent(&view);
    view.setStyle(style);
}

void SelectFocusedRowOnFirstArrow(QAbstractItemView& view)
{
    EventHook::Install(view, [&view](QEvent& event) {
        if (event.type() != QEvent::KeyPress)
            return false;
        const auto& press = static_cast<QKeyEvent&>(event);
        if ((press.key() != Qt::Key_Down && press.key() != Qt::Key_Up) || press.modifiers() != Qt::NoModifier
            || !OnlyFocused(view))
            return false;
        SelectFocusedRowIfNoneIs(view);
        return true;
    });
}

int FirstSelectedRow(const QAbstractItemView& view)
{
    const QItemSelectionModel* selection = view.selectionModel();
    if (!selection)
        return -1;
    int first = -1;
    for (const QItemSelectionRange& range : selection->selection()) {
        if (first < 0 || range.top() < first)
            first = range.top();
    }
    return first;
}
