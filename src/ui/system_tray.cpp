#include "ui/system_tray.h"

#include "ui/desktop_notification.h"
#include "ui/headline_notice.h"
#include "ui/program_menu.h"
#include "ui/tray_badge.h"
#include "ui/tray_tip.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

namespace {

// How long one question to the tray's watcher may stay unanswered, and how
// long after that it is asked again.
constexpr int kWatcherAnswerMilliseconds = 1000;
constexpr int kWatcherAskAgainMilliseconds = 2000;

// Qt's own rule on Unix desktops, applied once when its first icon is made:
// the icon becomes a StatusNotifierItem when a StatusNotifierWatcher on the
// session bus reports a registered host, an XEmbed window otherwise. Qt asks
// the watcher and waits up to D-Bus's 25 s default, so the program asks
// first, without waiting, and makes the icon only once the watcher has
// answered or is known to be absent; a watcher that stays silent is asked
// again. Qt keeps its first answer for the life of the process; so does this.
class TrayProtocolQuestion {
public:
    using Answered = std::function<void(TrayProtocol)>;

    // Calls `answered` once the protocol is known: at once when an earlier
    // question found it, otherwise from the event loop.
    void Ask(Answered answered)
    {
        if (KnownProtocol()) {
            answered(*KnownProtocol());
            return;
        }
        m_answered = std::move(answered);
        Send();
    }

    // Forgets the question; a late answer is still kept for the next one.
    void Drop() { m_answered = nullptr; }

private:
    static std::optional<TrayProtocol>& KnownProtocol()
    {
        static std::optional<TrayProtocol> protocol;
        return protocol;
    }

    void Send()
    {
        // Without a session bus there is no watcher to ask, and a question
        // would never end.
        if (!QDBusConnection::sessionBus().isConnected()) {
            Answer(TrayProtocol::XEmbed);
            return;
        }
        QDBusMessage get = QDBusMessage::createMethodCall(
            QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.kde.StatusNotifierWatcher") << QStringLiteral("IsStatusNotifierHostRegistered");
        m_pending = std::make_unique<QDBusPendingCallWatcher>(
            QDBusConnection::sessionBus().asyncCall(get, kWatcherAnswerMilliseconds));
        QObject::connect(m_pending.get(), &QDBusPendingCallWatcher::finished, m_pending.get(),
                         [this](QDBusPendingCallWatcher* call) { OnReply(call->reply()); });
    }

    void OnReply(const QDBusMessage& reply)
    {
        const QDBusError::ErrorType error =
            reply.type() == QDBusMessage::ErrorMessage ? QDBusError(reply).type() : QDBusError::NoError;
        if (error == QDBusError::NoReply || error == QDBusError::Timeout || error == QDBusError::TimedOut) {
            // The pending call is the sender of this signal; it goes from the
            // event loop.
            m_pending.release()->deleteLater();
            if (!m_answered)
                return;
            QTimer::singleShot(kWatcherAskAgainMilliseconds, &m_context, [this] { Send(); });
            return;
        }
        const bool hostRegistered = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                                    && reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
        Answer(hostRegistered ? TrayProtocol::StatusNotifierItem : TrayProtocol::XEmbed);
    }

    void Answer(TrayProtocol protocol)
    {
        KnownProtocol() = protocol;
        if (m_answered)
            std::exchange(m_answered, nullptr)(protocol);
    }

    Answered m_answered;
    // Ends the pending retry with the question.
    QObject m_context;
    std::unique_ptr<QDBusPendingCallWatcher> m_pending;
};

TrayActivation ActivationFor(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
        return TrayActivation::DoubleClick;
    case QSystemTrayIcon::Trigger:
        return TrayActivation::Click;
    case QSystemTrayIcon::Context:
        return TrayActivation::ContextClick;
    case QSystemTrayIcon::MiddleClick:
        return TrayActivation::MiddleClick;
    case QSystemTrayIcon::Unknown:
        break;
    }
    return TrayActivation::Unknown;
}

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Qt docks the icon again by itself when a tray appears after the program
// started, or when the tray restarts, so IsShown asks afresh every time.
class QtSystemTray : public SystemTray {
public:
    explicit QtSystemTray(const QIcon& icon)
        : m_icon(icon), m_shownIcon(icon), m_notifier([this] { Deliver(TrayActivation::NoticeClick); })
    {
    }

