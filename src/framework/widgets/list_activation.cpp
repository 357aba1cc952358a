#include "framework/widgets/list_activation.h"

#include "framework/widgets/event_hook.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

void InstallListActivation(QAbstractItemView& view, std::function<void()> onActivate)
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
    EventHook::Install(view, [onActivate](QEvent& event) {
        if (event.type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent&>(event).key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        onActivate();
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
