#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QDBusError;
class QDBusMessage;

// Notices through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). Nothing waits for the
// service: without a session bus or a service a notice is simply not shown.
class DesktopNotifier : public QObject {
    Q_OBJECT

public:
    // `onClicked` runs when the user clicks one of the notices sent here.
    explicit DesktopNotifier(std::function<void()> onClicked);

    // Asks for a notice with the information symbol, shown for
    // `milliseconds`. The first one asks the service first whether it reads
    // markup in the body.
    void Send(const std::string& title, const std::string& text, int milliseconds);

private slots:
    void OnCapabilities(const QDBusMessage& reply);
    void OnCapabilitiesFailed(const QDBusError& error);
    void OnNotifyReply(const QDBusMessage& reply);
    void OnActionInvoked(uint id, const QString& action, const QDBusMessage& signal);
    void OnNotificationClosed(uint id, uint reason, const QDBusMessage& signal);

private:
    struct Notice {
        QString title;
        QString text;
        int milliseconds;
    };
    // A notice of ours that the service shows: its id, and the service's
    // unique bus name, so that no other client can click it in its name.
    struct Shown {
        uint id;
        QString service;
    };

    void Listen();
    void AskForCapabilities();
    void SendNow(const Notice& notice);
    void SendWaiting();
    // Whether the notice was one of ours, which it then no longer is.
    bool Forget(uint id, const QString& service);

    std::function<void()> m_onClicked;
    bool m_listening = false;
    bool m_askingForCapabilities = false;
    std::optional<bool> m_serviceReadsMarkup;
    std::deque<Notice> m_waiting;
    std::vector<Shown> m_shown;
};

// A notice's body as a service takes it: one that reads markup gets the
// text's markup characters escaped, so that a headline shows as written and
// can put no link or image of its own into the notice.
QString NoticeBody(const QString& text, bool serviceReadsMarkup);
