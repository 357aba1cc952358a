#include "model/mapped_archive.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Room mapped beyond the file's end, so that years of appends rarely need
// a new mapping: an eighth of the file, at least a megabyte.
std::uint64_t RoomFor(std::uint64_t size)
{
    return std::max<std::uint64_t>(size / 8, 1 << 20);
}

constexpr std::size_t kFirstOffsets = 1024;

}  // namespace

ArchiveScan MappedArchive::Map(const std::string& path, std::error_code& error)
{
    return TakeMapped(MappedFile::Map(path, RoomFor, error), error);
}

ArchiveScan MappedArchive::Map(UniqueFd fd, std::error_code& error)
{
    return TakeMapped(MappedFile::Map(std::move(fd), RoomFor, error), error);
}

ArchiveScan MappedArchive::TakeMapped(std::shared_ptr<const MappedFile> file, std::error_code& error)
{
    Clear();
    if (!file)
        return {};
    const std::string_view bytes = file->BytesUpTo(file->SizeWhenMapped());
    if (bytes.size() != file->SizeWhenMapped()) {
        error = std::make_error_code(std::errc::io_error);
        return {};
    }
    m_file = std::move(file);
    const ArchiveScan scan = ScanArchive(bytes, [this](std::uint64_t offset) { Add(offset); });
    m_end = scan.recordsEnd;
    return scan;
}

std::error_code MappedArchive::TakeAppended(std::uint64_t end)
{
    if (!m_file)
        return std::make_error_code(std::errc::bad_file_descriptor);
    if (end > m_file->MappedSize()) {
        std::error_code error;
        std::shared_ptr<const MappedFile> grown = m_file->Grown(RoomFor, error);
        if (!grown)
            return error;
        m_file = std::move(grown);
    }
    // The bytes were just written; a file that does not hold them now was
    // changed behind the program's back.
    const std::string_view bytes = m_file->BytesUpTo(end);
    std::vector<std::uint64_t> appended;
    for (std::uint64_t at = m_end; at < end;) {
        std::uint64_t next = 0;
        if (!RecordAt(bytes, at, &next))
            return std::make_error_code(std::errc::io_error);
        appended.push_back(at);
        at = next;
    }
    for (const std::uint64_t offset : appended)
        Add(offset);
    m_end = end;
    return {};
}

std::int32_t MappedArchive::KeepWhatTheFileHolds()
{
    if (!m_file || m_file->BytesUpTo(m_end).size() == m_end)
        return 0;
    const std::string_view bytes = m_file->BytesUpTo(std::min(m_file->SizeNow(), m_file->MappedSize()));
    std::int32_t kept = 0;
    std::uint64_t end = std::min<std::uint64_t>(bytes.size(), sizeof(std::int32_t));
    while (kept < m_count) {
        std::uint64_t next = 0;
        if (!RecordAt(bytes, m_offsets[static_cast<std::size_t>(kept)], &next))
            break;
        ++kept;
        end = next;
    }
    const std::int32_t lost = m_count - kept;
    KeepFirst(kept, end);
    return lost;
}

void MappedArchive::KeepFirst(std::int32_t count, std::uint64_t end)
{
    std::shared_ptr<std::uint64_t[]> kept = std::make_unique_for_overwrite<std::uint64_t[]>(m_capacity);
    std::copy_n(m_offsets.get(), count, kept.get());
    m_offsets = std::move(kept);
    m_count = count;
    m_end = end;
}

void MappedArchive::Clear()
{
    m_file.reset();
    m_offsets.reset();
    m_capacity = 0;
    m_count = 0;
    m_end = 0;
}

// Written past every snapshot's records; a full block moves to a copy
// twice its size, and snapshots keep the old one as it was.
void MappedArchive::Add(std::uint64_t offset)
{
    if (static_cast<std::size_t>(m_count) == m_capacity) {
        const std::size_t capacity = std::max(kFirstOffsets, 2 * m_capacity);
        std::shared_ptr<std::uint64_t[]> grown = std::make_unique_for_overwrite<std::uint64_t[]>(capacity);
        std::copy_n(m_offsets.get(), m_count, grown.get());
        m_offsets = std::move(grown);
        m_capacity = capacity;
    }
    m_offsets[static_cast<std::size_t>(m_count)] = offset;
    ++m_count;
}
