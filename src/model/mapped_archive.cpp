#include "model/mapped_archive.h"

#include <algorithm>
#include <memory>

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
    Clear();
    std::shared_ptr<const MappedFile> file = MappedFile::Map(path, RoomFor, error);
    if (!file)
        return {};
    m_file = std::move(file);
    const ArchiveScan scan =
        ScanArchive(m_file->BytesUpTo(m_file->SizeWhenMapped()), [this](std::uint64_t offset) { Add(offset); });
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
    if (bytes.empty())
        return std::make_error_code(std::errc::io_error);
    for (std::uint64_t at = m_end; at < end;) {
        std::uint64_t next = 0;
        if (!RecordAt(bytes, at, &next))
            return std::make_error_code(std::errc::io_error);
        Add(at);
        m_end = at = next;
    }
    return {};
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
