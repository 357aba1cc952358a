#pragma once

#include "model/archive_snapshot.h"
#include "model/link_item.h"
#include "model/mapped_archive.h"
#include "workers/archive_file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The archive as the archive worker holds it: the records its file holds,
// read where they lie (a read-only mapping and 8 bytes a record), and after
// them, in memory, those the file does not hold yet: a batch whose write
// failed, or every record of a run whose file cannot be read or whose
// link's target is missing. A write that brings the file up to date moves
// them from memory to the mapping.
class ArchiveStore : public ArchiveRecords {
public:
    std::int32_t Count() const override { return m_inFile.Count() + static_cast<std::int32_t>(m_inMemory.size()); }
    void StoreRecords(ArchiveStream& ar, std::int32_t from) const override;
    ArchiveLoad TakeInFile(const std::string& path) override;
    void NowInFile(const std::string& path, std::uint64_t end) override;

    // Appends a record, in memory until the file takes it.
    void Add(const LinkItem& link) { m_inMemory.push_back(link); }
    // Lets go of the records a file cut behind the program's back no longer
    // holds; returns how many went.
    std::int32_t KeepWhatTheFileHolds() { return m_inFile.KeepWhatTheFileHolds(); }
    // The whole archive as it stands now, for another thread.
    ArchiveSnapshot Snapshot() const;
    // The address of the oldest record with `headline`.
    std::optional<std::string> AddressOf(std::string_view headline) const;

private:
    MappedArchive m_inFile;
    std::vector<LinkItem> m_inMemory;
};
