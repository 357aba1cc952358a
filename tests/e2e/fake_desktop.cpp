// The D-Bus side of a desktop for end-to-end runs, on the session bus it is
// started on (a private one from dbus-run-session):
//
//   fake_desktop serve [--tray] [--notifications]
//     --tray: a StatusNotifierWatcher with a registered host, as KDE Plasma,
//             LXQt or GNOME's AppIndicator extension offer;
//     --notifications: a notification service (org.freedesktop.Notifications).
//     Prints "ready" once its names are on the bus, then one line per event,
//     fields separated by tabs:
//       item <bus name of a registered StatusNotifierItem>
//       notify <app_name> <app_icon> <summary> <body> <expire_timeout>
//   fake_desktop activate
//     As the host does when the user clicks an icon: calls Activate on every
//     registered item and prints "activated <bus name> <Title>" for each.
//     Exits 1 when no item could be activated.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");

void PrintLine(const QStringList& fields)
{
    std::fputs(fields.join(QLatin1Char('\t')).toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

class StatusNotifierWatcher : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ RegisteredStatusNotifierItems)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ IsStatusNotifierHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)

public:
    QStringList RegisteredStatusNotifierItems() const { return m_items; }
    bool IsStatusNotifierHostRegistered() const { return true; }
    int ProtocolVersion() const { return 0; }

public slots:
    // An item names itself by its bus name, or by its object path on the
    // caller's connection.
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message)
    {
        const QString item = service.startsWith(QLatin1Char('/')) ? message.service() : service;
        if (!m_items.contains(item))
            m_items << item;
        PrintLine({QStringLiteral("item"), item});
        emit StatusNotifierItemRegistered(item);
    }
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierItemUnregistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    QStringList m_items;
};

class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList&, const QVariantMap&, int expireTimeout)
    {
        PrintLine({QStringLiteral("notify"), appName, appIcon, summary, body, QString::number(expireTimeout)});
        return replacesId != 0 ? replacesId : ++m_lastId;
    }
    void CloseNotification(uint) {}
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = QStringLiteral("Tidewick tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake_desktop");
    }

private:
    uint m_lastId = 0;
};

namespace {

constexpr QDBusConnection::RegisterOptions kExportAll = QDBusConnection::ExportAllSlots |
                                                         QDBusConnection::ExportAllSignals |
                                                         QDBusConnection::ExportAllProperties;

int Serve(const QStringList& options)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "fake_desktop: no session bus\n");
        return 1;
    }
    StatusNotifierWatcher watcher;
    NotificationService notifications;
    if (options.contains(QStringLiteral("--tray"))) {
        const QString host = QStringLiteral("org.kde.StatusNotifierHost-%1").arg(QCoreApplication::applicationPid());
        if (!bus.registerObject(kWatcherPath, &watcher, kExportAll) || !bus.registerService(kWatcherService) ||
            !bus.registerService(host)) {
            std::fprintf(stderr, "fake_desktop: cannot offer the tray\n");
            return 1;
        }
    }
    if (options.contains(QStringLiteral("--notifications"))) {
        if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications, kExportAll) ||
            !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
            std::fprintf(stderr, "fake_desktop: cannot offer notifications\n");
            return 1;
        }
    }
    PrintLine({QStringLiteral("ready")});
    return QCoreApplication::exec();
}

QDBusMessage CallItem(const QString& item, const QString& interface, const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"), interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
}

int Activate()
{
    QDBusMessage get = QDBusMessage::createMethodCall(kWatcherService, kWatcherPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kWatcherService << QStringLiteral("RegisteredStatusNotifierItems");
    const QDBusMessage items = QDBusConnection::sessionBus().call(get, QDBus::Block, 5000);
    if (items.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "fake_desktop: no watcher: %s\n", qPrintable(items.errorMessage()));
        return 1;
    }
    int activated = 0;
    for (const QString& item : items.arguments().constFirst().value<QDBusVariant>().variant().toStringList()) {
        const QDBusMessage title = CallItem(item, QStringLiteral("org.freedesktop.DBus.Properties"),
                                            QStringLiteral("Get"), {kItemInterface, QStringLiteral("Title")});
        const QDBusMessage reply = CallItem(item, kItemInterface, QStringLiteral("Activate"), {0, 0});
        if (reply.type() != QDBusMessage::ReplyMessage) {
            std::fprintf(stderr, "fake_desktop: %s did not take Activate: %s\n", qPrintable(item),
                         qPrintable(reply.errorMessage()));
            continue;
        }
        const QString titleText = title.type() == QDBusMessage::ReplyMessage
                                      ? title.arguments().constFirst().value<QDBusVariant>().variant().toString()
                                      : QString();
        PrintLine({QStringLiteral("activated"), item, titleText});
        ++activated;
    }
    return activated > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString command = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (command == QLatin1String("serve"))
        return Serve(arguments);
    if (command == QLatin1String("activate"))
        return Activate();
    std::fprintf(stderr, "usage: fake_desktop serve [--tray] [--notifications] | fake_desktop activate\n");
    return 2;
}

#include "fake_desktop.moc"
