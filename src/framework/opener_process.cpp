/*
 * Starts an opener program on an address and reports whether it worked, without making the caller
 * wait for it. StartOpener forks a watcher, the watcher forks the opener, and two pipes connect
 * them: one tells the watcher whether exec failed, the other carries a single WatchRecord back to
 * the program. ReadOpenerOutcome then reads that record, reaps the watcher and turns the record
 * into an OpenOutcome. An opener that outlives the grace period counts as a success and is left
 * running once the watcher has gone.
 */
#include "framework/opener_process.h"

#include "framework/system_call.h"
#include "framework/translations.h"

#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// What the watcher writes: one record, then it ends.
struct WatchRecord {
    // The kind decides what `value` means: an exit status, a signal number, nothing, or an errno
    // for the two failures.
    enum Kind : int { Exited, Signalled, StillRunning, ExecFailed, ForkFailed };
    int kind = ForkFailed;
    int value = 0;
};

// The descriptors the two children arrange before anything else.
constexpr int kRecordFd = 3;
constexpr int kExecErrorRead = 4;
constexpr int kExecErrorWrite = 5;

// A name with a slash is checked as it stands; others are tried in each PATH entry in turn. An
// empty entry means the current directory: for "/a::/b" and program x the candidates are /a/x, ./x
// and /b/x. Empty when none is executable.
std::string FoundOnPath(const std::string& program)
{
    if (program.find('/') != std::string::npos)
        return access(program.c_str(), X_OK) == 0 ? program : std::string();
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const auto colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        const std::string candidate = (dir.empty() ? std::string(".") : std::string(dir)) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (colon == std::string_view::npos)
            return {};
        rest.remove_prefix(colon + 1);
    }
}

long long MonotonicMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // 12 s and 345,678,901 ns give 12,345; the rest of the millisecond is cut off.
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void WriteRecord(WatchRecord record)
{
    // The record is far smaller than PIPE_BUF, so it reaches the pipe whole or not at all. A
    // failed write needs no handling here, since the reader notices that the record is absent.
    const ssize_t written = write(kRecordFd, &record, sizeof record);
    static_cast<void>(written);
}

// In the opener itself, between fork and exec: only async-signal-safe calls.
[[noreturn]] void ExecOpener(const char* path, char* const argv[])
{
    // A session of its own keeps the opener clear of signals sent to the program's terminal group.
    setsid();
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    // Blocked and ignored signals would stay so across exec, so both are reset. The calls for
    // SIGKILL and SIGSTOP fail, which does no harm.
    for (int signal = 1; signal < NSIG; ++signal)
        sigaction(signal, &defaults, nullptr);
    const int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0) {
        dup2(devNull, STDIN_FILENO);
        // If standard input was closed, open may have returned 0 itself, and closing it would undo
        // the redirection.
        if (devNull != STDIN_FILENO)
            close(devNull);
    }
    // A long-lived opener holding the record pipe would keep the program from seeing its end if
    // the watcher died.
    close(kRecordFd);
    close(kExecErrorRead);
    execve(path, argv, environ);
    const int error = errno;
    const ssize_t written = write(kExecErrorWrite, &error, sizeof error);
    static_cast<void>(written);
    _exit(127);
}

// In the watcher, a forked copy of the program that never execs: only
// async-signal-safe calls until it ends.
[[noreturn]] void WatchOpener(const char* path, char* const argv[], long long graceMilliseconds)
{
    const pid_t opener = fork();
    if (opener < 0) {
        WriteRecord({WatchRecord::ForkFailed, errno});
        _exit(0);
    }
    if (opener == 0)
        ExecOpener(path, argv);
    close(kExecErrorWrite);  // the write end stays only in the opener
    int execError = 0;
    // Blocks until exec is settled. A successful exec closes the opener's close-on-exec write end,
    // so the read returns 0; a failed one delivers a whole errno. This works only because the
    // watcher has closed its own write end.
    const ssize_t got = RetryOnInterrupt([&] { return read(kExecErrorRead, &execError, sizeof execError); });
    if (got == sizeof execError) {
        waitpid(opener, nullptr, 0);
        WriteRecord({WatchRecord::ExecFailed, execError});
        _exit(0);
    }
    // The grace period starts after exec, and the opener is checked at least once. With a grace of
    // 50 ms the checks come at about 0, 20, 40 and 60 ms, and the last one gives up.
    const long long deadline = MonotonicMilliseconds() + graceMilliseconds;
    while (true) {
        int status = 0;
        if (waitpid(opener, &status, WNOHANG) == opener) {
            if (WIFEXITED(status))
                WriteRecord({WatchRecord::Exited, WEXITSTATUS(status)});
            else
                WriteRecord({WatchRecord::Signalled, WTERMSIG(status)});
            _exit(0);
        }
        if (MonotonicMilliseconds() >= deadline)
            break;
        const timespec step{0, 20 * 1000 * 1000};
        nanosleep(&step, nullptr);
    }
    // The opener runs on without a parent of ours; the system reaps it.
    WriteRecord({WatchRecord::StillRunning, 0});
    _exit(0);
}

