/*
 * Tests who gets a lock file: the first two tests make InstanceLock objects on real files, the
 * last one feeds text straight to JudgeLock. In the table test, a case prepares its own directory,
 * a lock is then tried as an unprivileged user, and the outcome, the problem text, the hosts asked
 * about and the file left behind are compared. The judging test passes in its own check for live
 * processes, so it needs no files and no real process ids.
 */
#include "framework/instance_lock.h"
#include "support/temp_dir.h"
#include "support/unprivileged_user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Outcome = InstanceLock::Outcome;
using Verdict = LockJudgement::Verdict;

const std::string kHost = "thispc";

// LockContent(42, "thispc") gives "42\nTidewickReporter\nthispc\n". It serves both as prepared
// input and as the exact text expected in a lock that was taken, so it must follow any change of
// the lock's format.
std::string LockContent(long pid, const std::string& host)
{
    return std::to_string(pid) + "\nTidewickReporter\n" + host + "\n";
}

void WriteFile(const std::string& path, const std::string& contents)
{
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a lock is tried on it.
    std::ofstream(path, std::ios::binary) << contents;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The id of a process that has ended and been reaped.
pid_t DeadPid()
{
    const pid_t child = ::fork();
    // _exit skips the exit handlers and leaves the stdio buffers copied from the test process
    // unflushed, so no test output appears twice.
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // The system may hand the id out again later. That does not upset the table, because a live
    // process that does not hold the lock gives Taken as well.
    return child;
}

TEST(InstanceLockTest, TakesOverWhatNobodyHoldsAsksForAnotherComputerAndFailsAloud)
{
    const TempDir root;
    const pid_t dead = DeadPid();
    // What a running program with these settings holds.
    std::unique_ptr<InstanceLock> running;
    const struct {
        const char* name;
        std::function<void(const std::string& dir)> prepare;
        // What the callback answers. It has no effect where askedHost is empty, since no question
        // is expected there.
        bool answer;
        Outcome outcome;
        std::string askedHost;
        std::string problem;
    } cases[] = {
        {"no lock", [](const std::string&) {}, false, Outcome::Taken, "", ""},
        {"an empty lock", [](const std::string& dir) { WriteFile(dir + "tw.lock", ""); }, false, Outcome::Taken, "",
         ""},
        {"junk", [](const std::string& dir) { WriteFile(dir + "tw.lock", "\x01\xff\nnot a lock"); }, false,
         Outcome::Taken, "", ""},
        {"a dangling symbolic link", [](const std::string& dir) { fs::create_symlink(dir + "gone", dir + "tw.lock"); },
         false, Outcome::Taken, "", ""},
        {"a dead process on this computer",
         [&](const std::string& dir) { WriteFile(dir + "tw.lock", LockContent(dead, kHost)); }, false, Outcome::Taken,
         "", ""},
        {"a live process that does not hold it (a reused id)",
         [](const std::string& dir) { WriteFile(dir + "tw.lock", LockContent(::getpid(), kHost)); }, false,
         Outcome::Taken, "", ""},
        {"a running program",
         [&](const std::string& dir) {
             // The holder stays in running until the case is over. Its lock names this process's
             // id just as the reused id case does, yet the outcome is HeldHere instead of Taken,
             // so the id alone cannot decide.
             running = std::make_unique<InstanceLock>(dir + "tw.lock", kHost, [](const std::string&) { return false; });
         },
         true, Outcome::HeldHere, "", ""},
        {"another computer, answered Yes",
         [](const std::string& dir) { WriteFile(dir + "tw.lock", LockContent(::getpid(), "otherpc")); }, true,
         Outcome::Taken, "otherpc", ""},
        {"another computer, answered No",
         [](const std::string& dir) { WriteFile(dir + "tw.lock", LockContent(::getpid(), "otherpc")); }, false,
         Outcome::Declined, "otherpc", ""},
        {"a directory", [](const std::string& dir) { fs::create_directory(dir + "tw.lock"); }, true, Outcome::Failed,
         "", "cannot be made: Is a directory"},
        {"no rights",
         [](const std::string& dir) {
             // This leaves mode 0555: the directory can be entered and read, but no file can be
             // made in it.
             fs::permissions(dir, fs::perms::all
                                      & ~(fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write));
         },
         true, Outcome::Failed, "", "cannot be made: Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The index in the table names the directory, such as "6/" for the running program. The
        // trailing slash lets the cases simply append "tw.lock".
        const std::string dir = root.File(std::to_string(&c - cases) + "/");
        fs::create_directory(dir);
        // "nobody" may reach the directory, so only its own mode decides.
        fs::permissions(root.path(), fs::perms::all);
        // This has to come before prepare, or it would undo the mode set by the case without
        // rights.
        fs::permissions(dir, fs::perms::all);
        c.prepare(dir);
        // Stays empty where there is no regular file, as with no lock, a dangling link or a
        // directory.
        const std::string before = fs::is_regular_file(dir + "tw.lock") ? ReadFile(dir + "tw.lock") : "";

        std::vector<std::string> asked;
        std::unique_ptr<InstanceLock> lock;
        {
            // Root is not bound by a directory's mode, so without this the case without rights
            // would not fail when the tests run as root.
            const AsUnprivilegedUser unprivileged;
            lock = std::make_unique<InstanceLock>(dir + "tw.lock", kHost, [&](const std::string& host) {
                asked.push_back(host);
                return c.answer;
            });
            EXPECT_EQ(lock->GetOutcome(), c.outcome);
            EXPECT_EQ(lock->Problem(), c.problem);
            // The whole list is compared, so asking twice about the same host fails too.
            EXPECT_EQ(asked, c.askedHost.empty() ? std::vector<std::string>{} : std::vector{c.askedHost});
            if (c.outcome == Outcome::Taken) {
                // symlink_status does not follow links: a lock written through the dangling link
                // would leave the link in place and fail here.
                ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(dir + "tw.lock")));
                EXPECT_EQ(ReadFile(dir + "tw.lock"), LockContent(::getpid(), kHost));
            } else if (fs::is_regular_file(dir + "tw.lock")) {
                EXPECT_EQ(ReadFile(dir + "tw.lock"), before) << "a lock it did not take is left alone";
            }
            // Released inside the block, so that the lock file is removed with the same rights it
            // was taken with.
            lock.reset();
        }
        if (c.outcome == Outcome::Taken) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir + "tw.lock"))) << "the lock goes with its holder";
        }
        running.reset();
        fs::permissions(dir, fs::perms::owner_all);
    }
}

