#pragma once

#include <QObject>

#include <functional>

class QAbstractItemView;

// Gives a list the activation of a dialog's list control: a double-click
// anywhere in it, on a row or below the last one, and the Enter key both act
// on the selection through `onActivate`; a click below the last row keeps
// the selection, so that the double-click there still has something to act
// on. Owned by the view.
class ListActivation : public QObject {
public:
    static void Install(QAbstractItemView& view, std::function<void()> onActivate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ListActivation(QAbstractItemView& view, std::function<void()> onActivate);

    QAbstractItemView& m_view;
    // Kept, not asked of the view: the viewport still has events while the
    // view is being destroyed.
    const QObject* m_viewport;
    std::function<void()> m_onActivate;
};

// The first selected row from the top, or -1 when no row is selected.
int FirstSelectedRow(const QAbstractItemView& view);
