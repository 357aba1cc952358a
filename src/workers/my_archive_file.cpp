#include "workers/my_archive_file.h"

#include <new>

namespace {

constexpr char kDamagedSuffix[] = ".damaged";

}  // namespace

ArchiveLoad CMyArchiveFile::Load(CMyArchive& archive)
{
    m_path = ResolvedPath(m_path);
    const ArchiveLoad loaded = LoadArchiveFile(m_path, archive);
    switch (loaded.outcome) {
    case ArchiveLoad::Outcome::Whole:
        m_state = DiskState::InStep;
        m_savedCount = archive.links.GetSize();
        m_end = loaded.recordsEnd;
        break;
    case ArchiveLoad::Outcome::Empty:
        m_state = DiskState::Unknown;
        break;
    case ArchiveLoad::Outcome::Damaged:
        m_state = DiskState::Damaged;
        break;
    case ArchiveLoad::Outcome::Unreadable:
        m_state = DiskState::Unreadable;
        break;
    }
    return loaded;
}

std::error_code CMyArchiveFile::Update(CMyArchive& archive, const WriteFunction& write)
{
    switch (m_state) {
    case DiskState::Unreadable:
        return {};
    case DiskState::InStep:
        return Append(archive, write);
    case DiskState::Unknown:
    case DiskState::Damaged:
        break;
    }
    return Rewrite(archive, write);
}

std::error_code CMyArchiveFile::Save(CMyArchive& archive, const WriteFunction& write)
{
    const std::error_code error = Rewrite(archive, write);
    if (error && m_state == DiskState::InStep && !Append(archive, write))
        return {};
    return error;
}

// A failed append leaves the first m_end bytes as they were and a count
// naming either the old records or all of them; repeating it from the same
// place is always right, so the file stays in step.
std::error_code CMyArchiveFile::Append(CMyArchive& archive, const WriteFunction& write)
{
    if (archive.links.GetSize() == m_savedCount)
        return {};
    std::string tail;
    std::error_code error;
    try {
        ArchiveStream ar = ArchiveStream::Storing(tail);
        archive.StoreRecords(ar, m_savedCount);
        error = AppendThenWriteHeader(m_path, m_end, tail, ArchiveCount(archive.links.GetSize()), write);
    } catch (const std::bad_alloc&) {
        // Nothing was written; the file still holds what it held.
        return std::make_error_code(std::errc::not_enough_memory);
    }
    if (error) {
        // A file that is gone, or a link put in its place, no longer holds
        // the records: the next write replaces it whole.
        if (error == std::errc::no_such_file_or_directory || error == std::errc::too_many_symbolic_link_levels)
            m_state = DiskState::Unknown;
        return error;
    }
    m_savedCount = archive.links.GetSize();
    m_end += tail.size();
    return {};
}

std::error_code CMyArchiveFile::Rewrite(CMyArchive& archive, const WriteFunction& write)
{
    if (m_state == DiskState::Unreadable)
        return {};
    if (m_state == DiskState::Damaged) {
        // Without a kept original the rewrite would lose the records after
        // the damage for good.
        if (const std::error_code error = KeepCopy(m_path, kDamagedSuffix))
            return error;
        m_state = DiskState::Unknown;
    }
    std::uint64_t end = 0;
    if (const std::error_code error = SaveArchiveFile(m_path, archive, write, &end))
        return error;
    m_state = DiskState::InStep;
    m_savedCount = archive.links.GetSize();
    m_end = end;
    return {};
}
