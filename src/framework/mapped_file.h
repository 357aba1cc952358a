#pragma once

#include "framework/unique_fd.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/types.h>

// A file's bytes mapped read-only, as long as the file was when mapped, so
// that reading them costs no private memory. Another program may cut the
// file meanwhile, and a mapped page past the file's end kills the process
// that touches it (SIGBUS), so the one way to the bytes asks the file's
// size first. A file replaced or removed behind the program's back keeps
// its old bytes here: the mapping holds the old file.
class MappedFile {
public:
    // Maps the regular file at `path`, which must not be a symbolic link.
    // Null, with `error` set, when it cannot be opened or mapped.
    static std::shared_ptr<const MappedFile> Map(const std::string& path, std::error_code& error);

    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // The same open file mapped again as long as it is now, for bytes
    // appended since; null, with `error` set, when that fails.
    std::shared_ptr<const MappedFile> Grown(std::error_code& error) const;

    // The first `end` bytes, when the mapping and the file on disk both
    // still reach that far; otherwise empty.
    std::string_view BytesUpTo(std::uint64_t end) const;
    std::uint64_t MappedSize() const { return m_size; }
    // Which file this is.
    dev_t Device() const { return m_device; }
    ino_t Inode() const { return m_inode; }

private:
    MappedFile(UniqueFd fd, std::error_code& error);

    UniqueFd m_fd;
    const char* m_data = nullptr;
    std::uint64_t m_size = 0;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};
