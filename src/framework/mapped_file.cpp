/*
 * Maps a regular file read-only and answers for how much of it may be read. Both Map overloads and
 * Grown end in the private constructor, which reports through the caller's error code. Each object
 * owns its own descriptor, because BytesUpTo asks that descriptor for the file's present size
 * before it hands out a view.
 */
#include "framework/mapped_file.h"

#include "framework/system_call.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

std::shared_ptr<const MappedFile> MappedFile::Map(const std::string& path, RoomFor room, std::error_code& error)
{
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (!fd) {
        error = LastError();
        return nullptr;
    }
    return Map(std::move(fd), room, error);
}

std::shared_ptr<const MappedFile> MappedFile::Map(UniqueFd fd, RoomFor room, std::error_code& error)
{
    // The constructor cannot return a failure, so `error` decides; on failure the half-built
    // object goes here and closes its descriptor.
    std::shared_ptr<const MappedFile> mapped(new MappedFile(std::move(fd), room, error));
    return error ? nullptr : mapped;
}

std::shared_ptr<const MappedFile> MappedFile::Grown(RoomFor room, std::error_code& error) const
{
    // Duplicating the descriptor instead of opening the path again keeps to the same file even
    // when the path now names another.
    UniqueFd fd(::fcntl(m_fd.Get(), F_DUPFD_CLOEXEC, 0));
    if (!fd) {
        error = LastError();
        return nullptr;
    }
    return Map(std::move(fd), room, error);
}

MappedFile::MappedFile(UniqueFd fd, RoomFor room, std::error_code& error) : m_fd(std::move(fd))
{
    // Map takes any error left in here for a failure, so one from an earlier call must not
    // survive.
    error.clear();
    struct stat status {};
    if (::fstat(m_fd.Get(), &status) != 0) {
        error = LastError();
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        error = std::make_error_code(S_ISDIR(status.st_mode) ? std::errc::is_a_directory : std::errc::invalid_argument);
        return;
    }
    m_device = status.st_dev;
    m_inode = status.st_ino;
    m_fileSize = static_cast<std::uint64_t>(status.st_size);
    const std::uint64_t size = m_fileSize + room(m_fileSize);
    // mmap refuses a length of 0; an empty file without room is still a valid object, with no
    // bytes.
    if (size == 0)
        return;
    void* data = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_SHARED, m_fd.Get(), 0);
    if (data == MAP_FAILED) {
        error = LastError();
        return;
    }
    m_data = static_cast<const char*>(data);
    m_size = size;
}

MappedFile::~MappedFile()
{
    if (m_data != nullptr)
        ::munmap(const_cast<char*>(m_data), static_cast<std::size_t>(m_size));
}

std::string_view MappedFile::BytesUpTo(std::uint64_t end) const
{
    // With 1000 bytes mapped plus 4096 of room and the file since grown to 1500, an `end` of 1500
    // gives a view and 1501 gives none.
    if (end > m_size || SizeNow() < end)
        return {};
    return {m_data, static_cast<std::size_t>(end)};
}

std::uint64_t MappedFile::SizeNow() const
{
    struct stat status {};
    return ::fstat(m_fd.Get(), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}
