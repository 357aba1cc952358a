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

// Files that hold damage, or something near it, and the records a load
// keeps from each.
struct DamagedFile {
    const char* what;
    std::string bytes;
    std::vector<LinkItem> loaded;
    bool whole;  // a count and every record it names
};
std::vector<DamagedFile> DamagedFiles();
