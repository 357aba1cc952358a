// The system's D-Bus services for end-to-end runs, on the system bus it is
// started on (a private one, named by DBUS_SYSTEM_BUS_ADDRESS):
//
//   fake_system serve [--network STATE] [--logind]
//     --network: NetworkManager in the state STATE, a NetworkManager state
//       number (20 disconnected, 50 local only, 60 site, 70 the internet),
//       with its State and Connectivity properties, as Qt reads them
//       (Properties.Get and GetAll on /org/freedesktop/NetworkManager);
//     --logind: logind's manager at /org/freedesktop/login1.
//     Prints "ready" once its names are on the bus, then "network STATE" at
//     each change of state.
//   fake_system network STATE
//     NetworkManager takes the new state and says so with PropertiesChanged.
//   fake_system wake
//     logind says the machine is going to sleep, then that it woke:
//     PrepareForSleep(true), PrepareForSleep(false).

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>

namespace {

const QString kNetworkManager = QStringLiteral("org.freedesktop.NetworkManager");
const QString kNetworkManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kLogindPath = QStringLiteral("/org/freedesktop/login1");
const QString kLogindManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kControl = QStringLiteral("org.tidewick.FakeSystem");
const QString kControlPath = QStringLiteral("/FakeSystem");

constexpr uint kConnectedGlobal = 70;
constexpr uint kConnectivityNone = 1;
constexpr uint kConnectivityFull = 4;

void PrintLine(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

}  // namespace

class NetworkManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.NetworkManager")
    Q_PROPERTY(uint State READ State)
    Q_PROPERTY(uint Connectivity READ Connectivity)

public:
    explicit NetworkManager(uint state) : m_state(state) {}
    uint State() const { return m_state; }
    uint Connectivity() const { return m_state == kConnectedGlobal ? kConnectivityFull : kConnectivityNone; }

    void SetState(uint state)
    {
        m_state = state;
        QDBusMessage changed =
            QDBusMessage::createSignal(kNetworkManagerPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                       QStringLiteral("PropertiesChanged"));
        changed << kNetworkManager
                << QVariantMap{{QStringLiteral("State"), m_state}, {QStringLiteral("Connectivity"), Connectivity()}}
                << QStringList{};
        QDBusConnection::systemBus().send(changed);
        PrintLine(QStringLiteral("network %1").arg(m_state));
    }

private:
    uint m_state;
};

// What a test asks of the stand-in services, on an interface of its own.
class SystemControl : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tidewick.FakeSystem")

public:
    explicit SystemControl(NetworkManager& network) : m_network(network) {}

public slots:
    void SetNetworkState(uint state) { m_network.SetState(state); }
    void SleepAndWake()
    {
        for (const bool start : {true, false}) {
            QDBusMessage sleep =
                QDBusMessage::createSignal(kLogindPath, kLogindManager, QStringLiteral("PrepareForSleep"));
            sleep << start;
            QDBusConnection::systemBus().send(sleep);
        }
    }

private:
    NetworkManager& m_network;
};

namespace {

int Serve(QStringList options)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "fake_system: no system bus\n");
        return 1;
    }
    const qsizetype network = options.indexOf(QStringLiteral("--network"));
    NetworkManager networkManager(network >= 0 && network + 1 < options.size() ? options.at(network + 1).toUInt() : 0);
    SystemControl control(networkManager);
    if (network >= 0
        && (!bus.registerObject(kNetworkManagerPath, &networkManager, QDBusConnection::ExportAllProperties)
            || !bus.registerService(kNetworkManager))) {
        std::fprintf(stderr, "fake_system: cannot offer NetworkManager\n");
        return 1;
    }
    if (options.contains(QStringLiteral("--logind")) && !bus.registerService(kLogind)) {
        std::fprintf(stderr, "fake_system: cannot offer logind\n");
        return 1;
    }
    if (!bus.registerObject(kControlPath, &control, QDBusConnection::ExportAllSlots)
        || !bus.registerService(kControl)) {
        std::fprintf(stderr, "fake_system: cannot take its control name\n");
        return 1;
    }
    PrintLine(QStringLiteral("ready"));
    return QCoreApplication::exec();
}

int Control(const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kControl, kControlPath, kControl, method);
    call.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::systemBus().call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "fake_system: the services did not take %s: %s\n", qPrintable(method),
                     qPrintable(reply.errorMessage()));
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString command = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (command == QLatin1String("serve"))
        return Serve(arguments);
    if (command == QLatin1String("network") && arguments.size() == 1)
        return Control(QStringLiteral("SetNetworkState"), {arguments.constFirst().toUInt()});
    if (command == QLatin1String("wake"))
        return Control(QStringLiteral("SleepAndWake"), {});
    std::fprintf(stderr, "usage: fake_system serve [--network STATE] [--logind] | network STATE | wake\n");
    return 2;
}

#include "fake_system.moc"
