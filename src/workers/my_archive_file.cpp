#include "workers/my_archive_file.h"

#include <new>

namespace {

constexpr char kDamagedSuffix[] = ".damaged";

}  // namespace

ArchiveLoad CMyArchiveFile::Load(CMyArchive& archive)
{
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
    if (m_state == DiskState::Unreadable)
        return {};
    if (m_state != DiskState::InStep)
        return Save(archive, write);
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
        // Which count the file ended with is not known.
        m_state = DiskState::Unknown;
        return error;
    }
    m_savedCount = archive.links.GetSize();
    m_end += tail.size();
    return {};
}

std::error_code CMyArchiveFile::Save(CMyArchive& archive, const WriteFunction& write)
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
