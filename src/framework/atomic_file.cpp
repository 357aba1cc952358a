#include "framework/atomic_file.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kTemporarySuffixChars = 6;
constexpr std::size_t kCopyChunk = 1024 * 1024;

std::error_code LastError()
{
    return {errno, std::generic_category()};
}

std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::error_code WriteAll(int fd, std::string_view contents, const WriteFunction& write)
{
    while (!contents.empty()) {
        const ssize_t written = write ? write(fd, contents.data(), contents.size())
                                      : ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return LastError();
        }
        if (written == 0)
            return std::make_error_code(std::errc::io_error);
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::error_code WriteAllAt(int fd, std::uint64_t offset, std::string_view contents, const WriteFunction& write)
{
    if (::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0)
        return LastError();
    return WriteAll(fd, contents, write);
}

std::error_code SyncDirectory(const std::string& directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return LastError();
    const int rc = ::fsync(fd);
    const std::error_code error = rc == 0 ? std::error_code{} : LastError();
    ::close(fd);
    return error;
}

bool Exists(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

// A copy for file systems without hard links, streamed through the writer.
std::error_code CopyFile(const std::string& from, const std::string& to)
{
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return LastError();
    const std::error_code error = WriteFileAtomically(to, [fd](const ContentsSink& sink) -> std::error_code {
        std::vector<char> chunk(kCopyChunk);
        for (;;) {
            const ssize_t got = ::read(fd, chunk.data(), chunk.size());
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return LastError();
            if (got == 0)
                return {};
            if (const std::error_code sunk = sink({chunk.data(), static_cast<std::size_t>(got)}))
                return sunk;
        }
    });
    ::close(fd);
    return error;
}

bool IsTemporaryOf(const std::string& name, const std::string& base)
{
    if (name.size() != base.size() + 1 + kTemporarySuffixChars || name.compare(0, base.size(), base) != 0
        || name[base.size()] != '.')
        return false;
    for (std::size_t i = base.size() + 1; i < name.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

}  // namespace

std::error_code WriteFileAtomically(const std::string& path, const ContentsProducer& contents,
                                    const WriteFunction& write)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return LastError();

    std::error_code error;
    try {
        error = contents([fd, &write](std::string_view bytes) { return WriteAll(fd, bytes, write); });
    } catch (const std::bad_alloc&) {
        error = std::make_error_code(std::errc::not_enough_memory);
    }
    if (!error && ::fchmod(fd, 0644) != 0)
        error = LastError();
    if (!error && ::fsync(fd) != 0)
        error = LastError();
    if (::close(fd) != 0 && !error)
        error = LastError();
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = LastError();
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    return SyncDirectory(DirectoryOf(path));
}

std::error_code WriteFileAtomically(const std::string& path, std::string_view contents,
                                    const WriteFunction& write)
{
    return WriteFileAtomically(
        path, [contents](const ContentsSink& sink) { return sink(contents); }, write);
}

std::error_code AppendThenWriteHeader(const std::string& path, std::uint64_t end, std::string_view tail,
                                      std::string_view header, const WriteFunction& write)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return LastError();
    std::error_code error = WriteAllAt(fd, end, tail, write);
    if (!error && ::fdatasync(fd) != 0)
        error = LastError();
    if (!error)
        error = WriteAllAt(fd, 0, header, write);
    if (!error && ::fdatasync(fd) != 0)
        error = LastError();
    if (::close(fd) != 0 && !error)
        error = LastError();
    return error;
}

int OpenForLoading(const std::string& path, std::error_code& error)
{
    error.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT) {
        if (fd < 0)
            error = LastError();
        return fd;
    }
    // O_CREAT without O_EXCL or O_TRUNC: a file that appeared meanwhile is
    // opened as it is.
    fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    return fd;
}

std::error_code KeepCopy(const std::string& path, const std::string& suffix)
{
    for (int n = 0;; ++n) {
        const std::string candidate = path + suffix + (n == 0 ? std::string() : "." + std::to_string(n));
        // A hard link costs no space and fails rather than replace a file.
        if (::link(path.c_str(), candidate.c_str()) == 0)
            return SyncDirectory(DirectoryOf(path));
        if (errno == EEXIST)
            continue;
        if (errno != EPERM && errno != EXDEV && errno != ENOTSUP && errno != EMLINK)
            return LastError();
        if (!Exists(candidate))
            return CopyFile(path, candidate);
    }
}

void RemoveLeftoverTemporaries(const std::string& path)
{
    const std::string directory = DirectoryOf(path);
    const std::string base = NameOf(path);
    DIR* listing = ::opendir(directory.c_str());
    if (!listing)
        return;
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(listing)) {
        if (IsTemporaryOf(entry->d_name, base))
            leftovers.push_back(directory + "/" + entry->d_name);
    }
    ::closedir(listing);
    for (const std::string& leftover : leftovers) {
        struct stat status {};
        if (::lstat(leftover.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            ::unlink(leftover.c_str());
    }
}
