#pragma once

#include "framework/atomic_file.h"
#include "workers/my_archive.h"

#include <cstdint>
#include <string>
#include <system_error>
#include <utility>

// The archive file on disk and what is known of it: how many of the
// archive's records it holds whole, or that it must be rewritten, or that it
// could not be read and so is never written in this run. Lets every batch be
// made durable by appending to a file known to match, and keeps the original
// of a damaged file before the first rewrite replaces it.
class CMyArchiveFile {
public:
    explicit CMyArchiveFile(std::string path) : m_path(std::move(path)) {}

    const std::string& Path() const { return m_path; }

    // Loads the file into `archive`; remembers what it found.
    ArchiveLoad Load(CMyArchive& archive);

    // Makes every record of `archive` durable: appends the ones the file
    // lacks and then rewrites the count in place, or rewrites the whole file
    // where its contents are not known. Nothing for an unreadable file.
    std::error_code Update(CMyArchive& archive, const WriteFunction& write = {});

    // Rewrites the whole file (the end step's save). Nothing for an
    // unreadable file; a damaged original is kept beside it first.
    std::error_code Save(CMyArchive& archive, const WriteFunction& write = {});

private:
    enum class DiskState {
        InStep,      // holds the first m_savedCount records, ending at m_end
        Unknown,     // not known to match: the next write is a rewrite
        Damaged,     // as Unknown, and the original is to be kept first
        Unreadable,  // never written in this run
    };

    std::string m_path;
    DiskState m_state = DiskState::Unknown;
    std::int32_t m_savedCount = 0;
    std::uint64_t m_end = 0;
};
