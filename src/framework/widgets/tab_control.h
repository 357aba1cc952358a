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
    // Lets the keyboard switch the tabs: the tab strip becomes a tab stop
    // whose Left and Right keys move to the neighbouring tab, and Ctrl+Tab,
    // Ctrl+PgDn (the next tab) and Ctrl+Shift+Tab, Ctrl+PgUp (the one
    // before) switch from anywhere in `window`, round from the last tab to
    // the first.
    void SwitchFromKeyboard(QWidget& window);
    QTabBar* Bar() const { return m_bar; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Step(int by);

    QTabBar* m_bar;
};
