#include "framework/single_instance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kShowRequest = "show\n";
// The running program listens as soon as it holds the lock, so this is
// ample, and short enough that a start never hangs without a word.
constexpr auto kAskFor = std::chrono::seconds(2);
constexpr int kStepMilliseconds = 500;

QString DirectoryDigest(const std::string& settingsDir)
{
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(settingsDir), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex().left(24));
}

bool OwnedPrivateDirectory(const struct stat& status, uid_t uid)
{
    return S_ISDIR(status.st_mode) && status.st_uid == uid && (status.st_mode & 077) == 0;
}

}  // namespace

std::string PrivateSocketDirectory(const std::string& runtimeDir, const std::string& tempDir, uid_t uid)
{
    struct stat status {};
    if (!runtimeDir.empty() && runtimeDir.front() == '/' && ::stat(runtimeDir.c_str(), &status) == 0
        && OwnedPrivateDirectory(status, uid))
        return runtimeDir.back() == '/' ? runtimeDir : runtimeDir + '/';

    // A name anyone can predict in a directory anyone can write to: only
    // a directory this user made, not a link to one, is safe.
    const std::string fallback =
        tempDir + (tempDir.ends_with('/') ? "" : "/") + "TidewickReporter-" + std::to_string(uid);
    if (::mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    if (::lstat(fallback.c_str(), &status) != 0 || !OwnedPrivateDirectory(status, uid)
        || (status.st_mode & 07777) != 0700)
        return {};
    return fallback + '/';
}

SingleInstance::SingleInstance(const std::string& settingsDir, std::function<void()> onShowRequest)
    : m_onShowRequest(std::move(onShowRequest))
{
    const QString name = ServerName(settingsDir);
    if (name.isEmpty())
        return;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, this process is the only one that may serve the
    // name: a socket file left by one that died goes.
    QLocalServer::removeServer(name);
    if (!m_server->listen(name))
        return;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::ServerName(const std::string& settingsDir)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string directory = PrivateSocketDirectory(runtime ? runtime : "", "/tmp", ::getuid());
    if (directory.empty())
        return {};
    return QString::fromStdString(directory) + QStringLiteral("TidewickReporter-%1").arg(DirectoryDigest(settingsDir));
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

bool SingleInstance::AskFirstToShow(const std::string& settingsDir)
{
    const QString name = ServerName(settingsDir);
    if (name.isEmpty())
        return false;
    // The first one may hold the lock and not listen yet: keep trying.
    const auto deadline = std::chrono::steady_clock::now() + kAskFor;
    do {
        QLocalSocket socket;
        socket.connectToServer(name);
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
