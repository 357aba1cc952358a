#pragma once

#include "model/link_item.h"

#include <cstdint>
#include <string>
#include <vector>

// Archive files built byte by byte, as the format describes them, beside
// what the program's own code makes of them.

std::string Int32(std::int32_t value);
std::string Record(const LinkItem& link);

extern const LinkItem kExampleLink;
extern const LinkItem kSecondLink;

// The one-link archive of the format's description, byte by byte.
std::string WorkedExample();

class CMyArchive;
// The bytes the archive stores.
std::string Stored(CMyArchive& archive);

// Link `n`: its number in its address and headline, first seen `n` seconds
// after a fixed time; and links `from` to `to` less one.
LinkItem NumberedLink(int n);
std::vector<LinkItem> NumberedLinks(int from, int to);
std::vector<LinkItem> operator+(std::vector<LinkItem> a, const std::vector<LinkItem>& b);
// An archive file holding `links`, byte by byte.
std::string ArchiveFileOf(const std::vector<LinkItem>& links);

class ArchiveSnapshot;
// Every record one reader of the snapshot finds, oldest first, up to the
// first it cannot read.
std::vector<LinkItem> SnapshotRecords(const ArchiveSnapshot& snapshot);

// Files that hold damage, or something near it, and the records a load
// keeps from each.
struct DamagedFile {
    const char* what;
    std::string bytes;
    std::vector<LinkItem> loaded;
    bool whole;  // a count and every record it names
};
std::vector<DamagedFile> DamagedFiles();
