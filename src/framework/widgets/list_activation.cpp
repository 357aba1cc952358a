#include "framework/widgets/list_activation.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

void ListActivation::Install(QAbstractItemView& view, std::function<void()> onActivate)
{
    // Parented to the view, which deletes it.
    new ListActivation(view, std::move(onActivate));
}

ListActivation::ListActivation(QAbstractItemView& view, std::function<void()> onActivate)
    : QObject(&view), m_view(view), m_viewport(view.viewport()), m_onActivate(std::move(onActivate))
{
    view.installEventFilter(this);
    view.viewport()->installEventFilter(this);
}

bool ListActivation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_viewport) {
        if (event->type() == QEvent::MouseButtonDblClick
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_onActivate();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* press = static_cast<QMouseEvent*>(event);
            return !m_view.indexAt(press->position().toPoint()).isValid();
        }
        return false;
    }
    if (watched == &m_view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_onActivate();
            return true;
        }
    }
    return false;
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
