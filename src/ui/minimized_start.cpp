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

MinimizedStart::MinimizedStart(QWidget& window, const SystemTray& tray, bool toTray, std::chrono::milliseconds trayWait)
    : m_window(window), m_tray(tray), m_toTray(toTray), m_trayDeadline(trayWait)
{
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
    // Iconic from the moment it is mapped. A window that waits in the tray
    // keeps its normal state meanwhile: X11 would map one made minimised
    // while unmapped iconic again when it is shown.
    m_window.showMinimized();
    return true;
}
