#pragma once

#include "framework/atomic_file.h"
#include "model/archive_format.h"
#include "model/link_array.h"
#include "workers/archive_file.h"

#include <string>
#include <system_error>

// Beside archive.tw.
inline constexpr char kCurrentLinksFileName[] = "current.tw";

// current.tw: the foreground worker's current links with their marks, in
// the archive's record format, so that a restart goes on where the last run
// stopped instead of taking the first page as new. Read once at start,
// before the workers; after that the archive worker writes each copy it is
// handed, always whole, since the links change in place. A damaged file is
// kept aside before its first rewrite, one that cannot be read is never
// written in that run, and a symbolic link is followed once, as for the
// archive.
class CurrentLinksFile {
public:
    explicit CurrentLinksFile(std::string path) : m_file(std::move(path)) {}

    // Fills `links` with the file's whole records and remembers what it
    // found; a missing file gives none. Resolves a symbolic link first, so
    // that every later write goes to the file it led to.
    void Load(CLinkArray& links);
    const ArchiveLoad& Loaded() const { return m_loaded; }
    const std::string& Path() const { return m_file.Path(); }
    // As for the archive: a link found with its target missing.
    const std::string& Link() const { return m_file.Link(); }
    bool TargetMissing() const { return m_file.TargetMissing(); }

    // The list to write next, in place of one not yet written.
    void Hold(CLinkArray links);
    bool Holds() const { return m_holds; }
    // Writes the held list; it stays held when that fails.
    std::error_code WriteHeld(const WriteFunction& write = {});

private:
    CMyArchiveFile m_file;
    ArchiveLoad m_loaded;
    CMyArchive m_held;
    bool m_holds = false;
};
