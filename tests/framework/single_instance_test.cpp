#include "framework/single_instance.h"
#include "framework/unique_fd.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <pwd.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A later start's question from another thread, while this one serves.
bool AskedWhileServing(const std::string& settingsDir)
{
    auto asked = std::async(std::launch::async, [&settingsDir] { return SingleInstance::AskFirstToShow(settingsDir); });
    ProcessEventsUntil([&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    return asked.get();
}

sockaddr_un SocketAddress(const std::string& settingsDir)
{
    const std::string path = SingleInstance::ServerName(settingsDir).toStdString();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), std::min(path.size() + 1, sizeof address.sun_path));
    return address;
}

// A client connection of someone's who need not be a later start.
UniqueFd ConnectTo(const std::string& settingsDir)
{
    const sockaddr_un address = SocketAddress(settingsDir);
    UniqueFd connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (::connect(connection.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        connection.Reset();
    return connection;
}

// Whether the program's side of `connection` has gone; what it sent before
// is added to `received`.
bool ClosedByServer(int connection, std::string& received)
{
    char bytes[64];
    const ssize_t got = ::recv(connection, bytes, sizeof bytes, MSG_DONTWAIT);
    if (got > 0)
        received.append(bytes, static_cast<std::size_t>(got));
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

bool ClosedByServer(int connection)
{
    std::string ignored;
    return ClosedByServer(connection, ignored);
}

// This process may have no more than `limit` descriptors open for the life
// of the object.
class LoweredDescriptorLimit {
public:
    explicit LoweredDescriptorLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_old);
        rlimit lowered = m_old;
        lowered.rlim_cur = std::min(limit, m_old.rlim_cur);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~LoweredDescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_old); }
    LoweredDescriptorLimit(const LoweredDescriptorLimit&) = delete;
    LoweredDescriptorLimit& operator=(const LoweredDescriptorLimit&) = delete;

private:
    rlimit m_old{};
};

