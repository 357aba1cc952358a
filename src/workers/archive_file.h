#pragma once

#include "framework/atomic_file.h"
#include "model/archive_format.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <system_error>
#include <utility>

// What a load found on disk.
struct ArchiveLoad {
    enum class Outcome {
        Whole,       // a count and every record it names; the rest is ignored
        Empty,       // no bytes at all: missing (and created) or empty
        Damaged,     // the load stopped early; the file holds more than was read
        Unreadable,  // the file exists but cannot be read
        // A symbolic link whose target is not there: nothing read, nothing
        // made, the link left as it is.
        TargetMissing,
    };
    Outcome outcome = Outcome::Empty;
    std::error_code error;         // why an Unreadable file could not be read
    std::uint64_t recordsEnd = 0;  // Whole: the offset just past the last record
};

// Appends the records of the file at `path` to `archive`. A missing file is
// created empty; an existing one is never shortened. Failures end the load
// quietly, keeping the records read so far; the result tells what was found.
ArchiveLoad LoadArchiveFile(const std::string& path, CMyArchive& archive);

// The records an archive file is written from and read into: an archive
// in memory (CMyArchive, through MemoryRecords), or the archive worker's,
// most of which lies in the file itself (ArchiveStore).
class ArchiveRecords {
public:
    virtual std::int32_t Count() const = 0;
    // Stores the records from index `from` on, without the count.
    virtual void StoreRecords(ArchiveStream& ar, std::int32_t from) const = 0;
    // Takes in the whole records of the file at `path` ahead of those held,
    // as LoadArchiveFile finds them; nothing where it cannot be read.
    virtual ArchiveLoad TakeInFile(const std::string& path) = 0;
    // The file at `path` now holds every record, up to `end`: appended to,
    // or written anew.
    virtual void NowInFile(const std::string& path, std::uint64_t end) = 0;

protected:
    ~ArchiveRecords() = default;
};

// An archive in memory as ArchiveRecords.
class MemoryRecords : public ArchiveRecords {
public:
    explicit MemoryRecords(CMyArchive& archive) : m_archive(archive) {}
    std::int32_t Count() const override { return m_archive.links.GetSize(); }
    void StoreRecords(ArchiveStream& ar, std::int32_t from) const override { m_archive.StoreRecords(ar, from); }
    ArchiveLoad TakeInFile(const std::string& path) override;
    void NowInFile(const std::string&, std::uint64_t) override {}

private:
    CMyArchive& m_archive;
};

// Replaces the file at `path` with the whole archive, streamed to disk; a
// failed save leaves the previous file as it was. `recordsEnd`, when given,
// receives the size of the new file.
std::error_code SaveArchiveFile(const std::string& path, const ArchiveRecords& records, const WriteFunction& write = {},
                                std::uint64_t* recordsEnd = nullptr);
std::error_code SaveArchiveFile(const std::string& path, CMyArchive& archive, const WriteFunction& write = {},
                                std::uint64_t* recordsEnd = nullptr);

// The archive file on disk and what is known of it: how many of the
// archive's records it holds whole, or that it must be rewritten, or that it
// could not be read and so is never written in this run, or that it is a
// link whose target is missing: then nothing is written until the target is
// back, when its records are taken in before this run's and it is written
// as any other file. Lets every batch be
// made durable by appending to a file known to match, and keeps the original
// of a damaged file before the first rewrite replaces it. A failed write
// changes nothing in memory: the next Update or Save writes everything the
// file still lacks.
class CMyArchiveFile {
public:
    explicit CMyArchiveFile(std::string path) : m_path(std::move(path)) {}

    // The file that is read and written: after Load, the one a symbolic link
    // led to.
    const std::string& Path() const { return m_path; }
    // The link Load found with its target missing; empty for any other.
    const std::string& Link() const { return m_link; }
    // Whether the target of that link is still missing, or back but not
    // readable: nothing has been written yet, and every write fails, with
    // no_such_file_or_directory while it is missing.
    bool TargetMissing() const { return m_state == DiskState::TargetMissing; }

