/*
 * Starts a child with posix_spawnp, follows it through a process descriptor and reads its costs
 * from /proc. The constructor obtains the pid, that descriptor and, for piped output, the read end
 * that ReadLine drains. Running, TerminateAndTime and the destructor all rest on WaitForExit,
 * which reaps the child and sets m_reaped. Until it is reaped the kernel cannot give its pid to
 * another process, so signals and /proc reads reach the right one.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// Keyed by name, so the last change to a variable wins: with A=1 inherited, the change "A=2"
// leaves only A=2, and the change "A" removes it.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes)
{
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        variables[text.substr(0, text.find('='))] = text;
    }
    for (const std::string& change : changes) {
        const std::size_t equals = change.find('=');
        if (equals == std::string::npos)
            variables.erase(change);
        else
            variables[change.substr(0, equals)] = change;
    }
    std::vector<std::string> merged;
    for (auto& [name, entry] : variables)
        merged.push_back(std::move(entry));
    return merged;
}

// The pointers lead into the strings' own buffers, so `strings` must outlive the result and stay
// unchanged; the closing nullptr marks the end for exec.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (std::string& text : strings)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The cast drops fractions, so one is added to keep poll from timing out early: 0.4 ms left gives
// 1, 20 ms gives 21. Time already past gives 1.
int PollMilliseconds(Seconds left)
{
    return static_cast<int>(std::max(0.0, left.count() * 1000.0)) + 1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                           Output output)
{
    int pipeFds[2] = {-1, -1};
    // Close-on-exec keeps both ends out of other children; the dup2 onto stdout below makes a copy
    // without that flag, which this child keeps.
    if (output == Output::Piped && ::pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for " + argv.front());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output == Output::Piped)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<std::string> arguments = argv;
    std::vector<std::string> variables = MergedEnvironment(environment);
    m_started = Clock::now();
    const int error = ::posix_spawnp(&m_pid, arguments.front().c_str(), &actions, nullptr, Pointers(arguments).data(),
                                     Pointers(variables).data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go, or reads would not reach end of file once the
    // child has ended.
    if (output == Output::Piped) {
        ::close(pipeFds[1]);
        m_outputFd = pipeFds[0];
    }
    if (error != 0) {
        if (m_outputFd >= 0)
            ::close(m_outputFd);
        throw std::runtime_error("cannot start " + argv.front() + ": " + std::strerror(error));
    }
    m_exitFd = static_cast<int>(::syscall(SYS_pidfd_open, m_pid, 0));
    // A throwing constructor gets no destructor call, so the child is ended and reaped and the
    // pipe closed here.
    if (m_exitFd < 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        if (m_outputFd >= 0)
            ::close(m_outputFd);
        throw std::runtime_error("no process descriptor for " + argv.front() + " (Linux 5.3 or later is needed)");
    }
}

ChildProcess::~ChildProcess()
{
    // Comes before the closes because waiting for the exit needs m_exitFd.
    if (!m_reaped)
        TerminateAndTime(Seconds(5));
    if (m_exitFd >= 0)
        ::close(m_exitFd);
    if (m_outputFd >= 0)
        ::close(m_outputFd);
}

// One deadline covers all the reads a line takes. Bytes past the newline stay in m_pending for the
// next call: after reading "a\nb" it returns "a" and keeps "b". An unfinished line also stays
// there when nullopt is returned.
std::optional<std::string> ChildProcess::ReadLine(Seconds limit)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
    while (m_pending.find('\n') == std::string::npos) {
        pollfd readable{m_outputFd, POLLIN, 0};
        if (::poll(&readable, 1, PollMilliseconds(deadline - Clock::now())) <= 0)
            return std::nullopt;
        char buffer[512];
        const ssize_t count = ::read(m_outputFd, buffer, sizeof buffer);
        if (count <= 0)
            return std::nullopt;
        m_pending.append(buffer, static_cast<std::size_t>(count));
    }
    const std::size_t newline = m_pending.find('\n');
    std::string line = m_pending.substr(0, newline);
    m_pending.erase(0, newline + 1);
    return line;
}

// Not a pure query: finding the child ended also reaps it.
bool ChildProcess::Running()
{
    if (m_reaped)
        return false;
    return !WaitForExit(Seconds(0));
}

// A child that had already ended gives 0 and gets no signal. After SIGKILL the wait is only for
// reaping, so the result stays nullopt.
std::optional<Seconds> ChildProcess::TerminateAndTime(Seconds limit)
{
    if (!Running())
        return Seconds(0);
    const Clock::time_point signalled = Clock::now();
    ::kill(m_pid, SIGTERM);
    if (WaitForExit(limit))
        return Clock::now() - signalled;
    ::kill(m_pid, SIGKILL);
    WaitForExit(Seconds(5));
    return std::nullopt;
}

// The process descriptor turns readable the moment the process ends, so
// the time of the exit is seen without polling.
bool ChildProcess::WaitForExit(Seconds limit)
{
    if (m_reaped)
        return true;
    pollfd ended{m_exitFd, POLLIN, 0};
    // A limit of 0 must bypass PollMilliseconds, whose extra millisecond would turn Running's
    // quick look into a wait.
    if (::poll(&ended, 1, limit.count() > 0 ? PollMilliseconds(limit) : 0) <= 0)
        return false;
    int status = 0;
    if (::waitpid(m_pid, &status, 0) != m_pid)
        return false;
    m_reaped = true;
    return true;
}

Seconds ChildProcess::CpuTime() const
{
    std::ifstream stat("/proc/" + std::to_string(m_pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command name may hold spaces and parentheses; the fields after
    // its closing one start with the state (field 3): utime and stime are
    // fields 14 and 15.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    // Skips fields 3 to 13, eleven in all, so the next read is utime. At 100 ticks a second, 200
    // user and 50 system ticks give 2.5 s.
    for (int n = 3; n < 14; ++n)
        fields >> field;
    long userTicks = 0;
    long systemTicks = 0;
    fields >> userTicks >> systemTicks;
    return Seconds(static_cast<double>(userTicks + systemTicks) / static_cast<double>(::sysconf(_SC_CLK_TCK)));
}

ChildProcess::ThreadTimes ChildProcess::RunTimes() const
{
    ThreadTimes times;
    std::error_code error;
    // The error code turns a failure to open the directory into an empty map instead of an
    // exception.
    for (const auto& thread : std::filesystem::directory_iterator("/proc/" + std::to_string(m_pid) + "/task", error)) {
        std::ifstream schedstat(thread.path() / "schedstat");
        long long nanoseconds = 0;
        if (schedstat >> nanoseconds)
            times[thread.path().filename().string()] = std::chrono::nanoseconds(nanoseconds);
    }
    return times;
}

ChildProcess::Memory ChildProcess::ResidentMemory() const
{
    std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
    Memory memory;
    std::string line;
    while (std::getline(status, line)) {
        // stol skips the blanks before the number and stops at the unit after it. A line that is
        // absent leaves its field 0.
        if (line.starts_with("VmRSS:"))
            memory.residentKiB = std::stol(line.substr(6));
        else if (line.starts_with("RssAnon:"))
            memory.anonymousKiB = std::stol(line.substr(8));
    }
    return memory;
}

// With A at 5 ms before, and A at 7 ms and B at 1 ms after, the total is 2 + 1 = 3 ms.
Seconds RunTimeBetween(const ChildProcess::ThreadTimes& before, const ChildProcess::ThreadTimes& after)
{
    std::chrono::nanoseconds total{0};
    for (const auto& [thread, time] : after) {
        const auto earlier = before.find(thread);
        total += earlier == before.end() ? time : time - earlier->second;
    }
    return total;
}

bool WaitUntilQuiet(const ChildProcess& process, Seconds quiet, Seconds limit)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
    Seconds last = process.CpuTime();
    Clock::time_point lastChange = Clock::now();
    while (Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const Seconds now = process.CpuTime();
        // Equal tick counts give the same double, so the exact comparison is sound. Each change
        // restarts the quiet period, and a `limit` shorter than `quiet` ends in false.
        if (now != last) {
            last = now;
            lastChange = Clock::now();
        } else if (Clock::now() - lastChange >= quiet) {
            return true;
        }
    }
    return false;
}
