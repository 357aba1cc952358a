#pragma once

#include "model/archive_snapshot.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// The orders the archive list offers besides its own. Links are numbered
// as the archive holds them, oldest first; links that compare equal keep
// that order backwards, newest first, whichever way the sort goes.

using HeadlineOf = std::function<std::string_view(std::int32_t link)>;
using FirstSeenOf = std::function<std::int64_t(std::int32_t link)>;
// Asked now and then during a long sort: once true, the sort is no longer
// wanted and ends early, its order unfinished.
using SortStopped = std::function<bool()>;

// Links 0 to count - 1 by their headlines' case folding (CompareFolded).
std::vector<std::int32_t> LinksByHeadline(std::int32_t count, const HeadlineOf& headlineOf, bool ascending,
                                          const SortStopped& stopped = {});

// Links 0 to count - 1 by the time they were first seen.
std::vector<std::int32_t> LinksByFirstSeen(std::int32_t count, const FirstSeenOf& firstSeenOf, bool ascending,
                                           const SortStopped& stopped = {});

// An order of the archive list.
struct ArchiveSort {
    enum By { ArchiveOrder, ByHeadline, ByFirstSeen };
    By by = ArchiveOrder;  // the archive's own order, newest first
    bool ascending = true;

    bool operator==(const ArchiveSort& other) const
    {
        return by == other.by && (by == ArchiveOrder || ascending == other.ascending);
    }
};

// Every link of `archive` in `sort`; none in the archive's own order. A
// record the file has lost sorts as empty.
std::vector<std::int32_t> SortedLinks(const ArchiveSnapshot& archive, ArchiveSort sort,
                                      const SortStopped& stopped = {});

// `links`, in `sort`, whose links they are all (null in the archive's own
// order), of an archive of `count` links.
std::vector<std::int32_t> InSort(const std::vector<std::int32_t>& links, const std::vector<std::int32_t>* sorted,
                                 std::int32_t count);
