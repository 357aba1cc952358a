#include "framework/instance_lock.h"

#include "framework/system_call.h"

#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kProgramName = "TidewickReporter";
// More than any holder's three lines.
constexpr std::size_t kMaxContent = 1024;
// Another start may take a stale lock at the same moment; after a few
// rounds one of them holds it.
constexpr int kMaxRounds = 8;

struct LockHolder {
    long pid = 0;
    std::string_view host;
};

std::optional<std::string_view> NextLine(std::string_view& text)
{
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos)
        return std::nullopt;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return line;
}

std::optional<LockHolder> ParseHolder(std::string_view content)
{
    const auto pid = NextLine(content);
    const auto program = NextLine(content);
    const auto host = NextLine(content);
    if (!pid || !program || !host || pid->empty() || pid->size() > 18
        || pid->find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    LockHolder holder{.pid = std::stol(std::string(*pid)), .host = *host};
    if (holder.pid <= 0)
        return std::nullopt;
    return holder;
}

bool ProcessAlive(long pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::string ReadContent(int file)
{
    std::string content(kMaxContent, '\0');
    const ssize_t got = RetryOnInterrupt([&] { return ::pread(file, content.data(), content.size(), 0); });
    content.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return content;
}

HolderLock HolderLockOf(int file)
{
    if (::flock(file, LOCK_EX | LOCK_NB) == 0)
        return HolderLock::Free;
    return errno == EWOULDBLOCK ? HolderLock::Held : HolderLock::Unknown;
}

bool SameFile(const std::string& path, int file)
{
    struct stat atPath {};
    struct stat open {};
    return ::lstat(path.c_str(), &atPath) == 0 && ::fstat(file, &open) == 0 && atPath.st_dev == open.st_dev
           && atPath.st_ino == open.st_ino;
}

}  // namespace

LockJudgement JudgeLock(std::string_view content, HolderLock holderLock, std::string_view thisHost,
                        const std::function<bool(long pid)>& processAlive)
{
    using Verdict = LockJudgement::Verdict;
    const std::optional<LockHolder> holder = ParseHolder(content);
    if (!holder)
        return {holderLock == HolderLock::Held ? Verdict::HeldHere : Verdict::Stale};
    // Its process and its file lock are beyond reach from here.
    if (!holder->host.empty() && holder->host != thisHost)
        return {Verdict::HeldOnOtherHost, std::string(holder->host)};
    switch (holderLock) {
    case HolderLock::Held:
        return {Verdict::HeldHere};
    case HolderLock::Free:
        // Its process may live on under a reused id, but it is not the holder.
        return {Verdict::Stale};
    case HolderLock::Unknown:
        break;
    }
    return {processAlive(holder->pid) ? Verdict::HeldHere : Verdict::Stale};
}

InstanceLock::InstanceLock(std::string path, std::string thisHost, const AskTakeOver& askTakeOver)
    : m_path(std::move(path)), m_thisHost(std::move(thisHost))
{
    for (int round = 0; round < kMaxRounds; ++round) {
        if (TryOnce(askTakeOver) == Step::Done)
            return;
    }
    Fail(QT_TRANSLATE_NOOP("InstanceLock", "cannot be made"), EBUSY);
}

InstanceLock::~InstanceLock()
{
    // Only the file this process made: never one that replaced it.
    if (m_held && SameFile(m_path, m_held.Get()))
        ::unlink(m_path.c_str());
}

InstanceLock::Step InstanceLock::TryOnce(const AskTakeOver& askTakeOver)
{
    UniqueFd made(::open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (made) {
        // Locked before its first byte: a start that finds it still empty
        // sees it held, not stale. A file system without such locks
        // leaves the process id alone to tell.
        ::flock(made.Get(), LOCK_EX | LOCK_NB);
        const std::string content =
            std::to_string(::getpid()) + '\n' + std::string(kProgramName) + '\n' + m_thisHost + '\n';
        if (!WriteAll(made.Get(), content)) {
            const int error = errno;
            ::unlink(m_path.c_str());
            Fail(QT_TRANSLATE_NOOP("InstanceLock", "cannot be written"), error);
            return Step::Done;
        }
        m_held = std::move(made);
        m_outcome = Outcome::Taken;
        return Step::Done;
    }
    if (errno != EEXIST) {
        Fail(QT_TRANSLATE_NOOP("InstanceLock", "cannot be made"), errno);
        return Step::Done;
    }

    UniqueFd existing(::open(m_path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!existing) {
        if (errno == ENOENT)
            return Step::Again;
        // A symbolic link is never a lock this program made, dangling or
        // not: the link goes, what it names stays.
        if (errno == ELOOP) {
            if (::unlink(m_path.c_str()) != 0 && errno != ENOENT) {
                Fail(QT_TRANSLATE_NOOP("InstanceLock", "cannot be removed"), errno);
                return Step::Done;
            }
            return Step::Again;
        }
        Fail(QT_TRANSLATE_NOOP("InstanceLock", "cannot be read"), errno);
        return Step::Done;
    }
    struct stat status {};
    if (::fstat(existing.Get(), &status) != 0) {
        Fail(QT_TRANSLATE_NOOP("InstanceLock", "cannot be read"), errno);
        return Step::Done;
    }
    if (!S_ISREG(status.st_mode)) {
        Fail(QT_TRANSLATE_NOOP("InstanceLock", "cannot be made"), S_ISDIR(status.st_mode) ? EISDIR : EEXIST);
        return Step::Done;
    }

    const LockJudgement judgement =
        JudgeLock(ReadContent(existing.Get()), HolderLockOf(existing.Get()), m_thisHost, ProcessAlive);
    switch (judgement.verdict) {
    case LockJudgement::Verdict::HeldHere:
        m_outcome = Outcome::HeldHere;
        return Step::Done;
    case LockJudgement::Verdict::HeldOnOtherHost:
        if (!askTakeOver(judgement.host)) {
            m_outcome = Outcome::Declined;
            return Step::Done;
        }
        return RemoveStale(existing.Get());
    case LockJudgement::Verdict::Stale:
        break;
    }
    return RemoveStale(existing.Get());
}

InstanceLock::Step InstanceLock::RemoveStale(int lockFile)
{
    // Another start may have taken it over meanwhile: its new file stays.
    if (!SameFile(m_path, lockFile))
        return Step::Again;
    if (::unlink(m_path.c_str()) != 0 && errno != ENOENT) {
        Fail(QT_TRANSLATE_NOOP("InstanceLock", "cannot be removed"), errno);
        return Step::Done;
    }
    return Step::Again;
}

void InstanceLock::Fail(const char* what, int error)
{
    m_outcome = Outcome::Failed;
    // Told after "the lock file <path>", so a translation reads on from there.
    m_problem = QCoreApplication::translate("InstanceLock", what).toStdString() + ": " + std::strerror(error);
}

std::string ThisHostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}
