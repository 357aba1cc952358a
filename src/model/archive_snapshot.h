#pragma once

#include "framework/mapped_file.h"
#include "framework/message.h"
#include "model/archive_format.h"
#include "model/link_item.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// The archive as it stood when this was made, oldest link first, for any
// thread to read: first the records the archive file held, read in place
// from a read-only mapping of it through their offsets, then those the file
// did not hold (a write that failed, a link whose target is missing), in
// memory. Nothing in it changes and copies share all of it, so passing one
// on costs no copy of a record.
class ArchiveSnapshot : public Payload {
public:
    // The file's part: its mapping and the offset of each of its first
    // `records` records, which end at `end`.
    struct InFile {
        std::shared_ptr<const MappedFile> file;
        std::shared_ptr<const std::uint64_t[]> offsets;
        std::int32_t records = 0;
        std::uint64_t end = 0;
    };

    ArchiveSnapshot() = default;
    // `inMemory` may be null: the file holds every record.
    ArchiveSnapshot(InFile inFile, std::shared_ptr<const std::vector<LinkItem>> inMemory);
    // An archive held in memory alone.
    explicit ArchiveSnapshot(std::vector<LinkItem> links);

    std::int32_t Count() const { return m_inFile.records + static_cast<std::int32_t>(m_inMemory->size()); }

    // Reads the records for one pass. It asks the file's size once, when
    // made: a file cut behind the program's back before then gives none of
    // its records, and a long pass takes a new reader now and then.
    class Reader {
    public:
        // Whether every record of the snapshot could be read.
        bool Intact() const { return m_fileBytes.size() == m_inFile->end; }
        // The record at `index`, 0 the oldest; none where the file no longer
        // holds it.
        std::optional<ArchiveRecord> At(std::int32_t index) const;
        // Only its two texts, for a pass over many.
        std::optional<ArchiveTexts> TextsAt(std::int32_t index) const;

    private:
        friend class ArchiveSnapshot;
        explicit Reader(const ArchiveSnapshot& snapshot);

        const InFile* m_inFile;
        const std::vector<LinkItem>* m_inMemory;
        std::string_view m_fileBytes;
    };
    Reader Read() const { return Reader(*this); }

private:
    InFile m_inFile;
    std::shared_ptr<const std::vector<LinkItem>> m_inMemory = std::make_shared<const std::vector<LinkItem>>();
};
