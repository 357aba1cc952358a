#include "workers/archive_file.h"

#include "framework/system_call.h"

#include <cerrno>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr char kDamagedSuffix[] = ".damaged";

// An open archive file, read from its start. Its size is taken once; bytes
// that appear later are not counted on. A read error ends the bytes and is
// kept, so the load can tell an unreadable file from a damaged one.
class FileSource : public ByteSource {
public:
    FileSource(int fd, std::uint64_t size) : m_fd(fd), m_size(size) {}

    std::size_t Read(char* data, std::size_t size) override
    {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t got = RetryOnInterrupt([&] { return ::read(m_fd, data + done, size - done); });
            if (got < 0)
                m_error = LastError();
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    std::uint64_t Size() const override { return m_size; }

    void Seek(std::uint64_t offset) override
    {
        if (::lseek(m_fd, static_cast<off_t>(offset), SEEK_SET) < 0)
            m_error = LastError();
    }

    const std::error_code& Error() const { return m_error; }

private:
    int m_fd;
    std::uint64_t m_size;
    std::error_code m_error;
};

}  // namespace

ArchiveLoad LoadArchiveFile(const std::string& path, CMyArchive& archive)
{
    ArchiveLoad result;
    std::error_code error;
    const int fd = OpenForLoading(path, error);
    if (fd < 0) {
        if (error != std::errc::no_such_file_or_directory) {
            result.outcome = ArchiveLoad::Outcome::Unreadable;
            result.error = error;
        }
        return result;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        result.outcome = ArchiveLoad::Outcome::Unreadable;
        result.error = LastError();
    } else if (status.st_size > 0) {
        FileSource source(fd, static_cast<std::uint64_t>(status.st_size));
        ArchiveStream ar = ArchiveStream::Loading(source);
        const bool whole = archive.Serialize(ar);
        if (source.Error()) {
            result.outcome = ArchiveLoad::Outcome::Unreadable;
            result.error = source.Error();
        } else if (whole) {
            result.outcome = ArchiveLoad::Outcome::Whole;
            result.recordsEnd = ar.Consumed();
        } else {
            result.outcome = ArchiveLoad::Outcome::Damaged;
        }
    }
    ::close(fd);
    return result;
}

ArchiveLoad MemoryRecords::TakeInFile(const std::string& path)
{
    CMyArchive found;
    const ArchiveLoad loaded = LoadArchiveFile(path, found);
    if (loaded.outcome == ArchiveLoad::Outcome::Unreadable)
        return loaded;
    for (const LinkItem& link : m_archive.links)
        found.links.Add(link);
    m_archive.links = std::move(found.links);
    return loaded;
}

std::error_code SaveArchiveFile(const std::string& path, const ArchiveRecords& records, const WriteFunction& write,
                                std::uint64_t* recordsEnd)
{
    std::uint64_t written = 0;
    const std::error_code error = WriteFileAtomically(
        path,
        [&records, &written](const ContentsSink& sink) {
            ArchiveStream ar = ArchiveStream::Storing([&sink, &written](std::string& bytes) {
                written += bytes.size();
                return sink(bytes);
            });
            ar.WriteInt32(records.Count());
            records.StoreRecords(ar, 0);
            return ar.Finish();
        },
        write);
    if (!error && recordsEnd)
        *recordsEnd = written;
    return error;
}

std::error_code SaveArchiveFile(const std::string& path, CMyArchive& archive, const WriteFunction& write,
                                std::uint64_t* recordsEnd)
{
    return SaveArchiveFile(path, MemoryRecords(archive), write, recordsEnd);
}

ArchiveLoad CMyArchiveFile::Load(CMyArchive& archive)
{
    MemoryRecords records(archive);
    return Load(records);
}

std::error_code CMyArchiveFile::Update(CMyArchive& archive, const WriteFunction& write)
{
    MemoryRecords records(archive);
    return Update(records, write);
}

std::error_code CMyArchiveFile::Save(CMyArchive& archive, const WriteFunction& write)
{
    MemoryRecords records(archive);
    return Save(records, write);
}

std::error_code CMyArchiveFile::Rewrite(CMyArchive& archive, const WriteFunction& write)
{
    MemoryRecords records(archive);
    return Rewrite(records, write);
}

ArchiveLoad CMyArchiveFile::Load(ArchiveRecords& archive)
{
    // A file made in place of the link would take the records that belong
    // behind it.
    if (std::string target = MissingLinkTarget(m_path); !target.empty()) {
        m_link = std::exchange(m_path, std::move(target));
        m_state = DiskState::TargetMissing;
        ArchiveLoad missing;
        missing.outcome = ArchiveLoad::Outcome::TargetMissing;
        return missing;
    }
    m_path = ResolvedPath(m_path);
    const std::int32_t held = archive.Count();
    const ArchiveLoad loaded = archive.TakeInFile(m_path);
    TakeLoadState(loaded, archive.Count() - held);
    return loaded;
}

