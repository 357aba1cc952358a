#pragma once

#include "support/temp_dir.h"

#include <string>

// The files the figures run on, made once per run of the harness in a
// directory of its own that goes with the object. The headlines are the
// archive_list benchmark's: 30 to 90 bytes, some with non-ASCII letters.
class BenchFiles {
public:
    BenchFiles();

    // A front page of 1,000 headline links, and their headlines in page
    // order, one a line, for the minimal program.
    const std::string& FrontPage() const { return m_frontPage; }
    std::string FrontPageRows() const { return m_dir.File("page-rows.txt"); }

    // An archive file of `count` links (100,000 or 1,000,000), and its
    // headlines newest first as the Archive tab lists them, one a line.
    std::string Archive(int count) const { return m_dir.File("archive-" + std::to_string(count) + ".tw"); }
    std::string ArchiveRows(int count) const { return m_dir.File("archive-rows-" + std::to_string(count) + ".txt"); }

private:
    TempDir m_dir;
    std::string m_frontPage;
};
