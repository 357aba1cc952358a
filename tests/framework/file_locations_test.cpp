#include "framework/file_locations.h"
#include "support/scoped_variable.h"
#include "support/temp_dir.h"
#include "support/unprivileged_user.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// FileLocations, outside the unnamed one below.
void PrintTo(const FileLocations& locations, std::ostream* out)
{
    *out << "{settings " << locations.settingsDir << ", archive " << locations.archiveDir << ", download "
         << locations.downloadDir << "}";
}

namespace {

namespace fs = std::filesystem;

// The state a row's program directory is put into before the choice. The last two hold one of the
// file names given to ChooseFileLocations, which marks a portable installation even where nothing
// can be written.
enum class ProgramDir { Writable, ReadOnly, ReadOnlyWithSettings, ReadOnlyWithArchive };

TEST(FileLocations, PortableBesideTheExecutableElseInTheUsersBaseDirectories)
{
    const TempDir root;
    fs::permissions(root.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                     | fs::perms::others_read | fs::perms::others_exec);
    const std::string home = root.File("home");
    const BaseDirectoryEnvironment unset{.home = home};
    const BaseDirectoryEnvironment set{
        .xdgConfigHome = "/etc/u/config", .xdgDataHome = "/srv/u/data/", .xdgCacheHome = "/var/u/cache", .home = home};
    const FileLocations underHome{
        .settingsDir = home + "/.config/Tw/",
        .archiveDir = home + "/.local/share/Tw/",
        .downloadDir = home + "/.cache/Tw/",
    };

    const struct {
        const char* name;
        ProgramDir programDir;
        BaseDirectoryEnvironment environment;
        // Empty: every file beside the executable.
        FileLocations expected;
        Placement placement = Placement::PortableWhereWritable;
    } cases[] = {
        {"a writable directory", ProgramDir::Writable, set, {}},
        {"read-only, holding the settings", ProgramDir::ReadOnlyWithSettings, set, {}},
        {"read-only, holding the archive", ProgramDir::ReadOnlyWithArchive, set, {}},
        {"read-only and empty, base variables set",
         ProgramDir::ReadOnly,
         set,
         {.settingsDir = "/etc/u/config/Tw/", .archiveDir = "/srv/u/data/Tw/", .downloadDir = "/var/u/cache/Tw/"}},
        {"base variables unset", ProgramDir::ReadOnly, unset, underHome},
        {"base variables empty",
         ProgramDir::ReadOnly,
         {.xdgConfigHome = "", .xdgDataHome = "", .xdgCacheHome = "", .home = home},
         underHome},
        {"relative base variables are ignored",
         ProgramDir::ReadOnly,
         {.xdgConfigHome = "config", .xdgDataHome = "./data", .xdgCacheHome = "~/.cache", .home = home},
         underHome},
        {"one variable set",
         ProgramDir::ReadOnly,
         {.xdgDataHome = "/srv/u/data", .home = home},
         {.settingsDir = underHome.settingsDir, .archiveDir = "/srv/u/data/Tw/", .downloadDir = underHome.downloadDir}},
        {"no usable home: beside the executable", ProgramDir::ReadOnly, {.home = "relative/home"}, {}},
        // A packaged program's directory is the system's, whoever may write to it.
        {"packaged, in a writable directory", ProgramDir::Writable, unset, underHome, Placement::UserDirectories},
        {"packaged, holding the settings",
         ProgramDir::ReadOnlyWithSettings,
         set,
         {.settingsDir = "/etc/u/config/Tw/", .archiveDir = "/srv/u/data/Tw/", .downloadDir = "/var/u/cache/Tw/"},
         Placement::UserDirectories},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string programDir = root.File(std::string("bin-") + std::to_string(&c - cases) + "/");
        fs::create_directory(programDir);
        if (c.programDir == ProgramDir::ReadOnlyWithSettings)
            std::ofstream(programDir + "tw.bin").put('\n');
        if (c.programDir == ProgramDir::ReadOnlyWithArchive)
            std::ofstream(programDir + "archive.tw").put('\n');
        fs::permissions(programDir, c.programDir == ProgramDir::Writable
                                        ? fs::perms::all
                                        : fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                                              | fs::perms::group_exec | fs::perms::others_read
                                              | fs::perms::others_exec);

        FileLocations chosen;
        {
            const AsUnprivilegedUser unprivileged;
            chosen = ChooseFileLocations(programDir, {"tw.bin", "archive.tw"}, "Tw", c.environment, c.placement);
        }
        const FileLocations beside = PortableLocations(programDir);
        EXPECT_EQ(chosen, c.expected.settingsDir.empty() ? beside : c.expected);
        fs::permissions(programDir, fs::perms::owner_all);
    }
}

TEST(FileLocations, WithoutHomeTheUsersOwnHomeDirectoryIsTheBase)
{
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const ScopedVariable home("HOME", nullptr);
    const ScopedVariable config("XDG_CONFIG_HOME", "/x/config");
    const ScopedVariable data("XDG_DATA_HOME", nullptr);
    // Read after the three variables are in place; they go back to their old values when the test
    // ends.
    const BaseDirectoryEnvironment environment = CurrentBaseDirectoryEnvironment();
    EXPECT_EQ(environment.home, user->pw_dir);
    EXPECT_EQ(environment.xdgConfigHome, "/x/config");
    // An unset variable arrives as an empty string, which the table above expects to be treated as
    // absent.
    EXPECT_EQ(environment.xdgDataHome, "");
}

TEST(FileLocations, MissingDirectoriesAreMadePrivateAndExistingOnesKeepTheirMode)
{
    const TempDir root;
    // The root gets a mode other than the private one, so that an unwanted change to it would
    // show.
    fs::permissions(root.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const std::string made = root.File("home/.local/share/Tw/");

    ASSERT_FALSE(CreatePrivateDirectories(made));
    // All four levels were missing, and each must be private, not just the last.
    for (const char* name : {"home", "home/.local", "home/.local/share", "home/.local/share/Tw"})
        EXPECT_EQ(fs::status(root.File(name)).permissions(), fs::perms::owner_all) << name;
    EXPECT_EQ(fs::status(root.path()).permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    // Made once, it is simply there the next time.
    EXPECT_FALSE(CreatePrivateDirectories(made));
    EXPECT_FALSE(CreatePrivateDirectories(root.File("home/.local")));

    root.Write("file", "");
    // A file in the way is reported as such both when it is the final component and when it is a
    // parent.
    EXPECT_EQ(CreatePrivateDirectories(root.File("file/")), std::errc::not_a_directory);
    EXPECT_EQ(CreatePrivateDirectories(root.File("file/Tw/")), std::errc::not_a_directory);
}

}  // namespace
