#include "ui/system_tray.h"

#include "common/messages.h"
#include "ui/desktop_notification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QIcon>
#include <QSystemTrayIcon>

namespace {

// A watcher that answers later than this is taken as absent.
constexpr int kWatcherAnswerMilliseconds = 1000;

// Qt's own rule on Unix desktops, applied once when its first icon is made:
// the icon becomes a StatusNotifierItem when a StatusNotifierWatcher on the
// session bus reports a registered host, an XEmbed window otherwise.
TrayProtocol ProtocolOfANewIcon()
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.kde.StatusNotifierWatcher") << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = QDBusConnection::sessionBus().call(get, QDBus::Block, kWatcherAnswerMilliseconds);
    const bool hostRegistered = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                                reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
    return hostRegistered ? TrayProtocol::StatusNotifierItem : TrayProtocol::XEmbed;
}

LPARAM MouseEventFor(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
        return WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::Trigger:
        return WM_LBUTTONUP;
    case QSystemTrayIcon::Context:
        return WM_RBUTTONUP;
    case QSystemTrayIcon::MiddleClick:
        return WM_MBUTTONUP;
    case QSystemTrayIcon::Unknown:
        break;
    }
    return WM_MOUSEMOVE;
}

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Qt docks the icon again by itself when a tray appears after the program
// started, or when the tray restarts, so IsShown asks afresh every time.
class QtSystemTray : public SystemTray {
public:
    explicit QtSystemTray(const QIcon& icon) : m_icon(icon) {}

    void Add(HWND window) override
    {
        if (m_trayIcon)
            return;
        // Qt keeps its first answer for the life of the process; so does this.
        static const TrayProtocol protocol = ProtocolOfANewIcon();
        m_protocol = protocol;
        m_trayIcon = std::make_unique<QSystemTrayIcon>(m_icon);
        m_trayIcon->setToolTip(QStringLiteral("TidewickReporter"));
        QObject::connect(m_trayIcon.get(), &QSystemTrayIcon::activated,
                         [window](QSystemTrayIcon::ActivationReason reason) {
                             PostMessage(window, Message(WM_TRAY_NOTIFY, {}, MouseEventFor(reason)));
                         });
        m_trayIcon->show();
    }

    void Remove() override
    {
        if (m_trayIcon)
            m_trayIcon->hide();
        m_trayIcon.reset();
    }

    bool IsShown() const override
    {
        return m_trayIcon && m_trayIcon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
    }

    TrayProtocol Protocol() const override { return m_protocol; }

    // Qt draws the balloon by an XEmbed icon and hands it to the
    // notification service for a StatusNotifierItem.
    void ShowBalloon(const std::string& title, const std::string& text, int milliseconds) override
    {
        if (IsShown())
            m_trayIcon->showMessage(FromUtf8(title), FromUtf8(text), QSystemTrayIcon::Information, milliseconds);
        else
            SendDesktopNotification(title, text, milliseconds);
    }

private:
    QIcon m_icon;
    TrayProtocol m_protocol = TrayProtocol::XEmbed;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
};

}  // namespace

bool IsRestoreGesture(TrayProtocol protocol, LPARAM mouseEvent)
{
    return mouseEvent == WM_LBUTTONDBLCLK ||
           (protocol == TrayProtocol::StatusNotifierItem && mouseEvent == WM_LBUTTONUP);
}

std::unique_ptr<SystemTray> MakeSystemTray(const QIcon& icon)
{
    return std::make_unique<QtSystemTray>(icon);
}
