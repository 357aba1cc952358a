// The D-Bus side of a desktop for end-to-end runs, on the session bus it is
// started on (a private one from dbus-run-session):
//
//   fake_desktop serve [--tray] [--notifications [--body-markup]]
//     --tray: a StatusNotifierWatcher with a registered host, as KDE Plasma,
//             LXQt or GNOME's AppIndicator extension offer;
//     --notifications: a notification service (org.freedesktop.Notifications),
//       which reads plain text in a notice's body, or with --body-markup,
//       markup.
//     Prints "ready" once its names are on the bus, then one line per event,
//     fields separated by tabs (a line break inside a field as "\n"):
//       item <bus name of a registered StatusNotifierItem>
//       gone <bus name of an item whose program left the bus>
//       notify <app_name> <app_icon> <summary> <body> <actions, comma-separated> <expire_timeout>
//   fake_desktop activate
//     As the host does when the user clicks an icon: calls Activate on every
//     registered item and prints "activated <bus name> <Title>" for each.
//     Exits 1 when no item could be activated.
//   fake_desktop menu
//     As the host does on a right-click: reads each item's Menu property and
//     prints "menu <bus name> <object path>", tells the menu it is about to
//     show, then walks its layout and prints "entry <id> <label>" for each
//     entry, with a third field "on" or "off" for a checkable one.
//   fake_desktop click LABEL
//     Clicks the entry labelled LABEL in the first item's menu; exits 1 when
//     there is none.
//   fake_desktop tooltip
//     Prints "tooltip <bus name> <title> <subtitle>" for each item.
//   fake_desktop icon
//     Prints "icon <bus name> <IconName> <sizes> <digest>" for each item:
//     the sizes of its IconPixmap's pictures ("16x16,22x22"), and a digest
//     of their pixels that changes whenever one of them does.
//   fake_desktop click-notice last|other|ID [ACTION]
//     The notification service reports that the user invoked ACTION
//     ("default", a click on the notice itself, when not given) on its last
//     notice, on the one with that id (the service numbers its notices
//     from 1), or on one it never showed.
//   fake_desktop forge-notice ID ACTION
//     Another program on the bus, not the notification service, sends the
//     service's ActionInvoked signal for the notice ID.

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString kMenuInterface = QStringLiteral("com.canonical.dbusmenu");
const QString kControlPath = QStringLiteral("/FakeDesktop");
const QString kControlInterface = QStringLiteral("org.tidewick.FakeDesktop");

void PrintLine(QStringList fields)
{
    for (QString& field : fields)
        field.replace(QLatin1Char('\n'), QLatin1String("\\n"));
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
    explicit StatusNotifierWatcher(const QDBusConnection& bus)
        : m_leaving(QString(), bus, QDBusServiceWatcher::WatchForUnregistration)
    {
        // As a real watcher does: an item goes with its program.
        connect(&m_leaving, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString& item) {
            m_leaving.removeWatchedService(item);
            if (m_items.removeAll(item) == 0)
                return;
            PrintLine({QStringLiteral("gone"), item});
            emit StatusNotifierItemUnregistered(item);
        });
    }

    QStringList RegisteredStatusNotifierItems() const { return m_items; }
    bool IsStatusNotifierHostRegistered() const { return true; }
    int ProtocolVersion() const { return 0; }

public slots:
    // An item names itself by its bus name, or by its object path on the
    // caller's connection.
    void RegisterStatusNotifierItem(const QString& service, const QDBusMessage& message)
    {
        const QString item = service.startsWith(QLatin1Char('/')) ? message.service() : service;
        if (!m_items.contains(item)) {
            m_items << item;
            m_leaving.addWatchedService(item);
        }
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
    QDBusServiceWatcher m_leaving;
};

