#pragma once

#include "framework/mapped_file.h"
#include "model/archive_format.h"
#include "model/archive_snapshot.h"

#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

// The archive file's records as the archive worker holds them: a read-only
// mapping of the file and each whole record's offset, 8 bytes a record,
// taken in as appends make the file grow. Snapshots share both: an offset
// once written never changes or moves, and a full block of them is followed
// by a larger copy while snapshots keep the old one.
class MappedArchive {
public:
    // Maps the file at `path`, never through a symbolic link, or the file
    // open as `fd`, and finds its whole records as loading would; what was
    // held before goes, also when that fails.
    ArchiveScan Map(const std::string& path, std::error_code& error);
    ArchiveScan Map(UniqueFd fd, std::error_code& error);
    // Takes in the records an append has just written up to `end`: all of
    // them, or none where the file does not hold them whole.
    std::error_code TakeAppended(std::uint64_t end);
    // Keeps only the records the file still holds whole, where it was cut
    // behind the program's back; returns how many went.
    std::int32_t KeepWhatTheFileHolds();
    // Holds no file any more.
    void Clear();

    std::int32_t Count() const { return m_count; }
    // Just past the last record held: where the next append goes.
    std::uint64_t RecordsEnd() const { return m_end; }
    // The file mapped; null when none is.
    const MappedFile* File() const { return m_file.get(); }
    ArchiveSnapshot::InFile Shared() const { return {m_file, m_offsets, m_count, m_end}; }

private:
    ArchiveScan TakeMapped(std::shared_ptr<const MappedFile> file, std::error_code& error);
    void Add(std::uint64_t offset);
    // Offsets from here on go to a block of their own: snapshots may read
    // those past the last kept in the current one.
    void KeepFirst(std::int32_t count, std::uint64_t end);

    std::shared_ptr<const MappedFile> m_file;
    std::shared_ptr<std::uint64_t[]> m_offsets;
    std::size_t m_capacity = 0;
    std::int32_t m_count = 0;
    std::uint64_t m_end = 0;
};