TEST(InstanceLockTest, ALockTakenOverIsNotTakenTwice)
{
    const TempDir dir;
    dir.Write("tw.lock", "");
    // The empty file is already there, so this lock takes over an existing file instead of making
    // a new one. Both callbacks answer Yes, so the second lock's refusal cannot come from a No.
    const InstanceLock first(dir.File("tw.lock"), kHost, [](const std::string&) { return true; });
    const InstanceLock second(dir.File("tw.lock"), kHost, [](const std::string&) { return true; });
    EXPECT_EQ(first.GetOutcome(), Outcome::Taken);
    EXPECT_EQ(second.GetOutcome(), Outcome::HeldHere);
}

// Where the file system knows no file locks, the holder's process decides.
TEST(JudgeLockTest, WithoutFileLocksTheProcessDecides)
{
    const auto alive = [](long pid) { return pid == 42; };
    // An empty host line counts as this computer: "42\nTidewickReporter\n\n" is HeldHere because
    // 42 is alive. Without the third line the same id is Stale, as is a negative id. Empty content
    // is HeldHere when the file lock is known to be held.
    const struct {
        std::string content;
        HolderLock holderLock;
        Verdict verdict;
        std::string host;
    } cases[] = {
        {LockContent(42, kHost), HolderLock::Unknown, Verdict::HeldHere, ""},
        {LockContent(43, kHost), HolderLock::Unknown, Verdict::Stale, ""},
        {LockContent(43, ""), HolderLock::Unknown, Verdict::Stale, ""},
        {LockContent(42, ""), HolderLock::Unknown, Verdict::HeldHere, ""},
        {LockContent(42, "otherpc"), HolderLock::Unknown, Verdict::HeldOnOtherHost, "otherpc"},
        {"42\nTidewickReporter\n", HolderLock::Unknown, Verdict::Stale, ""},
        {"-42\nTidewickReporter\nthispc\n", HolderLock::Unknown, Verdict::Stale, ""},
        // Being written by a start that holds it.
        {"", HolderLock::Held, Verdict::HeldHere, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        const LockJudgement judgement = JudgeLock(c.content, c.holderLock, kHost, alive);
        EXPECT_EQ(judgement.verdict, c.verdict);
        // The host is filled in just for HeldOnOtherHost and stays empty for the other verdicts.
        EXPECT_EQ(judgement.host, c.host);
    }
}

}  // namespace
