#include "framework/atomic_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

}  // namespace

std::error_code WriteFileAtomically(const std::string& path, std::string_view contents,
                                    const WriteFunction& write)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return LastError();

    std::error_code error = WriteAll(fd, contents, write);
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
