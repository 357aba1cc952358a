#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QLocalServer;
class QLockFile;

// One running program per settings directory, since two would share its
// files and the one that closes last would overwrite what the other saved.
// The first start holds the lock file "tw.lock" there for its whole life and
// listens on a local socket named after the directory, which only the same
// user can reach. A later start finds the lock taken, asks the first one to
// show its window and leaves. A lock left by a process that died is taken
// over. Users with settings of their own never meet.
class SingleInstance : public QObject {
public:
    // `onShowRequest` runs on the main thread each time a later start asks.
    // `settingsDir` ends with '/'.
    SingleInstance(const std::string& settingsDir, std::function<void()> onShowRequest);
    ~SingleInstance() override;

    // False when a live process holds the directory's lock.
    bool IsFirst() const { return m_first; }

    // For a later start: asks the first one to show its window; false when
    // it could not be reached within a few seconds.
    bool AskFirstToShow() const;

    // The local socket's name for a settings directory: the same for every
    // start with that directory by the same user, in the user's own runtime
    // directory.
    static QString ServerName(const std::string& settingsDir);

private:
    void Listen();
    void OnConnection();

    std::function<void()> m_onShowRequest;
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    bool m_first = false;
};
