#include "workers/upgrade_leftovers.h"

#include "framework/unique_fd.h"
#include "workers/upgrade_download.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The six characters mkdtemp puts after the prefix.
constexpr std::size_t kUniqueLength = 6;

bool IsLeftoverName(std::string_view name)
{
    const std::string_view prefix = kInstallerDirectoryPrefix;
    if (!name.starts_with(prefix) || name.size() != prefix.size() + kUniqueLength)
        return false;
    name.remove_prefix(prefix.size());
    return std::ranges::all_of(
        name, [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

std::vector<std::string> LeftoverNames(int directory)
{
    std::vector<std::string> names;
    // The listing gets a descriptor of its own; closedir closes it.
    const int listed = ::fcntl(directory, F_DUPFD_CLOEXEC, 0);
    if (listed < 0)
        return names;
    const std::unique_ptr<DIR, DirCloser> listing(::fdopendir(listed));
    if (!listing) {
        ::close(listed);
        return names;
    }
    while (const dirent* entry = ::readdir(listing.get())) {
        if (IsLeftoverName(entry->d_name))
            names.emplace_back(entry->d_name);
    }
    return names;
}

void RemoveLeftover(int parent, const std::string& name)
{
    // O_NOFOLLOW with O_DIRECTORY: a link of that name is left alone.
    const UniqueFd leftover(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!leftover || ::fstat(leftover.Get(), &info) != 0 || info.st_uid != ::geteuid())
        return;
    // unlinkat removes a link there, never what it leads to.
    ::unlinkat(leftover.Get(), kInstallerFileName, 0);
    // Fails, and keeps it, when anything else is inside.
    ::unlinkat(parent, name.c_str(), AT_REMOVEDIR);
}

}  // namespace

void RemoveUpgradeLeftovers(const std::string& downloadDir)
{
    const UniqueFd directory(::open(downloadDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory)
        return;
    for (const std::string& name : LeftoverNames(directory.Get()))
        RemoveLeftover(directory.Get(), name);
}
