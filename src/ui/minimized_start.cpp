#include "ui/minimized_start.h"

#include "ui/system_tray.h"

#include <QWidget>

namespace {

// How often a window waiting for the tray looks for its icon.
constexpr std::chrono::milliseconds kTrayLookInterval{200};

}  // namespace

WindowStart WindowStartFrom(const QStringList& arguments)
{
    return arguments.indexOf(QLatin1String(kMinimizedArgument), 1) > 0 ? WindowStart::Minimized : WindowStart::Shown;
}

MinimizedStart::MinimizedStart(QWidget& window, const SystemTray& tray, bool toTray,
                               std::chrono::milliseconds trayWait)
    : m_window(window), m_tray(tray), m_toTray(toTray), m_trayDeadline(trayWait)
{
    // Minimised before it exists on the screen: a window system that maps
    // it maps it iconic, and a window hidden in the tray is minimised as
    // one that went there from the screen.
    m_window.setWindowState(Qt::WindowMinimized);
    if (Settle())
        return;
    m_poll.setInterval(kTrayLookInterval);
    QObject::connect(&m_poll, &QTimer::timeout, &m_window, [this] {
        if (Settle())
            m_poll.stop();
    });
    m_poll.start();
}

bool MinimizedStart::Settle()
{
    // Brought back by the user meanwhile, or in the tray.
    if (m_window.isVisible() || (m_toTray && m_tray.IsShown()))
        return true;
    if (m_toTray && !m_trayDeadline.hasExpired())
        return false;
    m_window.show();
    return true;
}
