#include "ui/system_tray.h"

#include "common/messages.h"
#include "ui/desktop_notification.h"
#include "ui/headline_notice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QCursor>
#include <QDBusVariant>
#include <QIcon>
#include <QMenu>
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

void PostNoticeClick(HWND window)
{
    PostMessage(window, Message(WM_TRAY_NOTIFY, {}, NIN_BALLOONUSERCLICK));
}

// Qt docks the icon again by itself when a tray appears after the program
// started, or when the tray restarts, so IsShown asks afresh every time.
class QtSystemTray : public SystemTray {
public:
    explicit QtSystemTray(const QIcon& icon) : m_icon(icon), m_notifier([this] { PostNoticeClick(m_window); }) {}

    void Add(HWND window) override
    {
        if (m_trayIcon)
            return;
        // Qt keeps its first answer for the life of the process; so does this.
        static const TrayProtocol protocol = ProtocolOfANewIcon();
        m_protocol = protocol;
        m_window = window;
        m_menu = MakeTrayMenu(window);
        m_trayIcon = std::make_unique<QSystemTrayIcon>(m_icon);
        m_trayIcon->setToolTip(ToolTip());
        // Qt shows it on a right-click over an XEmbed icon, and exports it
        // over D-Bus as the item's menu on a StatusNotifierItem tray.
        m_trayIcon->setContextMenu(m_menu.get());
        QObject::connect(m_trayIcon.get(), &QSystemTrayIcon::activated,
                         [window](QSystemTrayIcon::ActivationReason reason) {
                             PostMessage(window, Message(WM_TRAY_NOTIFY, {}, MouseEventFor(reason)));
                         });
        // Only the XEmbed balloon is Qt's own: on D-Bus Qt reports a click on
        // any notice of the notification service, whoever sent it. Qt also
        // reports a click on the icon while a balloon shows as one on the
        // balloon; a click on the icon keeps its own meaning.
        if (m_protocol == TrayProtocol::XEmbed) {
            QSystemTrayIcon* trayIcon = m_trayIcon.get();
            QObject::connect(trayIcon, &QSystemTrayIcon::messageClicked, [trayIcon, window] {
                if (!trayIcon->geometry().contains(QCursor::pos()))
                    PostNoticeClick(window);
            });
        }
        m_trayIcon->show();
    }

    void Remove() override
    {
        if (m_trayIcon)
            m_trayIcon->hide();
        m_trayIcon.reset();
        m_menu.reset();
    }

    bool IsShown() const override
    {
        return m_trayIcon && m_trayIcon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
    }

    TrayProtocol Protocol() const override { return m_protocol; }

    void SetStatus(const std::string& status) override
    {
        m_status = FromUtf8(status);
        if (m_trayIcon)
            m_trayIcon->setToolTip(ToolTip());
    }

    // Qt would hand a StatusNotifierItem's notice to the notification
    // service without the action that makes a click on it reach the
    // program, so those go out as the program's own.
    void ShowNotice(const HeadlineNotice& notice) override
    {
        if (IsShown() && m_protocol == TrayProtocol::XEmbed)
            m_trayIcon->showMessage(FromUtf8(notice.title), FromUtf8(notice.balloonText), QSystemTrayIcon::Information,
                                    notice.milliseconds);
        else
            m_notifier.Send(notice.title, notice.serviceText, notice.milliseconds);
    }

private:
    QString ToolTip() const
    {
        const QString name = QStringLiteral("TidewickReporter");
        return m_status.isEmpty() ? name : name + QLatin1Char('\n') + m_status;
    }

    QIcon m_icon;
    TrayProtocol m_protocol = TrayProtocol::XEmbed;
    HWND m_window = 0;
    QString m_status;
    DesktopNotifier m_notifier;
    // The icon goes before the menu it shows.
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
};

}  // namespace

bool IsRestoreGesture(TrayProtocol protocol, LPARAM mouseEvent)
{
    return mouseEvent == WM_LBUTTONDBLCLK || mouseEvent == NIN_BALLOONUSERCLICK ||
           (protocol == TrayProtocol::StatusNotifierItem && mouseEvent == WM_LBUTTONUP);
}

std::unique_ptr<SystemTray> MakeSystemTray(const QIcon& icon)
{
    return std::make_unique<QtSystemTray>(icon);
}

std::unique_ptr<QMenu> MakeTrayMenu(HWND window)
{
    auto menu = std::make_unique<QMenu>();
    const struct {
        QString text;
        TrayCommand command;
    } entries[] = {
        {QStringLiteral("Show TidewickReporter"), TrayCommand::Show},
        {QStringLiteral("Check Now"), TrayCommand::CheckNow},
        {QStringLiteral("Options…"), TrayCommand::Options},
        {QStringLiteral("Quit"), TrayCommand::Quit},
    };
    for (const auto& entry : entries) {
        QObject::connect(menu->addAction(entry.text), &QAction::triggered, menu.get(),
                         [window, command = entry.command] {
                             Message message(WM_TRAY_COMMAND);
                             message.wParam = static_cast<WPARAM>(command);
                             PostMessage(window, std::move(message));
                         });
    }
    return menu;
}
