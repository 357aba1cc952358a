#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <sys/types.h>

class QLocalServer;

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
// it to show the window. The caller holds the settings directory's lock
// (InstanceLock), so only one program serves the name. Without a private
// directory for the socket nothing is served and the program runs on.
class SingleInstance : public QObject {
public:
    // `onShowRequest` runs on the main thread each time a later start asks.
    // `settingsDir` ends with '/'.
    SingleInstance(const std::string& settingsDir, std::function<void()> onShowRequest);
    ~SingleInstance() override;

    // For a later start: asks the program running with `settingsDir` to show
    // its window; false when it could not be reached within two seconds.
    static bool AskFirstToShow(const std::string& settingsDir);

    // The local socket's path for a settings directory: the same for every
    // start with that directory by the same user; "" when there is no
    // private directory for it.
    static QString ServerName(const std::string& settingsDir);

private:
    void OnConnection();

    std::function<void()> m_onShowRequest;
    QLocalServer* m_server = nullptr;
};