    // Resolves the path once, so every later write goes to the file loaded
    // here and a link stays a link; loads the file into `archive` and
    // remembers what it found.
    ArchiveLoad Load(ArchiveRecords& archive);

    // Makes every record of `archive` durable: appends the ones the file
    // lacks and then rewrites the count in place, or rewrites the whole file
    // where its contents are not known, or where another regular file took
    // its place or it was cut shorter than its records.
    // Nothing for an unreadable file.
    std::error_code Update(ArchiveRecords& archive, const WriteFunction& write = {});

    // The end step's save: nothing where the file on disk, still the one
    // last written, already holds every record; otherwise the whole file is
    // rewritten. Nothing for an unreadable file; a damaged original is kept
    // beside it first. Where the rewrite fails on a file known to match, the
    // records it lacks are appended instead: a disk without room for a
    // second copy may still take them. An error means some record is not in
    // the file.
    std::error_code Save(ArchiveRecords& archive, const WriteFunction& write = {});

    // Rewrites the whole file atomically and nothing else: for a file whose
    // records change in place, so that appending cannot bring it up to date.
    // Nothing for an unreadable file; a damaged original is kept beside it
    // first.
    std::error_code Rewrite(ArchiveRecords& archive, const WriteFunction& write = {});

    // Whether the file holds every record of `archive`, durably.
    bool HoldsAll(const ArchiveRecords& archive) const { return HoldsFirst(archive.Count()); }

    // The same for an archive in memory.
    ArchiveLoad Load(CMyArchive& archive);
    std::error_code Update(CMyArchive& archive, const WriteFunction& write = {});
    std::error_code Save(CMyArchive& archive, const WriteFunction& write = {});
    std::error_code Rewrite(CMyArchive& archive, const WriteFunction& write = {});
    bool HoldsAll(const CMyArchive& archive) const { return HoldsFirst(archive.links.GetSize()); }

private:
    bool HoldsFirst(std::int32_t count) const { return m_state == DiskState::InStep && m_savedCount == count; }
    std::error_code Append(ArchiveRecords& archive, const WriteFunction& write);
    // Where the link's target is back, takes in the records it holds ahead
    // of `archive`'s and goes on as with a file loaded at start.
    std::error_code CatchUpWithTarget(ArchiveRecords& archive);
    // Whether the link's target is back; it is then written whole.
    std::error_code TargetBack();
    void TakeLoadState(const ArchiveLoad& loaded, std::int32_t records);
    // Marks the file as holding the first `records` records, ending at `end`,
    // and notes which file that is and when it was last written.
    void NowInStep(std::int32_t records, std::uint64_t end);
    // Whether m_path is still the regular file NowInStep noted, unwritten
    // since and at least m_end bytes long: not removed, replaced, changed or
    // cut behind the program's back.
    bool StillTheFileInStep() const;
    // Whether m_path is now another regular file, or one shorter than the
    // records it held.
    bool ReplacedOrCut() const;
    // What m_path is now, when it is a regular file.
    std::optional<struct stat> RegularFileNow() const;
    // Whether `now` is the file NowInStep noted, still holding m_end bytes.
    bool HoldsWhatWasWritten(const struct stat& now) const;

    enum class DiskState {
        InStep,         // holds the first m_savedCount records, ending at m_end
        Unknown,        // not known to match: the next write is a rewrite
        Damaged,        // as Unknown, and the original is to be kept first
        Unreadable,     // never written in this run
        TargetMissing,  // never written until m_path is there
    };

    std::string m_path;
    std::string m_link;
    DiskState m_state = DiskState::Unknown;
    std::int32_t m_savedCount = 0;
    std::uint64_t m_end = 0;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    timespec m_modified{};
};
