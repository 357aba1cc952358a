#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QDBusError;
class QDBusMessage;
class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

// Notices through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). Nothing waits for the
// service: without a session bus or a service a notice is simply not shown.
class DesktopNotifier : public QObject {
    Q_OBJECT

public:
    // `restore` runs when the user clicks one of the notices sent here, or
    // its "Show".
    explicit DesktopNotifier(std::function<void()> restore);
    ~DesktopNotifier() override;

    // Asks for a notice with the program's icon, shown for `milliseconds`,
    // whose "Open" runs `open`. The first one asks the service first
    // whether it reads markup in the body; so does the first after the
    // service left, and when another program takes the service's name, it
    // is asked again at once, the bodies escaped until it answers.
    void Send(const std::string& title, const std::string& text, int milliseconds, std::function<void()> open);

private slots:
    void OnCapabilities(const QDBusMessage& reply);
    void OnCapabilitiesFailed(const QDBusError& error);
    void OnActionInvoked(uint id, const QString& action, const QDBusMessage& signal);
    void OnNotificationClosed(uint id, uint reason, const QDBusMessage& signal);
    void OnServiceOwnerChanged(const QString& service, const QString& oldOwner, const QString& newOwner);

private:
    struct Notice {
        QString title;
        QString text;
        int milliseconds;
        std::function<void()> open;
    };
    // A notice of ours that the service shows: its id, and the service's
    // unique bus name, so that no other client can click it in its name,
    // with what its "Open" opens.
    struct Shown {
        uint id;
        QString service;
        std::function<void()> open;
    };

    void Listen();
    void AskForCapabilities();
    void SendNow(Notice notice);
    void Showing(const QDBusMessage& reply, std::function<void()> open);
    void SendWaiting();
    // The notice if it was one of ours, which it then no longer is.
    std::optional<Shown> Forget(uint id, const QString& service);

    std::function<void()> m_restore;
    bool m_listening = false;
    bool m_askingForCapabilities = false;
    // The answer on its way came from the service's owner before the last.
    bool m_answerIsStale = false;
    std::optional<bool> m_serviceReadsMarkup;
    std::unique_ptr<QDBusServiceWatcher> m_ownerWatch;
    std::deque<Notice> m_waiting;
    // Notify calls the service has not answered yet.
    std::vector<std::unique_ptr<QDBusPendingCallWatcher>> m_answers;
    std::vector<Shown> m_shown;
};

// A notice's body as a service takes it: one that reads markup gets the
// text's markup characters escaped, so that a headline shows as written and
// can put no link or image of its own into the notice.
QString NoticeBody(const QString& text, bool serviceReadsMarkup);
