#include "workers/archive_store.h"

#include "framework/atomic_file.h"

#include <memory>
#include <utility>

#include <sys/stat.h>

namespace {

// A pass over many records asks again after so many whether the file still
// holds them.
constexpr std::int32_t kRecordsPerCheck = 4096;

bool SameFile(const std::string& path, const MappedFile& file)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && status.st_dev == file.Device() && status.st_ino == file.Inode();
}

}  // namespace

// Read where they lie and stored field by field, as loading read them; a
// record the file lost behind the program's back is stored empty, so the
// count stays true (the worker lets go of such records before it writes).
void ArchiveStore::StoreRecords(ArchiveStream& ar, std::int32_t from) const
{
    const ArchiveSnapshot snapshot(m_inFile.Shared(), nullptr);
    std::optional<ArchiveSnapshot::Reader> reader;
    for (std::int32_t n = from; n < m_inFile.Count(); ++n) {
        if (!reader || (n - from) % kRecordsPerCheck == 0)
            reader.emplace(snapshot.Read());
        StoreRecord(ar, reader->At(n).value_or(ArchiveRecord{}));
    }
    for (std::size_t n = static_cast<std::size_t>(std::max(from - m_inFile.Count(), 0)); n < m_inMemory.size(); ++n)
        StoreRecord(ar, ArchiveRecord::Of(m_inMemory[n]));
}

// As LoadArchiveFile: a missing file is made empty, and what cannot be read
// is told and takes nothing in. Only ever asked while no file is held: at
// the start, or once a link's missing target is back; the records held in
// memory then go after the file's.
ArchiveLoad ArchiveStore::TakeInFile(const std::string& path)
{
    ArchiveLoad result;
    std::error_code error;
    UniqueFd fd(OpenForLoading(path, error));
    if (!fd) {
        if (error != std::errc::no_such_file_or_directory) {
            result.outcome = ArchiveLoad::Outcome::Unreadable;
            result.error = error;
        }
        return result;
    }
    MappedArchive mapped;
    const ArchiveScan scan = mapped.Map(std::move(fd), error);
    if (error) {
        result.outcome = ArchiveLoad::Outcome::Unreadable;
        result.error = error;
        return result;
    }
    if (mapped.File()->SizeWhenMapped() == 0)
        result.outcome = ArchiveLoad::Outcome::Empty;
    else if (scan.whole)
        result = {ArchiveLoad::Outcome::Whole, {}, scan.recordsEnd};
    else
        result.outcome = ArchiveLoad::Outcome::Damaged;
    m_inFile = std::move(mapped);
    return result;
}

// An append extends the mapping's file; a rewrite made a new file, mapped
// afresh. Either way the records held in memory are now the file's. Where
// the file turns out not to hold them all, they stay where they were, to be
// written again.
void ArchiveStore::NowInFile(const std::string& path, std::uint64_t end)
{
    const std::int32_t count = Count();
    if (m_inFile.File() && SameFile(path, *m_inFile.File()) && end >= m_inFile.RecordsEnd()) {
        MappedArchive grown = m_inFile;
        if (!grown.TakeAppended(end) && grown.Count() == count) {
            m_inFile = std::move(grown);
            m_inMemory.clear();
            return;
        }
    }
    MappedArchive fresh;
    std::error_code error;
    const ArchiveScan scan = fresh.Map(path, error);
    if (error || !scan.whole || scan.records != count)
        return;
    m_inFile = std::move(fresh);
    m_inMemory.clear();
}

ArchiveSnapshot ArchiveStore::Snapshot() const
{
    return ArchiveSnapshot(m_inFile.Shared(),
                           m_inMemory.empty() ? nullptr : std::make_shared<const std::vector<LinkItem>>(m_inMemory));
}

std::optional<std::string> ArchiveStore::AddressOf(std::string_view headline) const
{
    const ArchiveSnapshot snapshot = Snapshot();
    std::optional<ArchiveSnapshot::Reader> reader;
    for (std::int32_t n = 0; n < snapshot.Count(); ++n) {
        if (n % kRecordsPerCheck == 0)
            reader.emplace(snapshot.Read());
        if (const std::optional<ArchiveRecord> record = reader->At(n); record && record->headline == headline)
            return std::string(record->url);
    }
    return std::nullopt;
}