// Moves `fd` to `target` in a child, where nothing else may hold `target`.
void MoveTo(int fd, int target)
{
    if (fd != target) {
        dup2(fd, target);
        close(fd);
    }
}

std::string ExitReason(int status)
{
    // The exit statuses xdg-open documents.
    switch (status) {
    case 1:
        return QT_TRANSLATE_NOOP("FailureReason", "xdg-open ended with status 1 (a syntax error)");
    case 2:
        return QT_TRANSLATE_NOOP("FailureReason", "xdg-open ended with status 2 (a file does not exist)");
    case 3:
        return QT_TRANSLATE_NOOP("FailureReason", "xdg-open ended with status 3 (no program was found to open it)");
    case 4:
        return QT_TRANSLATE_NOOP("FailureReason", "xdg-open ended with status 4 (the program that opens it failed)");
    default:
        return Filled(QCoreApplication::translate("FailureReason", "the opener ended with status %1"),
                      {std::to_string(status)});
    }
}

// Runs in the program, not in a child, so translating and allocating are allowed here. The default
// case covers ExecFailed and ForkFailed, whose value is an errno.
OpenOutcome OutcomeOf(const WatchRecord& record)
{
    switch (record.kind) {
    case WatchRecord::Exited:
        if (record.value == 0)
            return {true, {}};
        return {false, ExitReason(record.value)};
    case WatchRecord::StillRunning:
        return {true, {}};
    case WatchRecord::Signalled:
        return {false, Filled(QCoreApplication::translate("FailureReason", "the opener was ended by signal %1"),
                              {std::to_string(record.value)})};
    default:
        return {false, Filled(QCoreApplication::translate("FailureReason", "the opener could not be started: %1"),
                              {std::strerror(record.value)})};
    }
}

}  // namespace

// Returns once the watcher is forked; what became of the opener is learned only from
// ReadOpenerOutcome, which must be given the returned watch to close its descriptor and reap the
// watcher. `failure` is set only when the result is empty.
std::optional<OpenerWatch> StartOpener(const std::string& program, const std::string& address,
                                       std::chrono::milliseconds grace, OpenOutcome& failure)
{
    const std::string path = FoundOnPath(program);
    if (path.empty()) {
        failure = {false, program + " was not found"};
        return std::nullopt;
    }
    // Everything the children need is made before fork: after it they may
    // only make async-signal-safe calls.
    std::vector<char> programArg(path.begin(), path.end());
    programArg.push_back('\0');
    std::vector<char> addressArg(address.begin(), address.end());
    addressArg.push_back('\0');
    char* const argv[] = {programArg.data(), addressArg.data(), nullptr};

    int record[2];
    int execError[2];
    if (pipe2(record, O_CLOEXEC) != 0) {
        failure = {false, std::string("the opener could not be started: ") + std::strerror(errno)};
        return std::nullopt;
    }
    if (pipe2(execError, O_CLOEXEC) != 0) {
        failure = {false, std::string("the opener could not be started: ") + std::strerror(errno)};
        close(record[0]);
        close(record[1]);
        return std::nullopt;
    }
    const pid_t watcher = fork();
    if (watcher == 0) {
        // Only the record's write end and the exec-error pipe survive, at
        // fixed numbers; the program's other descriptors (its lock, its
        // sockets) are not the watcher's to hold.
        const int recordWrite = fcntl(record[1], F_DUPFD_CLOEXEC, 10);
        const int errorRead = fcntl(execError[0], F_DUPFD_CLOEXEC, 10);
        const int errorWrite = fcntl(execError[1], F_DUPFD_CLOEXEC, 10);
        MoveTo(recordWrite, kRecordFd);
        MoveTo(errorRead, kExecErrorRead);
        MoveTo(errorWrite, kExecErrorWrite);
        // dup2 clears close-on-exec on the new descriptor. Without setting it again, a successful
        // exec would leave the pipe open and the watcher would block until the opener ended.
        fcntl(kExecErrorWrite, F_SETFD, FD_CLOEXEC);
        close_range(kExecErrorWrite + 1, ~0U, 0);
        WatchOpener(programArg.data(), argv, grace.count());
    }
    // Saved at once, since the closes below may change errno.
    const int forkError = errno;
    // While the program held a write end itself, its read could never see the pipe end after a
    // watcher that died silently.
    close(record[1]);
    close(execError[0]);
    close(execError[1]);
    if (watcher < 0) {
        close(record[0]);
        failure = {false, std::string("the opener could not be started: ") + std::strerror(forkError)};
        return std::nullopt;
    }
    return OpenerWatch{record[0], watcher};
}

// Blocks until the watcher has written or died. Use each watch once: its descriptor is closed and
// its process reaped here. Reaping is quick, because the watcher exits right after its record.
OpenOutcome ReadOpenerOutcome(OpenerWatch watch)
{
    WatchRecord record;
    const ssize_t got = RetryOnInterrupt([&] { return read(watch.fd, &record, sizeof record); });
    close(watch.fd);
    RetryOnInterrupt([&] { return waitpid(watch.watcher, nullptr, 0); });
    if (got != sizeof record)
        return {false, "the opener's watcher ended without a word"};
    return OutcomeOf(record);
}
