#include "ui/desktop_notification.h"

#include "builtin_settings.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>
#include <utility>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
const QString kRestoreOnClick = QStringLiteral("default");
const QString kOpen = QStringLiteral("open");
const QString kRestore = QStringLiteral("show");
// Keys and labels. A service invokes `default` when the user clicks the
// notice itself and most show no button for it; those that show every
// action as a button use its label, which then says what it does without
// making a second "Show". Xfce's service only dismisses a notice that is
// clicked, so there "Show" is the way back to the window.
QStringList Actions()
{
    return {kRestoreOnClick, QCoreApplication::translate("DesktopNotifier", "Show TidewickReporter"),
            kOpen,           QCoreApplication::translate("DesktopNotifier", "Open"),
            kRestore,        QCoreApplication::translate("DesktopNotifier", "Show")};
}

QDBusMessage Call(const QString& method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

}  // namespace

QString NoticeBody(const QString& text, bool serviceReadsMarkup)
{
    return serviceReadsMarkup ? text.toHtmlEscaped() : text;
}

DesktopNotifier::DesktopNotifier(std::function<void()> restore) : m_restore(std::move(restore))
{
}

DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::Send(const std::string& title, const std::string& text, int milliseconds,
                           std::function<void()> open)
{
    Listen();
    m_waiting.push_back({QString::fromStdString(title), QString::fromStdString(text), milliseconds, std::move(open)});
    if (m_serviceReadsMarkup)
        SendWaiting();
    else
        AskForCapabilities();
}

// The signals are matched on any sender, which needs no blocking look-up of
// the service's owner; each notice's id is then checked against the sender
// that answered for it.
void DesktopNotifier::Listen()
{
    if (m_listening)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    m_listening = bus.connect(QString(), kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                              SLOT(OnActionInvoked(uint, QString, QDBusMessage)))
                  && bus.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                                 SLOT(OnNotificationClosed(uint, uint, QDBusMessage)));
    m_ownerWatch = std::make_unique<QDBusServiceWatcher>(kService, bus, QDBusServiceWatcher::WatchForOwnerChange);
    connect(m_ownerWatch.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
            &DesktopNotifier::OnServiceOwnerChanged);
}

// Another program may read markup where the last did not, so until it
// answers, every body is escaped.
void DesktopNotifier::OnServiceOwnerChanged(const QString&, const QString&, const QString& newOwner)
{
    if (newOwner.isEmpty()) {
        m_serviceReadsMarkup.reset();
        return;
    }
    m_serviceReadsMarkup = true;
    if (m_askingForCapabilities)
        m_answerIsStale = true;
    else
        AskForCapabilities();
}

void DesktopNotifier::AskForCapabilities()
{
    if (m_askingForCapabilities)
        return;
    m_askingForCapabilities = QDBusConnection::sessionBus().callWithCallback(Call(QStringLiteral("GetCapabilities")),
                                                                             this, SLOT(OnCapabilities(QDBusMessage)),
                                                                             SLOT(OnCapabilitiesFailed(QDBusError)));
    if (!m_askingForCapabilities)
        m_waiting.clear();
}

void DesktopNotifier::OnCapabilities(const QDBusMessage& reply)
{
    m_askingForCapabilities = false;
    if (m_answerIsStale) {
        m_answerIsStale = false;
        AskForCapabilities();
        return;
    }
    const QVariantList arguments = reply.arguments();
    m_serviceReadsMarkup =
        !arguments.isEmpty() && arguments.constFirst().toStringList().contains(QStringLiteral("body-markup"));
    SendWaiting();
}

// No service now: the notices waiting are not shown, and the next one asks
// again, as a service may start later.
void DesktopNotifier::OnCapabilitiesFailed(const QDBusError&)
{
    m_askingForCapabilities = false;
    m_answerIsStale = false;
    m_waiting.clear();
}

void DesktopNotifier::SendWaiting()
{
    for (Notice& notice : m_waiting)
        SendNow(std::move(notice));
    m_waiting.clear();
}

void DesktopNotifier::SendNow(Notice notice)
{
    QDBusMessage notify = Call(QStringLiteral("Notify"));
    // The desktop entry's icon, which the icon theme finds where the
    // program is installed.
    notify << QGuiApplication::applicationDisplayName() << 0u << QString::fromLatin1(builtin::kAppId) << notice.title
           << NoticeBody(notice.text, *m_serviceReadsMarkup) << Actions() << QVariantMap() << notice.milliseconds;
    // Each answer goes with its own notice's opening.
    m_answers.push_back(std::make_unique<QDBusPendingCallWatcher>(QDBusConnection::sessionBus().asyncCall(notify)));
    connect(m_answers.back().get(), &QDBusPendingCallWatcher::finished, this,
            [this, open = std::move(notice.open)](QDBusPendingCallWatcher* call) mutable {
                Showing(call->reply(), std::move(open));
                // The watcher is the sender of this signal; it goes from the
                // event loop.
                const auto answer = std::find_if(m_answers.begin(), m_answers.end(),
                                                 [call](const auto& pending) { return pending.get() == call; });
                answer->release()->deleteLater();
                m_answers.erase(answer);
            });
}

// A service that fails to show a notice has nothing to say that would help.
void DesktopNotifier::Showing(const QDBusMessage& reply, std::function<void()> open)
{
    const QVariantList arguments = reply.arguments();
    if (reply.type() == QDBusMessage::ReplyMessage && !arguments.isEmpty())
        m_shown.push_back({arguments.constFirst().toUInt(), reply.service(), std::move(open)});
}

// The service closes a notice once one of its actions is invoked, so each
// notice acts once.
void DesktopNotifier::OnActionInvoked(uint id, const QString& action, const QDBusMessage& signal)
{
    if (action != kRestoreOnClick && action != kRestore && action != kOpen)
        return;
    std::optional<Shown> notice = Forget(id, signal.service());
    if (!notice)
        return;
    if (action == kOpen) {
        if (notice->open)
            notice->open();
    } else {
        m_restore();
    }
}

void DesktopNotifier::OnNotificationClosed(uint id, uint, const QDBusMessage& signal)
{
    Forget(id, signal.service());
}

std::optional<DesktopNotifier::Shown> DesktopNotifier::Forget(uint id, const QString& service)
{
    const auto found = std::find_if(m_shown.begin(), m_shown.end(),
                                    [&](const Shown& notice) { return notice.id == id && notice.service == service; });
    if (found == m_shown.end())
        return std::nullopt;
    Shown notice = std::move(*found);
    m_shown.erase(found);
    return notice;
}
