#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// A process the harness starts itself, without a shell, and ends when the
// object goes (SIGTERM, then SIGKILL), so no run leaves one behind.
class ChildProcess {
public:
    enum class Output { Discarded, Piped };

    // Starts argv[0], looked up on PATH, with the harness's environment, where `environment`
    // ("NAME=value", or "NAME" to drop it) has replaced what it names.
    // stdout is discarded or piped to ReadLine; stderr is discarded.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 Output output = Output::Discarded);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return m_pid; }
    // Just before the process was started.
    Clock::time_point Started() const { return m_started; }

    // The next line of its piped stdout, without the newline; nullopt at the
    // end or after `limit`.
    std::optional<std::string> ReadLine(Seconds limit);

    bool Running();
    // Sends SIGTERM and returns the time from the signal to the exit, or
    // nullopt when it had not ended after `limit` (it is then killed).
    std::optional<Seconds> TerminateAndTime(Seconds limit);

    // User plus system time of all its threads so far, in the kernel's
    // ticks of 10 ms: each tick is charged whole to the thread it finds
    // running, so a little work spread thin is counted coarsely.
    Seconds CpuTime() const;
    // Time on a CPU of each thread it has now, by thread id, in the
    // scheduler's own nanoseconds: exact for small amounts.
    using ThreadTimes = std::map<std::string, std::chrono::nanoseconds>;
    ThreadTimes RunTimes() const;
    // Its resident memory now in KiB: all of it (VmRSS), and the part
    // that is its own rather than pages of files such as shared libraries
    // (RssAnon).
    struct Memory {
        long residentKiB = 0;
        long anonymousKiB = 0;
    };
    Memory ResidentMemory() const;

private:
    bool WaitForExit(Seconds limit);

    pid_t m_pid = -1;
    int m_exitFd = -1;  // readable once the process has ended
    int m_outputFd = -1;
    std::string m_pending;
    bool m_reaped = false;
    Clock::time_point m_started;
};

// The time on a CPU from `before` to `after`: what each thread added, and
// all of a thread that started in between. A thread that ended in between
// is left out; a process at rest ends only idle ones.
Seconds RunTimeBetween(const ChildProcess::ThreadTimes& before, const ChildProcess::ThreadTimes& after);

// Waits until `cpuTime` of `process` stops growing for `quiet`, up to
// `limit`; false when it never did.
bool WaitUntilQuiet(const ChildProcess& process, Seconds quiet, Seconds limit);
