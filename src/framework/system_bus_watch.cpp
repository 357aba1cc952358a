#include "framework/system_bus_watch.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QNetworkInformation>
#include <QTimer>

#include <chrono>
#include <utility>

using namespace std::chrono_literals;

namespace {

// How long the daemon and NetworkManager may take to answer, and how long
// after silence they are asked again.
constexpr std::chrono::milliseconds kPatience = 1s;
constexpr std::chrono::milliseconds kAskAgain = 5s;

const QString kNetworkManager = QStringLiteral("org.freedesktop.NetworkManager");

NetworkReach ReachOf(QNetworkInformation::Reachability reachability)
{
    switch (reachability) {
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
        return NetworkReach::Unreachable;
    case QNetworkInformation::Reachability::Site:
    case QNetworkInformation::Reachability::Online:
        return NetworkReach::Reachable;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    return NetworkReach::Unknown;
}

}  // namespace

// The receiver of logind's signal: Qt delivers bus signals to slots only.
class SleepSignal : public QObject {
    Q_OBJECT

public:
    explicit SleepSignal(std::function<void()> woke) : m_woke(std::move(woke)) {}

public slots:
    // True as the machine goes to sleep, false as it wakes.
    void PrepareForSleep(bool start)
    {
        if (!start)
            m_woke();
    }

private:
    std::function<void()> m_woke;
};

SystemBusWatch::SystemBusWatch(Listeners listeners) : m_listeners(std::move(listeners))
{
}

SystemBusWatch::~SystemBusWatch() = default;

void SystemBusWatch::Start()
{
    AskDaemon();
}

void SystemBusWatch::AskDaemon()
{
    m_daemon.Ask(SystemBusAddress(), kPatience, [this](BusDaemonQuestion::Answer answer) { OnDaemonAnswer(answer); });
}

void SystemBusWatch::OnDaemonAnswer(BusDaemonQuestion::Answer answer)
{
    if (answer == BusDaemonQuestion::Answer::Silent) {
        AskAgainLater(&SystemBusWatch::AskDaemon);
        return;
    }
    // The daemon has just answered, so connecting does not hang.
    QDBusConnection bus = QDBusConnection::systemBus();
    if (answer == BusDaemonQuestion::Answer::Absent || !bus.isConnected())
        return;
    // No inhibitor lock: the check after the wake needs none.
    m_sleep = std::make_unique<SleepSignal>(m_listeners.woke);
    bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), m_sleep.get(),
                SLOT(PrepareForSleep(bool)));
    AskNetworkManager();
}

void SystemBusWatch::AskNetworkManager()
{
    QDBusMessage get =
        QDBusMessage::createMethodCall(kNetworkManager, QStringLiteral("/org/freedesktop/NetworkManager"),
                                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kNetworkManager << QStringLiteral("State");
    // A NetworkManager that is not running stays so.
    get.setAutoStartService(false);
    m_networkManagerReply = std::make_unique<QDBusPendingCallWatcher>(
        QDBusConnection::systemBus().asyncCall(get, static_cast<int>(kPatience.count())));
    QObject::connect(m_networkManagerReply.get(), &QDBusPendingCallWatcher::finished, &m_context,
                     [this](QDBusPendingCallWatcher* call) { OnNetworkManagerReply(call->reply()); });
}

void SystemBusWatch::OnNetworkManagerReply(const QDBusMessage& reply)
{
    // The pending call is the sender of this signal; it goes from the event
    // loop.
    m_networkManagerReply.release()->deleteLater();
    if (reply.type() == QDBusMessage::ReplyMessage) {
        WatchNetwork();
        return;
    }
    const QDBusError::ErrorType error = QDBusError(reply).type();
    if (error == QDBusError::NoReply || error == QDBusError::Timeout || error == QDBusError::TimedOut)
        AskAgainLater(&SystemBusWatch::AskNetworkManager);
}

void SystemBusWatch::WatchNetwork()
{
    if (!QNetworkInformation::loadBackendByName(u"networkmanager"))
        return;
    QNetworkInformation* network = QNetworkInformation::instance();
    QObject::connect(
        network, &QNetworkInformation::reachabilityChanged, &m_context,
        [this](QNetworkInformation::Reachability reachability) { m_listeners.networkChanged(ReachOf(reachability)); });
    m_listeners.networkChanged(ReachOf(network->reachability()));
}

void SystemBusWatch::AskAgainLater(void (SystemBusWatch::*ask)())
{
    QTimer::singleShot(kAskAgain, &m_context, [this, ask] { (this->*ask)(); });
}

#include "system_bus_watch.moc"
