#include "framework/single_instance.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const std::string kShowRequest = "show\n";
const std::string kAnswer = "shown\n";
// The running program listens as soon as it holds the lock, so this is
// ample, and short enough that a start never hangs without a word.
constexpr auto kAskFor = std::chrono::seconds(2);
constexpr int kAskAgainMilliseconds = 100;
// A later start writes its request as soon as it is connected, so one that
// has not asked by then, or whose line runs on, is not one.
constexpr auto kRequestTime = std::chrono::seconds(2);
constexpr std::size_t kLongestRequest = 4096;
// Enough for later starts that come together.
constexpr std::size_t kMostConnections = 8;
// Out of descriptors or memory: the program's other work may give some
// back soon, and the clients wait in the listening socket's queue meanwhile.
constexpr auto kTryAgainAfter = std::chrono::milliseconds(200);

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

bool OutOfResources(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM;
}

int MillisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// One attempt: connects, asks and waits for the answer until `deadline`.
bool AskOnce(const QString& name, Clock::time_point deadline)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(MillisecondsUntil(deadline)))
        return false;
    socket.write(kShowRequest.data(), static_cast<qint64>(kShowRequest.size()));
    if (!socket.waitForBytesWritten(MillisecondsUntil(deadline)))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(MillisecondsUntil(deadline)))
            return false;
    }
    return socket.readLine(static_cast<qint64>(kAnswer.size()) + 1).toStdString() == kAnswer;
}

// A socket listening at `path`; none when the system refuses one, errno
// then saying why.
UniqueFd ListenAt(const std::string& path)
{
    UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!listener)
        return {};
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Holding the lock, this process is the only one that may serve the
    // name: a socket file left by one that died goes. The directory is the
    // user's alone; the file is made so too.
    ::unlink(path.c_str());
    if (::bind(listener.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0
        || ::chmod(path.c_str(), 0600) != 0 || ::listen(listener.Get(), SOMAXCONN) != 0) {
        const int error = errno;
        listener.Reset();
        errno = error;
    }
    return listener;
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

// A client's connection until it has sent its request, or has had its time.
struct SingleInstance::Connection {
    Connection(UniqueFd descriptor, QObject* owner)
        : fd(std::move(descriptor)), notifier(new QSocketNotifier(fd.Get(), QSocketNotifier::Read, owner)),
          deadline(Clock::now() + kRequestTime)
    {
    }
    // Its notifier may be the one whose signal is running.
    ~Connection()
    {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    UniqueFd fd;
    QSocketNotifier* notifier;
    Clock::time_point deadline;
    std::string received;
};

SingleInstance::SingleInstance(const std::string& settingsDir, std::function<void()> onShowRequest)
    : m_onShowRequest(std::move(onShowRequest)), m_path(ServerName(settingsDir).toStdString())
{
    m_expiry.setSingleShot(true);
    connect(&m_expiry, &QTimer::timeout, this, &SingleInstance::DropExpired);
    if (!m_path.empty() && m_path.size() < sizeof(sockaddr_un::sun_path))
        Listen();
}

SingleInstance::~SingleInstance()
{
    if (m_listener)
        ::unlink(m_path.c_str());
}

QString SingleInstance::ServerName(const std::string& settingsDir)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string directory = PrivateSocketDirectory(runtime ? runtime : "", "/tmp", ::getuid());
    if (directory.empty())
        return {};
    return QString::fromStdString(directory) + QStringLiteral("TidewickReporter-%1").arg(DirectoryDigest(settingsDir));
}

void SingleInstance::Listen()
{
    m_listener = ListenAt(m_path);
    if (!m_listener) {
        if (OutOfResources(errno))
            QTimer::singleShot(kTryAgainAfter, this, &SingleInstance::Listen);
        return;
    }
    m_acceptNotifier = new QSocketNotifier(m_listener.Get(), QSocketNotifier::Read, this);
    connect(m_acceptNotifier, &QSocketNotifier::activated, this, &SingleInstance::Accept);
}

// One at a time, so that the event loop reads the connections it holds
// between two accepts.
void SingleInstance::Accept()
{
    UniqueFd accepted(::accept4(m_listener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!accepted) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED)
            return;
        // Never given up: the listening socket stays, and so do the clients
        // queued on it.
        m_acceptNotifier->setEnabled(false);
        QTimer::singleShot(kTryAgainAfter, this, [this] { m_acceptNotifier->setEnabled(true); });
        return;
    }
    // One that has not asked by now is someone's idle connection; a later
    // start asks at once.
    if (m_connections.size() == kMostConnections)
        m_connections.erase(m_connections.begin());
    auto& connection = *m_connections.emplace_back(std::make_unique<Connection>(std::move(accepted), this));
    connect(connection.notifier, &QSocketNotifier::activated, this, [this, &connection] { Read(connection); });
    if (!m_expiry.isActive())
        WatchOldestDeadline();
    // The request is often there already.
    Read(connection);
}

// Never more than kLongestRequest bytes are held for a connection.
void SingleInstance::Read(Connection& connection)
{
    char bytes[kLongestRequest];
    const ssize_t got = ::read(connection.fd.Get(), bytes, kLongestRequest - connection.received.size());
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (got > 0) {
        connection.received.append(bytes, static_cast<std::size_t>(got));
        const std::size_t lineEnd = connection.received.find('\n');
        if (lineEnd == std::string::npos && connection.received.size() < kLongestRequest)
            return;
        if (lineEnd != std::string::npos && connection.received.compare(0, lineEnd + 1, kShowRequest) == 0) {
            static_cast<void>(::send(connection.fd.Get(), kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL));
            m_onShowRequest();
        }
    }
    Drop(connection);
}

void SingleInstance::Drop(const Connection& connection)
{
    std::erase_if(m_connections, [&connection](const auto& held) { return held.get() == &connection; });
}

void SingleInstance::DropExpired()
{
    const auto now = Clock::now();
    const auto firstLive = std::find_if(m_connections.begin(), m_connections.end(),
                                        [now](const auto& held) { return held->deadline > now; });
    m_connections.erase(m_connections.begin(), firstLive);
    WatchOldestDeadline();
}

void SingleInstance::WatchOldestDeadline()
{
    if (m_connections.empty())
        return;
    m_expiry.start(std::chrono::milliseconds(MillisecondsUntil(m_connections.front()->deadline)));
}

bool SingleInstance::AskFirstToShow(const std::string& settingsDir)
{
    const QString name = ServerName(settingsDir);
    if (name.isEmpty())
        return false;
    // The first one may hold the lock and not listen yet, or have let this
    // connection go among others' idle ones: ask again until it answers.
    const auto deadline = Clock::now() + kAskFor;
    while (!AskOnce(name, deadline)) {
        if (MillisecondsUntil(deadline) <= kAskAgainMilliseconds)
            return false;
        QThread::msleep(kAskAgainMilliseconds);
    }
    return true;
}
