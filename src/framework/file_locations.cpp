#include "framework/file_locations.h"

#include "framework/system_call.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool IsAbsolute(std::string_view path)
{
    return !path.empty() && path.front() == '/';
}

std::string WithSlash(std::string_view path)
{
    std::string directory(path);
    // back() needs a non-empty string; both callers have checked for an absolute path first.
    if (directory.back() != '/')
        directory += '/';
    return directory;
}

// The user's base directory of one kind, or "" when neither the variable nor
// the home directory gives an absolute path.
std::string BaseDirectory(const std::string& variable, const std::string& home, std::string_view underHome)
{
    // A relative value is ignored like an unset one. With home "/home/u" and ".config" the result
    // is "/home/u/.config/".
    if (IsAbsolute(variable))
        return WithSlash(variable);
    if (IsAbsolute(home))
        return WithSlash(home) + std::string(underHome) + '/';
    return {};
}

bool KeepsFilesBeside(const std::string& programDir, std::initializer_list<std::string_view> ownFiles)
{
    // An empty program directory names the current one, as the file names
    // built from it do. Asked for the ids that will create the files.
    if (::faccessat(AT_FDCWD, programDir.empty() ? "." : programDir.c_str(), W_OK, AT_EACCESS) == 0)
        return true;
    // Even in a read-only directory, one existing file of the program's own keeps it the chosen
    // place. lstat counts a dangling link too.
    for (const std::string_view name : ownFiles) {
        struct stat status {};
        if (::lstat((programDir + std::string(name)).c_str(), &status) == 0)
            return true;
    }
    return false;
}

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable and an empty one look the same to callers.
    return value ? value : "";
}

std::string HomeFromUserDatabase()
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may return -1 for no fixed limit, hence the fallback size.
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    // pw_dir points into the local buffer, so it is copied into the returned string.
    return found->pw_dir;
}

}  // namespace

FileLocations PortableLocations(const std::string& programDir)
{
    return {.settingsDir = programDir, .archiveDir = programDir, .downloadDir = programDir};
}

FileLocations ChooseFileLocations(const std::string& programDir, std::initializer_list<std::string_view> ownFiles,
                                  std::string_view appFolder, const BaseDirectoryEnvironment& environment,
                                  Placement placement)
{
    if (placement == Placement::PortableWhereWritable && KeepsFilesBeside(programDir, ownFiles))
        return PortableLocations(programDir);
    const auto place = [&](const std::string& variable, std::string_view underHome) {
        const std::string base = BaseDirectory(variable, environment.home, underHome);
        // With cache variable unset, home "/home/u" and folder "app", downloads go to
        // "/home/u/.cache/app/". Without a usable base the program directory serves after all.
        return base.empty() ? programDir : base + std::string(appFolder) + '/';
    };
    return {
        .settingsDir = place(environment.xdgConfigHome, ".config"),
        .archiveDir = place(environment.xdgDataHome, ".local/share"),
        .downloadDir = place(environment.xdgCacheHome, ".cache"),
    };
}

std::string ConfigurationHome(const BaseDirectoryEnvironment& environment)
{
    return BaseDirectory(environment.xdgConfigHome, environment.home, ".config");
}

BaseDirectoryEnvironment CurrentBaseDirectoryEnvironment()
{
    BaseDirectoryEnvironment environment{
        .xdgConfigHome = Variable("XDG_CONFIG_HOME"),
        .xdgDataHome = Variable("XDG_DATA_HOME"),
        .xdgCacheHome = Variable("XDG_CACHE_HOME"),
        .home = Variable("HOME"),
    };
    if (environment.home.empty())
        environment.home = HomeFromUserDatabase();
    return environment;
}

std::error_code CreatePrivateDirectories(const std::string& directory)
{
    std::string path = directory;
    // Trailing slashes would leave an empty last part when the parent is cut off below; a lone "/"
    // is kept.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty() || ::mkdir(path.c_str(), 0700) == 0)
        return {};
    std::error_code error = LastError();
    // Parents are made from the top down by recursion, each with mode 0700; existing ones keep
    // their permissions.
    if (error == std::errc::no_such_file_or_directory) {
        const auto slash = path.rfind('/');
        // No parent is left to create, so the error stands and the recursion ends.
        if (slash == std::string::npos || slash == 0)
            return error;
        if (const std::error_code above = CreatePrivateDirectories(path.substr(0, slash)))
            return above;
        error = ::mkdir(path.c_str(), 0700) == 0 ? std::error_code{} : LastError();
    }
    if (error != std::errc::file_exists)
        return error;
    // Made by someone else meanwhile, or there all along: fine when it is a
    // directory.
    struct stat status {};
    // stat follows links, so a symbolic link to a directory is accepted.
    if (::stat(path.c_str(), &status) != 0)
        return LastError();
    return S_ISDIR(status.st_mode) ? std::error_code{} : std::make_error_code(std::errc::not_a_directory);
}
