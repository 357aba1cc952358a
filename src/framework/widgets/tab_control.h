#pragma once

#include <QWidget>

class QTabBar;

// A tab control as dialogs know it: a framed panel with its tabs along the
// top edge. The pages are ordinary sibling controls laid over the panel;
// the owner shows and hides them when the selection changes.
class TabControl : public QWidget {
    Q_OBJECT

public:
    explicit TabControl(QWidget* parent = nullptr);

    int InsertItem(int index, const QString& text);
    int GetCurSel() const;
    QTabBar* Bar() const { return m_bar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTabBar* m_bar;
};