class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap&, int expireTimeout)
    {
        PrintLine({QStringLiteral("notify"), appName, appIcon, summary, body, actions.join(QLatin1Char(',')),
                   QString::number(expireTimeout)});
        m_lastId = replacesId != 0 ? replacesId : m_lastId + 1;
        return m_lastId;
    }
    void CloseNotification(uint) {}
    QStringList GetCapabilities()
    {
        return m_readsMarkup ? QStringList{QStringLiteral("body"), QStringLiteral("body-markup")}
                             : QStringList{QStringLiteral("body")};
    }
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = QStringLiteral("Tidewick tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fake_desktop");
    }

signals:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);

public:
    explicit NotificationService(bool readsMarkup) : m_readsMarkup(readsMarkup) {}
    // The user invokes an action on the notice `id`; an id never shown
    // stands for another program's notice.
    void InvokeAction(uint id, const QString& action) { emit ActionInvoked(id, action); }
    uint LastId() const { return m_lastId; }

private:
    bool m_readsMarkup;
    uint m_lastId = 0;
};

// What a test asks of the stand-in desktop, on an interface of its own.
class DesktopControl : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tidewick.FakeDesktop")

public:
    explicit DesktopControl(NotificationService& notifications) : m_notifications(notifications) {}

public slots:
    // The notice's id, 0 for the last one, -1 for one never shown.
    void InvokeAction(int id, const QString& action)
    {
        const uint last = m_notifications.LastId();
        m_notifications.InvokeAction(id == 0 ? last : id < 0 ? last + 1000 : static_cast<uint>(id), action);
    }

private:
    NotificationService& m_notifications;
};

namespace {

constexpr QDBusConnection::RegisterOptions kExportAll =
    QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals | QDBusConnection::ExportAllProperties;

int Serve(const QStringList& options)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "fake_desktop: no session bus\n");
        return 1;
    }
    StatusNotifierWatcher watcher(bus);
    NotificationService notifications(options.contains(QStringLiteral("--body-markup")));
    DesktopControl control(notifications);
    if (options.contains(QStringLiteral("--tray"))) {
        const QString host = QStringLiteral("org.kde.StatusNotifierHost-%1").arg(QCoreApplication::applicationPid());
        if (!bus.registerObject(kWatcherPath, &watcher, kExportAll) || !bus.registerService(kWatcherService)
            || !bus.registerService(host)) {
            std::fprintf(stderr, "fake_desktop: cannot offer the tray\n");
            return 1;
        }
    }
    if (options.contains(QStringLiteral("--notifications"))) {
        if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications, kExportAll)
            || !bus.registerObject(kControlPath, &control, QDBusConnection::ExportAllSlots)
            || !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
            std::fprintf(stderr, "fake_desktop: cannot offer notifications\n");
            return 1;
        }
    }
    PrintLine({QStringLiteral("ready")});
    return QCoreApplication::exec();
}

QDBusMessage Call(const QString& service, const QString& path, const QString& interface, const QString& method,
                  const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
}

QDBusMessage CallItem(const QString& item, const QString& interface, const QString& method,
                      const QVariantList& arguments)
{
    return Call(item, QStringLiteral("/StatusNotifierItem"), interface, method, arguments);
}

