#include "ui/desktop_notification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QStringList>
#include <QVariantMap>

void SendDesktopNotification(const std::string& title, const std::string& text, int milliseconds)
{
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // The same symbol Qt names for an information balloon on a D-Bus tray.
    notify << QGuiApplication::applicationDisplayName() << 0u << QStringLiteral("dialog-information")
           << QString::fromStdString(title) << QString::fromStdString(text) << QStringList() << QVariantMap()
           << milliseconds;
    // send does not wait for the reply, so a hung service cannot stall the
    // window; its answer, the notice's id or an error, is of no use here.
    QDBusConnection::sessionBus().send(notify);
}
