#pragma once

#include "framework/bus_daemon_question.h"
#include "framework/network_reach.h"

#include <QObject>

#include <functional>
#include <memory>

class QDBusMessage;
class QDBusPendingCallWatcher;
class SleepSignal;

// What the system bus says about the machine and its network, watched on
// the main thread's event loop: logind's PrepareForSleep(false), said as
// the machine wakes, and the network's reach as Qt's QNetworkInformation
// reads it from NetworkManager. Nothing here waits on the bus: its daemon
// is asked first whether it answers at all, and NetworkManager whether it
// does before Qt's backend asks it and waits, each asked again a while
// later while silent. Without a system bus, logind or NetworkManager, the
// listeners hear nothing from it.
class SystemBusWatch {
public:
    struct Listeners {
        std::function<void()> woke;
        // Once with the reach when the watch begins, then at each change.
        std::function<void(NetworkReach)> networkChanged;
    };

    explicit SystemBusWatch(Listeners listeners);
    ~SystemBusWatch();
    SystemBusWatch(const SystemBusWatch&) = delete;
    SystemBusWatch& operator=(const SystemBusWatch&) = delete;

    // Returns at once; the listeners are called from the event loop.
    void Start();

private:
    void AskDaemon();
    void OnDaemonAnswer(BusDaemonQuestion::Answer answer);
    void AskNetworkManager();
    void OnNetworkManagerReply(const QDBusMessage& reply);
    void WatchNetwork();
    // Runs `ask` again a while later.
    void AskAgainLater(void (SystemBusWatch::*ask)());

    Listeners m_listeners;
    BusDaemonQuestion m_daemon;
    std::unique_ptr<SleepSignal> m_sleep;
    std::unique_ptr<QDBusPendingCallWatcher> m_networkManagerReply;
    // Ends the retries and the network's reports with the watch.
    QObject m_context;
};
