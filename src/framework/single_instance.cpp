#include "framework/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include <chrono>

namespace {

const QByteArray kShowRequest = "show\n";
constexpr auto kAskFor = std::chrono::seconds(5);
constexpr int kStepMilliseconds = 500;

QString DirectoryDigest(const std::string& settingsDir)
{
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(settingsDir), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex().left(24));
}

// The user's runtime directory is private to the user; without one the name
// goes to the shared temporary directory, still with user-only access.
QString RuntimePath(const QString& name)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : QDir(runtime).filePath(name);
}

// A live holder is never taken to be stale, however old its lock is: the
// lock goes only when its process has died.
std::unique_ptr<QLockFile> TakeLock(const QString& path, bool& heldElsewhere)
{
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    heldElsewhere = lock->error() == QLockFile::LockFailedError;
    return nullptr;
}

}  // namespace

SingleInstance::SingleInstance(const std::string& settingsDir, std::function<void()> onShowRequest)
    : m_onShowRequest(std::move(onShowRequest)), m_serverName(ServerName(settingsDir))
{
    bool heldElsewhere = false;
    m_lock = TakeLock(QString::fromStdString(settingsDir) + QStringLiteral("tw.lock"), heldElsewhere);
    // A directory the program may not write to keeps its lock in the
    // user's runtime directory instead.
    if (!m_lock && !heldElsewhere)
        m_lock = TakeLock(RuntimePath(QStringLiteral("TidewickReporter-%1.lock").arg(DirectoryDigest(settingsDir))),
                          heldElsewhere);
    m_first = !heldElsewhere;
    if (m_first)
        Listen();
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::ServerName(const std::string& settingsDir)
{
    return RuntimePath(QStringLiteral("TidewickReporter-%1").arg(DirectoryDigest(settingsDir)));
}

void SingleInstance::Listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, this process is the only one that may serve the
    // name: a socket file left by one that died goes.
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName))
        return;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
}

void SingleInstance::OnConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine(kShowRequest.size() + 1) == kShowRequest)
                m_onShowRequest();
            socket->disconnectFromServer();
        });
    }
}

bool SingleInstance::AskFirstToShow() const
{
    // The first one may hold the lock and not listen yet: keep trying.
    const auto deadline = std::chrono::steady_clock::now() + kAskFor;
    do {
        QLocalSocket socket;
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(kStepMilliseconds)) {
            socket.write(kShowRequest);
            if (socket.waitForBytesWritten(kStepMilliseconds)) {
                socket.disconnectFromServer();
                return true;
            }
        } else {
            QThread::msleep(100);
        }
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}
