#pragma once

#include "framework/unique_fd.h"

#include <functional>
#include <string>
#include <string_view>

// How the holder of an existing lock file holds its lock on the file itself
// (flock): held, free, or not known where the file system has no such locks.
enum class HolderLock { Held, Free, Unknown };

// What an existing lock file says about its holder.
struct LockJudgement {
    enum class Verdict {
        Stale,            // nobody holds it: taken over without a word
        HeldHere,         // a running program on this computer holds it
        HeldOnOtherHost,  // it names another computer, which may still run
    };
    Verdict verdict;
    // The other computer's name, for HeldOnOtherHost.
    std::string host{};
};

// Judges a lock file's `content` (the holder's process id, the program's
// name and the holder's host name, a line each). Empty or unparsable
// content is what a power cut or a foreign hand leaves: stale, unless a
// start holds it while it writes it. On this host, the holder lives while
// it holds the file's lock; where the file system knows no such locks,
// while its process lives (`processAlive`).
LockJudgement JudgeLock(std::string_view content, HolderLock holderLock, std::string_view thisHost,
                        const std::function<bool(long pid)>& processAlive);

// The lock file that marks a settings directory as taken by one running
// program, held for the life of the object and removed when it goes. It is
// never given up to a start that merely waits: a lock that is stale is
// taken over at once, one from another computer only when the user says so.
class InstanceLock {
public:
    enum class Outcome {
        Taken,     // this process holds it
        HeldHere,  // a running program on this computer holds it
        Declined,  // held on another computer, and the user would not take it over
        Failed,    // it could not be made, read or removed: see Problem()
    };
    // Asked when the lock names another computer, `host`; true takes it over.
    using AskTakeOver = std::function<bool(const std::string& host)>;

    InstanceLock(std::string path, std::string thisHost, const AskTakeOver& askTakeOver);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Outcome GetOutcome() const { return m_outcome; }
    const std::string& Path() const { return m_path; }
    // For Failed: what went wrong, with the system's reason, for instance
    // "cannot be made: Permission denied".
    const std::string& Problem() const { return m_problem; }

private:
    enum class Step { Done, Again };
    Step TryOnce(const AskTakeOver& askTakeOver);
    Step RemoveStale(int lockFile);
    // `what` is marked for translation in the context "InstanceLock".
    void Fail(const char* what, int error);

    std::string m_path;
    std::string m_thisHost;
    Outcome m_outcome = Outcome::Failed;
    std::string m_problem;
    UniqueFd m_held;
};

// This computer's name, as lock files record it.
std::string ThisHostName();