    void Add(TrayReceiver receiver) override
    {
        if (m_added)
            return;
        m_added = true;
        m_receiver = std::move(receiver);
        m_question.Ask([this](TrayProtocol protocol) { MakeIcon(protocol); });
    }

    void Remove() override
    {
        m_added = false;
        m_receiver = {};
        // Activations on their way go with the context.
        m_deliveries = std::make_unique<QObject>();
        m_question.Drop();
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

    // Qt hands both on at once: on a StatusNotifierItem tray as the
    // NewToolTip and NewIcon signals, whose hosts then read ToolTip and
    // IconPixmap again; on an XEmbed tray by painting the docked window.
    void SetUnseenCount(int count) override
    {
        if (count == m_unseen)
            return;
        m_unseen = count;
        m_shownIcon = BadgedIcon(m_icon, count);
        if (!m_trayIcon)
            return;
        m_trayIcon->setIcon(m_shownIcon);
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
            m_notifier.Send(notice.title, notice.serviceText, notice.milliseconds, notice.open);
    }

private:
    // From the event loop: the receiver may remove the icon whose signal
    // brought the activation.
    void Deliver(TrayActivation activation)
    {
        QMetaObject::invokeMethod(
            m_deliveries.get(),
            [this, activation] {
                if (m_receiver.activated)
                    m_receiver.activated(activation);
            },
            Qt::QueuedConnection);
    }

    void MakeIcon(TrayProtocol protocol)
    {
        m_protocol = protocol;
        m_menu = MakeTrayMenu([this](TrayCommand command) {
            if (m_receiver.command)
                m_receiver.command(command);
        });
        m_trayIcon = std::make_unique<QSystemTrayIcon>(m_shownIcon);
        m_trayIcon->setToolTip(ToolTip());
        // Qt shows it on a right-click over an XEmbed icon, and exports it
        // over D-Bus as the item's menu on a StatusNotifierItem tray.
        m_trayIcon->setContextMenu(m_menu.get());
        QObject::connect(m_trayIcon.get(), &QSystemTrayIcon::activated,
                         [this](QSystemTrayIcon::ActivationReason reason) { Deliver(ActivationFor(reason)); });
        // Only the XEmbed balloon is Qt's own: on D-Bus Qt reports a click on
        // any notice of the notification service, whoever sent it. Qt also
        // reports a click on the icon while a balloon shows as one on the
        // balloon; a click on the icon keeps its own meaning.
        if (m_protocol == TrayProtocol::XEmbed) {
            QSystemTrayIcon* trayIcon = m_trayIcon.get();
            QObject::connect(trayIcon, &QSystemTrayIcon::messageClicked, [this, trayIcon] {
                if (!trayIcon->geometry().contains(QCursor::pos()))
                    Deliver(TrayActivation::NoticeClick);
            });
        }
        m_trayIcon->show();
    }

    QString ToolTip() const { return TrayToolTip(m_unseen, m_status); }

    QIcon m_icon;
    // The icon as the tray shows it: badged while headlines are unseen.
    QIcon m_shownIcon;
    int m_unseen = 0;
    TrayProtocol m_protocol = TrayProtocol::XEmbed;
    TrayReceiver m_receiver;
    // The context of the activations on their way to the receiver.
    std::unique_ptr<QObject> m_deliveries = std::make_unique<QObject>();
    bool m_added = false;
    TrayProtocolQuestion m_question;
    QString m_status;
    DesktopNotifier m_notifier;
    // The icon goes before the menu it shows.
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
};

}  // namespace

bool IsRestoreGesture(TrayProtocol protocol, TrayActivation activation)
{
    return activation == TrayActivation::DoubleClick || activation == TrayActivation::NoticeClick
           || (protocol == TrayProtocol::StatusNotifierItem && activation == TrayActivation::Click);
}

std::unique_ptr<SystemTray> MakeSystemTray(const QIcon& icon)
{
    return std::make_unique<QtSystemTray>(icon);
}
