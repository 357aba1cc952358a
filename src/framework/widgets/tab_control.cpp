#include "framework/widgets/tab_control.h"

#include <QKeySequence>
#include <QShortcut>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

#include <utility>

TabControl::TabControl(QWidget* parent) : QWidget(parent), m_bar(new QTabBar(this))
{
    // paintEvent draws the frame's top line, so the strip leaves out its own.
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    m_bar->setFocusPolicy(Qt::TabFocus);
    setFocusProxy(m_bar);
}

int TabControl::InsertItem(int index, const QString& text)
{
    const int inserted = m_bar->insertTab(index, text);
    m_bar->resize(m_bar->sizeHint().boundedTo(size()));
    update();
    return inserted;
}

void TabControl::SwitchFromKeyboard(QWidget& window)
{
    // Passed on to the tab strip, the focus proxy.
    setFocusPolicy(Qt::StrongFocus);
    const std::pair<QKeyCombination, int> keys[] = {
        {Qt::CTRL | Qt::Key_Tab, 1},
        {Qt::CTRL | Qt::Key_PageDown, 1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
        {Qt::CTRL | Qt::Key_PageUp, -1},
    };
    for (const auto& [key, step] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), &window);
        connect(shortcut, &QShortcut::activated, this, [this, by = step] { Step(by); });
    }
}

void TabControl::Step(int by)
{
    const int count = m_bar->count();
    // Adding count keeps the remainder from going negative: with 3 tabs, stepping back from 0
    // gives (0 - 1 + 3) % 3 = 2.
    if (count > 0)
        m_bar->setCurrentIndex((m_bar->currentIndex() + by + count) % count);
}

void TabControl::resizeEvent(QResizeEvent*)
{
    m_bar->resize(m_bar->sizeHint().boundedTo(size()));
}

void TabControl::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    const int barHeight = m_bar->count() > 0 ? m_bar->height() : 0;
    // A strip 24 pixels high puts the frame's top at y = 23, on the strip's last row, so the two
    // meet without a gap.
    frame.rect = rect().adjusted(0, barHeight - 1, 0, 0);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = m_bar->size();
    frame.tabBarRect = m_bar->geometry();
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}
