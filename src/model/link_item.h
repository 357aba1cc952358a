#pragma once

#include <cstdint>
#include <string>

enum LinkState : std::int32_t { LINK_CURRENT = 0, LINK_ARCHIVE_PENDING = 1, LINK_ARCHIVED = 2 };

// One link of the news page with the marks the foreground thread keeps for it.
// The widths of the marks are fixed because the archive file stores them as
// 1, 1, 4 and 8 bytes.
struct LinkItem {
    std::string url;
    std::string headline;
    std::uint8_t isNew = 0;
    std::uint8_t gone = 0;
    std::int32_t state = LINK_CURRENT;
    std::int64_t firstSeen = 0;  // seconds since 1970-01-01 00:00:00 UTC

    friend bool operator==(const LinkItem&, const LinkItem&) = default;
};
