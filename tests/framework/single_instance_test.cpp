/*
 * Checks that a later start reaches the running program through a socket tied to its settings
 * directory, and that other users are kept away from that socket. The SingleInstance objects
 * listen inside the test process, so their callbacks run while the test processes events.
 * PrivateSocketDirectory is tried on real directories that differ in mode, kind and owner and are
 * rebuilt before each case.
 */
#include "framework/single_instance.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <filesystem>
#include <functional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(SingleInstance, ALaterStartAsksTheRunningProgramWithTheSameSettingsToShowItsWindow)
{
    const TempDir dir;
    const TempDir otherDir;
    int firstAsked = 0;
    int otherAsked = 0;
    const SingleInstance first(dir.path(), [&] { ++firstAsked; });
    const SingleInstance elsewhere(otherDir.path(), [&] { ++otherAsked; });

    EXPECT_TRUE(SingleInstance::AskFirstToShow(dir.path()));
    // The callback is awaited by processing events; the true result above does not by itself show
    // that it has run.
    EXPECT_TRUE(ProcessEventsUntil([&] { return firstAsked == 1; }));
    // Checked after events were processed, so a request that went to the wrong program would have
    // had its chance to count.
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

// Without a usable runtime directory the socket goes to a directory of the
// user's own in the shared temporary directory, and nowhere if another
// could have made that directory.
TEST(PrivateSocketDirectoryTest, TheRuntimeDirectoryElseAPrivateOneOfTheUsersOwn)
{
    const TempDir root;
    const uid_t uid = ::getuid();
    const passwd* nobody = ::getpwnam("nobody");
    // Equal to uid when no second user can be had, either because the test does not run as root or
    // because there is no "nobody". The check before the last part relies on this.
    const uid_t other = uid == 0 && nobody ? nobody->pw_uid : uid;
    const std::string runtime = root.File("runtime");
    const std::string tmp = root.File("tmp");
    const std::string fallback = tmp + "/TidewickReporter-" + std::to_string(uid);

    // Sets the mode explicitly because the process's umask narrows what create_directories gives.
    // The owner changes only under root, and a group of -1 leaves the group as it is.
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
        // Empty when no directory may be used.
        std::string expected;
    } cases[] = {
        {"a private runtime directory", [&] { directory(runtime, fs::perms::owner_all, uid); }, runtime,
         runtime + "/"},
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
             // The link's target is private and the user's own, so being a link is the sole ground
             // for refusing it.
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
        // Cases share these paths, so each starts from nothing. remove_all deletes a link itself
        // and not its target, which is why "mine" is removed separately.
        fs::remove_all(runtime);
        fs::remove_all(tmp);
        fs::remove_all(root.File("mine"));
        // Writable by everyone with the sticky bit, as a shared temporary directory usually is.
        directory(tmp, fs::perms::all | fs::perms::sticky_bit, uid);
        c.prepare();
        EXPECT_EQ(PrivateSocketDirectory(c.runtimeDir, tmp, uid), c.expected);
        if (!c.expected.empty()) {
            // Holds for a fallback that the call has just made as well as for a directory that was
            // there before.
            EXPECT_EQ(fs::status(c.expected).permissions(), fs::perms::owner_all);
        }
    }

    // The table above has run in full by now; just the part with a second owner is skipped.
    if (other == uid)
        GTEST_SKIP() << "another user's directory needs root to make";
    fs::remove_all(tmp);
    directory(tmp, fs::perms::all | fs::perms::sticky_bit, uid);
    // Both directories have the private mode, so the owner is the one thing wrong with them.
    directory(fallback, fs::perms::owner_all, other);
    directory(runtime, fs::perms::owner_all, other);
    EXPECT_EQ(PrivateSocketDirectory(runtime, tmp, uid), "") << "both another user's";
}

}  // namespace
