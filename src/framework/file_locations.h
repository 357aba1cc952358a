#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>

// The directories the program keeps its files in, each with its trailing
// '/'.
struct FileLocations {
    // The settings file and the lock that keeps one running program per
    // settings file.
    std::string settingsDir{};
    std::string archiveDir{};
    // Where earlier versions saved an upgrade's installer; what they left
    // there is removed at start.
    std::string downloadDir{};

    bool operator==(const FileLocations&) const = default;
};

// The variables of the environment that name the user's base directories,
// each as set, or "" when unset.
struct BaseDirectoryEnvironment {
    std::string xdgConfigHome{};
    std::string xdgDataHome{};
    std::string xdgCacheHome{};
    std::string home{};
};

// Whether a program may keep its files beside itself.
enum class Placement {
    // A copy of its own (a folder, a USB stick) where the user may write.
    PortableWhereWritable,
    // An installed package: its directory belongs to the system, so even
    // root, who may write there, keeps the files in the user's directories.
    UserDirectories,
};

// Every file beside the executable in `programDir`.
FileLocations PortableLocations(const std::string& programDir);

// Where the files of a program in `programDir` live. With
// PortableWhereWritable, beside it when this user may write to that
// directory or it already holds one of `ownFiles` (the program is kept
// portable, on a stick or in a folder of its own).
// Otherwise each goes in `appFolder` under the user's base directory for its
// kind: configuration, data, cache. A base variable that is unset, empty or
// not an absolute path is ignored in favour of its default under the home
// directory; without a usable home either, the file stays beside the
// executable.
FileLocations ChooseFileLocations(const std::string& programDir, std::initializer_list<std::string_view> ownFiles,
                                  std::string_view appFolder, const BaseDirectoryEnvironment& environment,
                                  Placement placement);

// The user's base directory for configuration files, with its trailing '/':
// $XDG_CONFIG_HOME when that is an absolute path, else ~/.config/; "" when
// the home directory is no absolute path either.
std::string ConfigurationHome(const BaseDirectoryEnvironment& environment);

// The environment of this process; the home directory comes from the user
// database when HOME is unset.
BaseDirectoryEnvironment CurrentBaseDirectoryEnvironment();

// Creates `directory` and each missing directory above it, private to the
// user (0700); directories that exist keep their permissions.
std::error_code CreatePrivateDirectories(const std::string& directory);
