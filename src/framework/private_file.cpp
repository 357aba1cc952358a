/*
 * Makes a file in a fresh private directory and holds two descriptors on it, one to write and one
 * to read. Create opens both and undoes its work on failure; then come Write, EndWriting and, for
 * a program, MakeExecutable, before it is run. Remove is an explicit call.
 */
#include "framework/private_file.h"

#include "framework/file_locations.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::error_code LastError()
{
    return {errno, std::generic_category()};
}

}  // namespace

PrivateFile::PrivateFile(std::string directory, std::string path, UniqueFd writer, UniqueFd reader)
    : m_directory(std::move(directory)), m_path(std::move(path)), m_writer(std::move(writer)),
      m_reader(std::move(reader))
{
}

std::optional<PrivateFile> PrivateFile::Create(const std::string& parent, std::string_view prefix,
                                               std::string_view name, std::error_code& error)
{
    if ((error = CreatePrivateDirectories(parent)))
        return std::nullopt;
    // `parent` needs its trailing '/': "/x/" and "run-" give "/x/run-XXXXXX". mkdtemp replaces the
    // X's in place, hence the writable buffer.
    std::string pattern = parent + std::string(prefix) + "XXXXXX";
    std::vector<char> directory(pattern.begin(), pattern.end());
    directory.push_back('\0');
    // mkdtemp makes the directory 0700.
    if (!::mkdtemp(directory.data())) {
        error = LastError();
        return std::nullopt;
    }
    const std::string directoryPath = directory.data();
    const std::string path = directoryPath + '/' + std::string(name);
    // O_EXCL fails if the name already exists, so the file is surely new.
    UniqueFd writer(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    UniqueFd reader(writer ? ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1);
    if (!reader)
        error = LastError();
    // Nobody else may enter the directory, but the reader is held to the
    // very file made all the same.
    struct stat written {};
    struct stat read {};
    if (reader
        && (::fstat(writer.Get(), &written) != 0 || ::fstat(reader.Get(), &read) != 0
            || written.st_dev != read.st_dev || written.st_ino != read.st_ino)) {
        reader.Reset();
        // Device and inode together identify a file; a mismatch means the path no longer names the
        // one created.
        error = std::make_error_code(std::errc::device_or_resource_busy);
    }
    if (!reader) {
        ::unlink(path.c_str());
        ::rmdir(directoryPath.c_str());
        return std::nullopt;
    }
    return PrivateFile(directoryPath, path, std::move(writer), std::move(reader));
}

bool PrivateFile::Write(std::string_view bytes)
{
    return WriteAll(m_writer.Get(), bytes);
}

bool PrivateFile::EndWriting()
{
    // Closed by hand, because a write error may show only in the result of close.
    const int writer = m_writer.Release();
    return writer >= 0 && ::close(writer) == 0;
}

bool PrivateFile::MakeExecutable() const
{
    // Works through the descriptor, so the path plays no part.
    return ::fchmod(m_reader.Get(), 0700) == 0;
}

void PrivateFile::Remove()
{
    m_writer.Reset();
    ::unlink(m_path.c_str());
    ::rmdir(m_directory.c_str());
}