// A property's value as the reply to Properties.Get carries it; invalid on
// an error.
QVariant ReplyValue(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

QVariant ItemProperty(const QString& item, const QString& name)
{
    return ReplyValue(CallItem(item, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                               {kItemInterface, name}));
}

QStringList RegisteredItems()
{
    const QDBusMessage items =
        Call(kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
             {kWatcherService, QStringLiteral("RegisteredStatusNotifierItems")});
    if (items.type() != QDBusMessage::ReplyMessage)
        std::fprintf(stderr, "fake_desktop: no watcher: %s\n", qPrintable(items.errorMessage()));
    return ReplyValue(items).toStringList();
}

int Activate()
{
    int activated = 0;
    for (const QString& item : RegisteredItems()) {
        const QString title = ItemProperty(item, QStringLiteral("Title")).toString();
        const QDBusMessage reply = CallItem(item, kItemInterface, QStringLiteral("Activate"), {0, 0});
        if (reply.type() != QDBusMessage::ReplyMessage) {
            std::fprintf(stderr, "fake_desktop: %s did not take Activate: %s\n", qPrintable(item),
                         qPrintable(reply.errorMessage()));
            continue;
        }
        PrintLine({QStringLiteral("activated"), item, title});
        ++activated;
    }
    return activated > 0 ? 0 : 1;
}

struct MenuEntry {
    int id;
    QString label;
    // "on" or "off" for a checkable entry, empty for others.
    QString tick;
};

// One node of a dbusmenu layout, (ia{sv}av), with the entries below it.
void ReadLayout(const QDBusArgument& node, QList<MenuEntry>& entries, bool isRoot)
{
    int id = 0;
    QVariantMap properties;
    node.beginStructure();
    node >> id >> properties;
    if (!isRoot) {
        const bool checkable = properties.value(QStringLiteral("toggle-type")).toString() == QLatin1String("checkmark");
        const int state = properties.value(QStringLiteral("toggle-state")).toInt();
        entries.append({id, properties.value(QStringLiteral("label")).toString(),
                        checkable ? QString::fromLatin1(state == 1 ? "on" : "off") : QString()});
    }
    node.beginArray();
    while (!node.atEnd()) {
        QDBusVariant child;
        node >> child;
        ReadLayout(child.variant().value<QDBusArgument>(), entries, false);
    }
    node.endArray();
    node.endStructure();
}

// The item's menu: its object path and entries; an empty path when the
// item names none that answers.
std::pair<QString, QList<MenuEntry>> ItemMenu(const QString& item)
{
    const QString path = ItemProperty(item, QStringLiteral("Menu")).value<QDBusObjectPath>().path();
    QList<MenuEntry> entries;
    const QString menuPath = path.isEmpty() ? QStringLiteral("/") : path;
    // Hosts say so before they show a menu, so that its program can bring
    // its entries up to date; the answer only says whether it did.
    Call(item, menuPath, kMenuInterface, QStringLiteral("AboutToShow"), {0});
    const QDBusMessage layout = Call(
        item, menuPath, kMenuInterface, QStringLiteral("GetLayout"),
        {0, -1, QStringList{QStringLiteral("label"), QStringLiteral("toggle-type"), QStringLiteral("toggle-state")}});
    if (layout.type() != QDBusMessage::ReplyMessage || layout.arguments().size() < 2) {
        std::fprintf(stderr, "fake_desktop: %s has no menu at '%s': %s\n", qPrintable(item), qPrintable(path),
                     qPrintable(layout.errorMessage()));
        return {path, entries};
    }
    ReadLayout(layout.arguments().at(1).value<QDBusArgument>(), entries, true);
    return {path, entries};
}

int Menu()
{
    int menus = 0;
    for (const QString& item : RegisteredItems()) {
        const auto [path, entries] = ItemMenu(item);
        PrintLine({QStringLiteral("menu"), item, path});
        for (const MenuEntry& entry : entries) {
            QStringList fields{QStringLiteral("entry"), QString::number(entry.id), entry.label};
            if (!entry.tick.isEmpty())
                fields << entry.tick;
            PrintLine(fields);
        }
        menus += entries.isEmpty() ? 0 : 1;
    }
    return menus > 0 ? 0 : 1;
}

int Click(const QString& label)
{
    const QStringList items = RegisteredItems();
    if (items.isEmpty())
        return 1;
    const auto [path, entries] = ItemMenu(items.constFirst());
    for (const MenuEntry& entry : entries) {
        if (entry.label != label)
            continue;
        const QDBusMessage reply =
            Call(items.constFirst(), path, kMenuInterface, QStringLiteral("Event"),
                 {entry.id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
        if (reply.type() != QDBusMessage::ReplyMessage) {
            std::fprintf(stderr, "fake_desktop: the menu did not take the click: %s\n",
                         qPrintable(reply.errorMessage()));
            return 1;
        }
        PrintLine({QStringLiteral("clicked"), QString::number(entry.id), entry.label});
        return 0;
    }
    std::fprintf(stderr, "fake_desktop: no entry '%s'\n", qPrintable(label));
    return 1;
}

// The ToolTip property, (sa(iiay)ss): icon name, icon pixmaps, title, text.
int ToolTip()
{
    int tips = 0;
    for (const QString& item : RegisteredItems()) {
        const QVariant value = ItemProperty(item, QStringLiteral("ToolTip"));
        if (!value.isValid())
            continue;
        const QDBusArgument tip = value.value<QDBusArgument>();
        QString iconName, title, text;
        tip.beginStructure();
        tip >> iconName;
        tip.beginArray();
        while (!tip.atEnd()) {
            int width = 0, height = 0;
            QByteArray pixels;
            tip.beginStructure();
            tip >> width >> height >> pixels;
            tip.endStructure();
        }
        tip.endArray();
        tip >> title >> text;
        tip.endStructure();
        PrintLine({QStringLiteral("tooltip"), item, title, text});
        ++tips;
    }
    return tips > 0 ? 0 : 1;
}

// The IconPixmap property, a(iiay): each picture's size and its ARGB32
// pixels in network byte order.
int Icon()
{
    int icons = 0;
    for (const QString& item : RegisteredItems()) {
        const QVariant value = ItemProperty(item, QStringLiteral("IconPixmap"));
        if (!value.isValid())
            continue;
        const QDBusArgument pictures = value.value<QDBusArgument>();
        QStringList sizes;
        QCryptographicHash digest(QCryptographicHash::Sha1);
        pictures.beginArray();
        while (!pictures.atEnd()) {
            int width = 0, height = 0;
            QByteArray pixels;
            pictures.beginStructure();
            pictures >> width >> height >> pixels;
            pictures.endStructure();
            sizes << QStringLiteral("%1x%2").arg(width).arg(height);
            digest.addData(pixels);
        }
        pictures.endArray();
        PrintLine({QStringLiteral("icon"), item, ItemProperty(item, QStringLiteral("IconName")).toString(),
                   sizes.join(QLatin1Char(',')), QString::fromLatin1(digest.result().toHex())});
        ++icons;
    }
    return icons > 0 ? 0 : 1;
}

int ClickNotice(const QString& which, const QString& action)
{
    bool isId = false;
    const int id = which.toInt(&isId);
    if (which != QLatin1String("last") && which != QLatin1String("other") && (!isId || id <= 0)) {
        std::fprintf(stderr, "fake_desktop: no notice '%s'\n", qPrintable(which));
        return 2;
    }
    const int target = which == QLatin1String("last") ? 0 : which == QLatin1String("other") ? -1 : id;
    const QDBusMessage reply = Call(QStringLiteral("org.freedesktop.Notifications"), kControlPath, kControlInterface,
                                    QStringLiteral("InvokeAction"), {target, action});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "fake_desktop: no notification service: %s\n", qPrintable(reply.errorMessage()));
        return 1;
    }
    return 0;
}

int ForgeNotice(const QString& id, const QString& action)
{
    QDBusMessage signal =
        QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                   QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
    signal << id.toUInt() << action;
    return QDBusConnection::sessionBus().send(signal) ? 0 : 1;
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
    if (command == QLatin1String("menu"))
        return Menu();
    if (command == QLatin1String("click") && arguments.size() == 1)
        return Click(arguments.constFirst());
    if (command == QLatin1String("tooltip"))
        return ToolTip();
    if (command == QLatin1String("icon"))
        return Icon();
    if (command == QLatin1String("click-notice") && (arguments.size() == 1 || arguments.size() == 2))
        return ClickNotice(arguments.constFirst(), arguments.value(1, QStringLiteral("default")));
    if (command == QLatin1String("forge-notice") && arguments.size() == 2)
        return ForgeNotice(arguments.at(0), arguments.at(1));
    std::fprintf(
        stderr,
        "usage: fake_desktop serve [--tray] [--notifications [--body-markup]] | activate | menu | click LABEL | "
        "tooltip | icon | click-notice last|other|ID [ACTION] | forge-notice ID ACTION\n");
    return 2;
}

#include "fake_desktop.moc"
