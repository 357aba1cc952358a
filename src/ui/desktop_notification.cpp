#include "ui/desktop_notification.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The action a service invokes when the user clicks the notice itself; one
// that shows actions as buttons labels it with the text after it.
const QStringList kActions = {QStringLiteral("default"), QStringLiteral("Show")};

QDBusMessage Call(const QString& method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

}  // namespace

QString NoticeBody(const QString& text, bool serviceReadsMarkup)
{
    return serviceReadsMarkup ? text.toHtmlEscaped() : text;
}

DesktopNotifier::DesktopNotifier(std::function<void()> onClicked) : m_onClicked(std::move(onClicked)) {}

void DesktopNotifier::Send(const std::string& title, const std::string& text, int milliseconds)
{
    Listen();
    m_waiting.push_back({QString::fromStdString(title), QString::fromStdString(text), milliseconds});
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
                              SLOT(OnActionInvoked(uint, QString, QDBusMessage))) &&
                  bus.connect(QString(), kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                              SLOT(OnNotificationClosed(uint, uint, QDBusMessage)));
}

void DesktopNotifier::AskForCapabilities()
{
    if (m_askingForCapabilities)
        return;
    m_askingForCapabilities = QDBusConnection::sessionBus().callWithCallback(
        Call(QStringLiteral("GetCapabilities")), this, SLOT(OnCapabilities(QDBusMessage)),
        SLOT(OnCapabilitiesFailed(QDBusError)));
    if (!m_askingForCapabilities)
        m_waiting.clear();
}

void DesktopNotifier::OnCapabilities(const QDBusMessage& reply)
{
    m_askingForCapabilities = false;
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
    m_waiting.clear();
}

void DesktopNotifier::SendWaiting()
{
    for (const Notice& notice : m_waiting)
        SendNow(notice);
    m_waiting.clear();
}

void DesktopNotifier::SendNow(const Notice& notice)
{
    QDBusMessage notify = Call(QStringLiteral("Notify"));
    // The same symbol Qt names for an information balloon on a D-Bus tray.
    notify << QGuiApplication::applicationDisplayName() << 0u << QStringLiteral("dialog-information")
           << notice.title << NoticeBody(notice.text, *m_serviceReadsMarkup) << kActions << QVariantMap()
           << notice.milliseconds;
    // A service that fails to show it has nothing to say that would help.
    QDBusConnection::sessionBus().callWithCallback(notify, this, SLOT(OnNotifyReply(QDBusMessage)));
}

void DesktopNotifier::OnNotifyReply(const QDBusMessage& reply)
{
    const QVariantList arguments = reply.arguments();
    if (!arguments.isEmpty())
        m_shown.push_back({arguments.constFirst().toUInt(), reply.service()});
}

void DesktopNotifier::OnActionInvoked(uint id, const QString& action, const QDBusMessage& signal)
{
    if (action == kActions.constFirst() && Forget(id, signal.service()))
        m_onClicked();
}

void DesktopNotifier::OnNotificationClosed(uint id, uint, const QDBusMessage& signal)
{
    Forget(id, signal.service());
}

bool DesktopNotifier::Forget(uint id, const QString& service)
{
    return std::erase_if(m_shown, [&](const Shown& notice) { return notice.id == id && notice.service == service; }) > 0;
}
