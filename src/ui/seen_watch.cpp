#include "ui/seen_watch.h"

#include <QEvent>
#include <QWidget>

SeenWatch::SeenWatch(QWidget& window, std::function<void()> onSeen, std::chrono::milliseconds seenAfter)
    : m_window(window), m_onSeen(std::move(onSeen))
{
    m_while.setSingleShot(true);
    // A coarse timer may end 5 % early: the user has looked for the whole
    // while or not at all.
    m_while.setTimerType(Qt::PreciseTimer);
    m_while.setInterval(seenAfter);
    QObject::connect(&m_while, &QTimer::timeout, this, [this] {
        if (Watched())
            m_onSeen();
    });
    // A filter that goes with this object, which may go before the window.
    window.installEventFilter(this);
}

bool SeenWatch::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ActivationChange:
    case QEvent::WindowStateChange:
    case QEvent::Show:
    case QEvent::Hide:
        // Asked once the window has taken its new state.
        QMetaObject::invokeMethod(
            this, [this] { Follow(); }, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return false;
}

bool SeenWatch::Watched() const
{
    return m_currentTabShown && m_window.isVisible() && !m_window.isMinimized() && m_window.isActiveWindow();
}

void SeenWatch::SetCurrentTabShown(bool shown)
{
    m_currentTabShown = shown;
    Follow();
}

void SeenWatch::Follow()
{
    if (!Watched())
        m_while.stop();
    else if (!m_while.isActive())
        m_while.start();
}
