#include "framework/start_detached.h"

#include "framework/system_call.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Between fork and exec only async-signal-safe calls are made: the
// program may have other threads holding locks.
[[noreturn]] void ReportAndExit(int reportPipe, int error)
{
    [[maybe_unused]] const auto written = ::write(reportPipe, &error, sizeof error);
    ::_exit(127);
}

[[noreturn]] void ExecInOwnGroup(int program, char* const argv[], int reportPipe)
{
    ::setpgid(0, 0);
    struct sigaction defaults {};
    defaults.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // The report pipe is close-on-exec already; every other inherited
    // descriptor above the standard three becomes so, but the program's
    // own: a script's interpreter opens it after the exec.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    ::fcntl(program, F_SETFD, 0);
    ::fexecve(program, argv, environ);
    ReportAndExit(reportPipe, errno);
}

}  // namespace

bool StartDetached(int program, const std::string& name, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(name.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The grandchild writes its exec error here; a successful exec closes
    // the pipe, so end of file means started.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;

    // The child forks the program and ends at once, so the program is
    // adopted by init and this process has nothing to wait for later.
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        ::close(report[0]);
        const pid_t grandchild = ::fork();
        if (grandchild < 0)
            ReportAndExit(report[1], errno);
        if (grandchild == 0)
            ExecInOwnGroup(program, argv.data(), report[1]);
        ::_exit(0);
    }

    ::close(report[1]);
    int error = 0;
    const ssize_t got = RetryOnInterrupt([&] { return ::read(report[0], &error, sizeof error); });
    ::close(report[0]);
    RetryOnInterrupt([&] { return ::waitpid(child, nullptr, 0); });
    return got == 0;
}
