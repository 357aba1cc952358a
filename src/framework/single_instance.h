#pragma once

#include "framework/unique_fd.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

class QSocketNotifier;

// The directory for the local socket through which a later start reaches
// the running program, private to the user `uid`, with its trailing '/';
// "" when there is none. The user's runtime directory `runtimeDir` when it
// is an absolute path to a directory of the user's own that nobody else may
// enter; else `tempDir`/TidewickReporter-<uid>, made 0700 when missing, and
// refused when it exists as anything but a directory of the user's own with
// exactly that mode (someone else could have made it to receive the
// requests).
std::string PrivateSocketDirectory(const std::string& runtimeDir, const std::string& tempDir, uid_t uid);

// The running program's side of the local socket named after its settings
// directory, which only the same user can reach: a later start asks through
// it to show the window, and is answered. The caller holds the settings
// directory's lock (InstanceLock), so only one program serves the name.
// Without a private directory for the socket nothing is served and the
// program runs on.
//
// Whoever else connects cannot keep a later start out: at most 8
// connections are held, a new one pushes out the oldest, each goes after
// two seconds without a whole request or after 4 KiB without a newline, and
// the listening socket outlives running out of descriptors.
class SingleInstance : public QObject {
public:
    // `onShowRequest` runs on the main thread each time a later start asks.
    // `settingsDir` ends with '/'.
    SingleInstance(const std::string& settingsDir, std::function<void()> onShowRequest);
    ~SingleInstance() override;

    // For a later start: asks the program running with `settingsDir` to show
    // its window; false when it did not answer within two seconds.
    static bool AskFirstToShow(const std::string& settingsDir);

    // The local socket's path for a settings directory: the same for every
    // start with that directory by the same user; "" when there is no
    // private directory for it.
    static QString ServerName(const std::string& settingsDir);

private:
    struct Connection;

    void Listen();
    void Accept();
    void Read(Connection& connection);
    void Drop(const Connection& connection);
    void DropExpired();
    void WatchOldestDeadline();

    std::function<void()> m_onShowRequest;
    std::string m_path;
    UniqueFd m_listener;
    QSocketNotifier* m_acceptNotifier = nullptr;
    // Oldest first, so also in the order of their deadlines.
    std::vector<std::unique_ptr<Connection>> m_connections;
    QTimer m_expiry;
};