void CMyArchiveFile::TakeLoadState(const ArchiveLoad& loaded, std::int32_t records)
{
    switch (loaded.outcome) {
    case ArchiveLoad::Outcome::Whole:
        NowInStep(records, loaded.recordsEnd);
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
    case ArchiveLoad::Outcome::TargetMissing:
        m_state = DiskState::TargetMissing;
        break;
    }
}

void CMyArchiveFile::NowInStep(std::int32_t records, std::uint64_t end)
{
    m_state = DiskState::InStep;
    m_savedCount = records;
    m_end = end;
    struct stat status {};
    if (::lstat(m_path.c_str(), &status) == 0) {
        m_device = status.st_dev;
        m_inode = status.st_ino;
        m_modified = status.st_mtim;
    } else {
        m_inode = 0;
    }
}

std::optional<struct stat> CMyArchiveFile::RegularFileNow() const
{
    struct stat status {};
    if (::lstat(m_path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return status;
}

bool CMyArchiveFile::HoldsWhatWasWritten(const struct stat& now) const
{
    return now.st_dev == m_device && now.st_ino == m_inode && static_cast<std::uint64_t>(now.st_size) >= m_end;
}

bool CMyArchiveFile::StillTheFileInStep() const
{
    const std::optional<struct stat> now = RegularFileNow();
    return m_inode != 0 && now && HoldsWhatWasWritten(*now) && now->st_mtim.tv_sec == m_modified.tv_sec
           && now->st_mtim.tv_nsec == m_modified.tv_nsec;
}

bool CMyArchiveFile::ReplacedOrCut() const
{
    const std::optional<struct stat> now = RegularFileNow();
    return now && !HoldsWhatWasWritten(*now);
}

std::error_code CMyArchiveFile::TargetBack()
{
    if (m_state != DiskState::TargetMissing)
        return {};
    struct stat status {};
    if (::stat(m_path.c_str(), &status) != 0)
        return std::make_error_code(std::errc::no_such_file_or_directory);
    m_state = DiskState::Unknown;
    return {};
}

std::error_code CMyArchiveFile::CatchUpWithTarget(ArchiveRecords& archive)
{
    if (m_state != DiskState::TargetMissing)
        return {};
    if (const std::error_code error = TargetBack())
        return error;
    const std::int32_t held = archive.Count();
    ArchiveLoad loaded;
    try {
        loaded = archive.TakeInFile(m_path);
    } catch (const std::bad_alloc&) {
        m_state = DiskState::TargetMissing;
        return std::make_error_code(std::errc::not_enough_memory);
    }
    // What cannot be read is not taken in, so nothing is written over it;
    // this run's records wait on, and each write tries again.
    if (loaded.outcome == ArchiveLoad::Outcome::Unreadable) {
        m_state = DiskState::TargetMissing;
        return loaded.error;
    }
    TakeLoadState(loaded, archive.Count() - held);
    return {};
}

std::error_code CMyArchiveFile::Update(ArchiveRecords& archive, const WriteFunction& write)
{
    if (const std::error_code error = CatchUpWithTarget(archive))
        return error;
    // Appended to a file that another program replaced or cut, the records
    // would land in the wrong file or behind a hole.
    if (m_state == DiskState::InStep && ReplacedOrCut())
        m_state = DiskState::Unknown;
    switch (m_state) {
    case DiskState::Unreadable:
        return {};
    case DiskState::InStep:
        return Append(archive, write);
    case DiskState::Unknown:
    case DiskState::Damaged:
    case DiskState::TargetMissing:
        break;
    }
    return Rewrite(archive, write);
}

std::error_code CMyArchiveFile::Save(ArchiveRecords& archive, const WriteFunction& write)
{
    if (const std::error_code caughtUp = CatchUpWithTarget(archive))
        return caughtUp;
    // Write-through has made every record durable already; a rewrite would
    // only make the end take as long as writing the whole archive.
    if (HoldsAll(archive) && StillTheFileInStep())
        return {};
    const std::error_code error = Rewrite(archive, write);
    if (error && m_state == DiskState::InStep && !Append(archive, write))
        return {};
    return error;
}

// A failed append leaves the first m_end bytes as they were and a count
// naming either the old records or all of them; repeating it from the same
// place is always right, so the file stays in step.
std::error_code CMyArchiveFile::Append(ArchiveRecords& archive, const WriteFunction& write)
{
    if (archive.Count() == m_savedCount)
        return {};
    std::string tail;
    std::error_code error;
    try {
        ArchiveStream ar = ArchiveStream::Storing(tail);
        archive.StoreRecords(ar, m_savedCount);
        error = AppendThenWriteHeader(m_path, m_end, tail, ArchiveCount(archive.Count()), write);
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
    NowInStep(archive.Count(), m_end + tail.size());
    archive.NowInFile(m_path, m_end);
    return {};
}

std::error_code CMyArchiveFile::Rewrite(ArchiveRecords& archive, const WriteFunction& write)
{
    if (m_state == DiskState::Unreadable)
        return {};
    if (const std::error_code error = TargetBack())
        return error;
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
    NowInStep(archive.Count(), end);
    archive.NowInFile(m_path, end);
    return {};
}
