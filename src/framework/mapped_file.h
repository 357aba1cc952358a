#pragma once

#include "framework/unique_fd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/types.h>

// A file's bytes mapped read-only, so that reading them costs no private
// memory: as long as the file was when mapped and some room beyond, where
// bytes appended later show as well. A mapped page past the file's end
// kills the process that touches it (SIGBUS), and another program may cut
// the file meanwhile, so the one way to the bytes asks the file's size
// first. A file replaced or removed behind the program's back keeps its old
// bytes here: the mapping holds the old file.
class MappedFile {
public:
    // How many bytes to map beyond the end of a file of `size` bytes.
    using RoomFor = std::uint64_t (*)(std::uint64_t size);

    // Maps the regular file at `path`, which must not be a symbolic link,
    // with room beyond its end. Null, with `error` set, when it cannot be
    // opened or mapped.
    static std::shared_ptr<const MappedFile> Map(const std::string& path, RoomFor room, std::error_code& error);
    // The same for a file already open for reading.
    static std::shared_ptr<const MappedFile> Map(UniqueFd fd, RoomFor room, std::error_code& error);

    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // The same open file mapped again as long as it is now, with room
    // beyond, for bytes appended past this mapping; null, with `error` set,
    // when that fails.
    std::shared_ptr<const MappedFile> Grown(RoomFor room, std::error_code& error) const;

    // The first `end` bytes, when the mapping and the file on disk both
    // still reach that far; otherwise empty.
    std::string_view BytesUpTo(std::uint64_t end) const;
    // How long the file is now; 0 when that cannot be told.
    std::uint64_t SizeNow() const;
    // How far the mapping reaches, room included.
    std::uint64_t MappedSize() const { return m_size; }
    // How long the file was when mapped.
    std::uint64_t SizeWhenMapped() const { return m_fileSize; }
    // Which file this is.
    dev_t Device() const { return m_device; }
    ino_t Inode() const { return m_inode; }

private:
    MappedFile(UniqueFd fd, RoomFor room, std::error_code& error);

    UniqueFd m_fd;
    const char* m_data = nullptr;
    std::uint64_t m_size = 0;
    std::uint64_t m_fileSize = 0;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};