// Every descriptor this process may open is taken for the life of the
// object, as a process that leaks them would have it.
class DescriptorsExhausted {
public:
    DescriptorsExhausted() : m_limit(LowestFreeDescriptor() + 16)
    {
        while (true) {
            UniqueFd taken(::open("/dev/null", O_RDONLY | O_CLOEXEC));
            if (!taken)
                break;
            m_taken.push_back(std::move(taken));
        }
        m_exhausted = errno == EMFILE;
    }
    bool Exhausted() const { return m_exhausted; }

private:
    static rlim_t LowestFreeDescriptor()
    {
        const UniqueFd probe(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        return static_cast<rlim_t>(probe.Get());
    }

    LoweredDescriptorLimit m_limit;
    std::vector<UniqueFd> m_taken;
    bool m_exhausted = false;
};

TEST(SingleInstance, ALaterStartAsksTheRunningProgramWithTheSameSettingsToShowItsWindow)
{
    const TempDir dir;
    const TempDir otherDir;
    int firstAsked = 0;
    int otherAsked = 0;
    const SingleInstance first(dir.path(), [&] { ++firstAsked; });
    const SingleInstance elsewhere(otherDir.path(), [&] { ++otherAsked; });

    EXPECT_TRUE(AskedWhileServing(dir.path()));
    EXPECT_EQ(firstAsked, 1);
    EXPECT_EQ(otherAsked, 0);

    const TempDir nobodyRuns;
    EXPECT_FALSE(SingleInstance::AskFirstToShow(nobodyRuns.path()));
}

TEST(SingleInstance, TheRunningProgramIsReachableOnlyByItsOwnUser)
{
    const TempDir dir;
    const SingleInstance first(dir.path(), [] {});
    // The server name is used as a file path here, so it has to be a full path and not a bare
    // name.
    const QFileInfo socket(SingleInstance::ServerName(dir.path()));
    ASSERT_TRUE(socket.exists());
    EXPECT_FALSE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

// Others' connections (any program of the same user's) come and go
// without a word: the oldest goes when a ninth arrives, and a later start
// is answered all the same.
TEST(SingleInstance, HoldsEightConnectionsAtMostAndLetsTheOldestGoFirst)
{
    const TempDir dir;
    int asked = 0;
    const SingleInstance first(dir.path(), [&] { ++asked; });
    std::vector<UniqueFd> idle;
    for (int i = 0; i < 20; ++i) {
        idle.push_back(ConnectTo(dir.path()));
        ASSERT_TRUE(idle.back());
    }
    const auto oldestClosed = [&] {
        return std::all_of(idle.begin(), idle.begin() + 12,
                           [](const UniqueFd& held) { return ClosedByServer(held.Get()); });
    };
    ASSERT_TRUE(ProcessEventsUntil(oldestClosed));
    for (std::size_t i = 12; i < idle.size(); ++i)
        EXPECT_FALSE(ClosedByServer(idle[i].Get())) << "connection " << i;

    EXPECT_TRUE(AskedWhileServing(dir.path()));
    EXPECT_EQ(asked, 1);
}

// A connection that has not sent a whole request within two seconds, or
// sent another line, goes, and nothing is shown.
TEST(SingleInstance, ClosesAConnectionWithoutAWholeRequest)
{
    const TempDir dir;
    int asked = 0;
    const SingleInstance first(dir.path(), [&] { ++asked; });
    const struct {
        const char* name;
        std::string sent;
    } cases[] = {
        {"nothing", ""},
        {"a request without its newline", "show"},
        {"another request", "hide\n"},
        {"a request with more on its line", "show window\n"},
    };
    std::vector<UniqueFd> connections;
    for (const auto& c : cases) {
        connections.push_back(ConnectTo(dir.path()));
        ASSERT_TRUE(connections.back());
        ASSERT_EQ(::send(connections.back().Get(), c.sent.data(), c.sent.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(c.sent.size()));
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        std::string answer;
        EXPECT_TRUE(ProcessEventsUntil([&] { return ClosedByServer(connections[i].Get(), answer); }));
        EXPECT_EQ(answer, "");
    }
    EXPECT_EQ(asked, 0);
}

// What a connection sends without a newline is read 4 KiB far at most and
// then the connection goes, long before the sender is through.
TEST(SingleInstance, AGibibyteWithoutANewlineIsCutOffAfterFourKibibytes)
{
    const TempDir dir;
    int asked = 0;
    const SingleInstance first(dir.path(), [&] { ++asked; });
    const UniqueFd sender = ConnectTo(dir.path());
    ASSERT_TRUE(sender);
    constexpr std::size_t kGibibyte = std::size_t{1} << 30;
    std::atomic<std::size_t> sent = 0;
    std::atomic<int> failure = 0;
    std::atomic<bool> done = false;
    std::thread sending([&] {
        const std::string chunk(64 * 1024, 'x');
        while (sent < kGibibyte) {
            const ssize_t written = ::send(sender.Get(), chunk.data(), chunk.size(), MSG_NOSIGNAL);
            if (written < 0) {
                failure = errno;
                break;
            }
            sent += static_cast<std::size_t>(written);
        }
        done = true;
    });
    ProcessEventsUntil([&] { return done.load(); });
    ::shutdown(sender.Get(), SHUT_RDWR);
    sending.join();

    EXPECT_TRUE(failure == EPIPE || failure == ECONNRESET) << std::strerror(failure);
    // What the sockets' buffers take in on top of the 4 KiB.
    EXPECT_LT(sent, std::size_t{16} << 20);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(AskedWhileServing(dir.path()));
}

// Same user, another process: it connects a thousand times and never
// speaks, while this process may hold fewer descriptors than that.
TEST(SingleInstance, ALaterStartIsAnsweredWhileAThousandIdleConnectionsAreAttempted)
{
    constexpr int kAttempts = 1000;
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_max < 2 * kAttempts)
        GTEST_SKIP() << "the attacker could not hold " << kAttempts << " descriptors";
    const TempDir dir;
    int asked = 0;
    const SingleInstance first(dir.path(), [&] { ++asked; });
    const sockaddr_un address = SocketAddress(dir.path());
    int progress[2];
    ASSERT_EQ(::pipe2(progress, O_CLOEXEC | O_NONBLOCK), 0);
    const pid_t attacker = ::fork();
    if (attacker == 0) {
        // Only system calls here: the test process has threads.
        rlimit raised = limit;
        raised.rlim_cur = 2 * kAttempts;
        ::setrlimit(RLIMIT_NOFILE, &raised);
        for (int i = 1; i <= kAttempts; ++i) {
            const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            static_cast<void>(::connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address));
            if (i == kAttempts / 2 || i == kAttempts)
                static_cast<void>(::write(progress[1], "+", 1));
        }
        while (true)
            ::pause();
    }
    ::close(progress[1]);
    const UniqueFd progressRead(progress[0]);
    ASSERT_GT(attacker, 0);
    int reports = 0;
    const auto reported = [&](int count) {
        char byte;
        while (::read(progressRead.Get(), &byte, 1) == 1)
            ++reports;
        return reports >= count;
    };

    {
        const LoweredDescriptorLimit fewerThanAttempted(kAttempts / 2);
        EXPECT_TRUE(ProcessEventsUntil([&] { return reported(1); }));
        EXPECT_TRUE(AskedWhileServing(dir.path()));
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(ProcessEventsUntil([&] { return reported(2); })) << "the attacker did not get through";
    }
    ::kill(attacker, SIGKILL);
    ::waitpid(attacker, nullptr, 0);
}

// Out of descriptors (a leak elsewhere, a limit too low), the program can
// neither take a connection nor make its listening socket; once some are
// free again a start is answered.
TEST(SingleInstance, ALaterStartIsAnsweredOnceDescriptorsAreFreeAgain)
{
    const TempDir dir;
    int asked = 0;
    std::unique_ptr<SingleInstance> first;
    UniqueFd waiting;
    const struct {
        const char* name;
        std::function<void()> beforeExhausted;
        std::function<void()> whileExhausted;
    } cases[] = {
        {"a start waiting to be taken",
         [&] {
             first = std::make_unique<SingleInstance>(dir.path(), [&] { ++asked; });
             waiting = ConnectTo(dir.path());
             ASSERT_TRUE(waiting);
             ASSERT_EQ(::send(waiting.Get(), "show\n", 5, MSG_NOSIGNAL), 5);
         },
         [] {}},
        {"the program starting to listen", [] {},
         [&] { first = std::make_unique<SingleInstance>(dir.path(), [&] { ++asked; }); }},
    };
    {
        // UBSan checks a call's dynamic type through a pipe the first time
        // it meets the type: it meets the program's notifier here, while it
        // may still open one.
        const UniqueFd probed(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        QSocketNotifier notifier(probed.Get(), QSocketNotifier::Read);
        notifier.setEnabled(false);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        first.reset();
        waiting.Reset();
        asked = 0;
        c.beforeExhausted();
        {
            const DescriptorsExhausted exhausted;
            ASSERT_TRUE(exhausted.Exhausted());
            c.whileExhausted();
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
        }
        if (waiting) {
            std::string answer;
            EXPECT_TRUE(ProcessEventsUntil([&] { return ClosedByServer(waiting.Get(), answer); }));
            EXPECT_EQ(answer, "shown\n");
        }
        EXPECT_TRUE(AskedWhileServing(dir.path()));
        EXPECT_EQ(asked, waiting ? 2 : 1);
    }
}

// Without a usable runtime directory the socket goes to a directory of the
// user's own in the shared temporary directory, and nowhere if another
// could have made that directory.
TEST(PrivateSocketDirectoryTest, TheRuntimeDirectoryElseAPrivateOneOfTheUsersOwn)
{
    const TempDir root;
    const uid_t uid = ::getuid();
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t other = uid == 0 && nobody ? nobody->pw_uid : uid;
    const std::string runtime = root.File("runtime");
    const std::string tmp = root.File("tmp");
    const std::string fallback = tmp + "/TidewickReporter-" + std::to_string(uid);

    const auto directory = [](const std::string& path, fs::perms mode, uid_t owner) {
        fs::create_directories(path);
        fs::permissions(path, mode);
        if (::geteuid() == 0)
            static_cast<void>(::chown(path.c_str(), owner, static_cast<gid_t>(-1)));
    };
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::string runtimeDir;
        std::string expected;
    } cases[] = {
        {"a private runtime directory", [&] { directory(runtime, fs::perms::owner_all, uid); }, runtime, runtime + "/"},
        {"no runtime directory", [] {}, "", fallback + "/"},
        {"a relative one", [&] { directory(runtime, fs::perms::owner_all, uid); }, "runtime", fallback + "/"},
        {"a missing one", [] {}, runtime, fallback + "/"},
        {"one others may enter", [&] { directory(runtime, fs::perms::all, uid); }, runtime, fallback + "/"},
        {"the fallback there already", [&] { directory(fallback, fs::perms::owner_all, uid); }, "", fallback + "/"},
        {"the fallback open to others",
         [&] { directory(fallback, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec, uid); }, "",
         ""},
        {"the fallback as a symbolic link",
         [&] {
             directory(root.File("mine"), fs::perms::owner_all, uid);
             fs::create_directories(tmp);
             fs::create_directory_symlink(root.File("mine"), fallback);
         },
         "", ""},
        {"the fallback as a file",
         [&] {
             fs::create_directories(tmp);
             root.Write("tmp/TidewickReporter-" + std::to_string(uid), "");
         },
         "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(runtime);
        fs::remove_all(tmp);
        fs::remove_all(root.File("mine"));
        directory(tmp, fs::perms::all | fs::perms::sticky_bit, uid);
        c.prepare();
        EXPECT_EQ(PrivateSocketDirectory(c.runtimeDir, tmp, uid), c.expected);
        if (!c.expected.empty()) {
            EXPECT_EQ(fs::status(c.expected).permissions(), fs::perms::owner_all);
        }
    }

    if (other == uid)
        GTEST_SKIP() << "another user's directory needs root to make";
    fs::remove_all(tmp);
    directory(tmp, fs::perms::all | fs::perms::sticky_bit, uid);
    directory(fallback, fs::perms::owner_all, other);
    directory(runtime, fs::perms::owner_all, other);
    EXPECT_EQ(PrivateSocketDirectory(runtime, tmp, uid), "") << "both another user's";
}

}  // namespace
