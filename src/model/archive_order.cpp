#include "model/archive_order.h"

#include "model/case_folding.h"

#include <algorithm>

namespace {

// A link with the part of its sort key that the sort looks at now.
struct Entry {
    std::uint64_t high;
    std::uint64_t low;
    std::int32_t link;
    // How many bytes of the key this part holds, and whether the key has
    // more beyond them.
    std::uint8_t bytes;
    bool more;
};

bool SameKey(const Entry& a, const Entry& b)
{
    return a.high == b.high && a.low == b.low && a.bytes == b.bytes && a.more == b.more;
}

// A key that ends comes before the longer ones it begins; equal keys put
// the newer link first.
auto Before(bool ascending)
{
    return [ascending](const Entry& a, const Entry& b) {
        if (a.high != b.high)
            return ascending == (a.high < b.high);
        if (a.low != b.low)
            return ascending == (a.low < b.low);
        if (a.bytes != b.bytes)
            return ascending == (a.bytes < b.bytes);
        if (a.more != b.more)
            return ascending == b.more;
        return a.link > b.link;
    };
}

// A long sort asks whether it is still wanted after so many links.
constexpr std::int32_t kLinksPerCheck = 4096;

bool Stopped(const SortStopped& stopped, std::int32_t link)
{
    return stopped && link % kLinksPerCheck == 0 && stopped();
}

std::vector<std::int32_t> LinksOf(const std::vector<Entry>& entries)
{
    std::vector<std::int32_t> links(entries.size());
    std::transform(entries.begin(), entries.end(), links.begin(), [](const Entry& entry) { return entry.link; });
    return links;
}

}  // namespace

// Sorted sixteen folded bytes at a time: each run of links whose bytes so
// far are the same is sorted again on their next sixteen. Each text, which
// lies elsewhere in memory, is so read once per round rather than once per
// comparison, and the runs are worked through from a list, so that however
// long the texts no round goes deeper into the stack.
std::vector<std::int32_t> LinksByHeadline(std::int32_t count, const HeadlineOf& headlineOf, bool ascending,
                                          const SortStopped& stopped)
{
    std::vector<Entry> entries(static_cast<std::size_t>(std::max(count, 0)));
    for (std::int32_t link = 0; link < count; ++link) {
        if (Stopped(stopped, link))
            return {};
        const FoldedChunk chunk = FoldedChunkAt(headlineOf(link), 0);
        entries[static_cast<std::size_t>(link)] = {chunk.high, chunk.low, link, chunk.bytes, chunk.more};
    }
    struct Run {
        std::size_t begin;
        std::size_t end;
        std::size_t offset;
    };
    std::vector<Run> runs{{0, entries.size(), 0}};
    while (!runs.empty()) {
        if (stopped && stopped())
            return {};
        const Run run = runs.back();
        runs.pop_back();
        const auto begin = entries.begin() + static_cast<std::ptrdiff_t>(run.begin);
        const auto end = entries.begin() + static_cast<std::ptrdiff_t>(run.end);
        std::sort(begin, end, Before(ascending));
        for (auto same = begin; same != end;) {
            const auto sameEnd =
                std::find_if(same, end, [&same](const Entry& entry) { return !SameKey(entry, *same); });
            if (same->more && sameEnd - same > 1) {
                const std::size_t next = run.offset + kFoldedChunkBytes;
                for (auto entry = same; entry != sameEnd; ++entry) {
                    const FoldedChunk chunk = FoldedChunkAt(headlineOf(entry->link), next);
                    entry->high = chunk.high;
                    entry->low = chunk.low;
                    entry->bytes = chunk.bytes;
                    entry->more = chunk.more;
                }
                runs.push_back({static_cast<std::size_t>(same - entries.begin()),
                                static_cast<std::size_t>(sameEnd - entries.begin()), next});
            }
            same = sameEnd;
        }
    }
    return LinksOf(entries);
}

std::vector<std::int32_t> LinksByFirstSeen(std::int32_t count, const FirstSeenOf& firstSeenOf, bool ascending,
                                           const SortStopped& stopped)
{
    std::vector<Entry> entries(static_cast<std::size_t>(std::max(count, 0)));
    for (std::int32_t link = 0; link < count; ++link) {
        if (Stopped(stopped, link))
            return {};
        // The sign bit flipped, a time's order is its key's.
        const auto key = static_cast<std::uint64_t>(firstSeenOf(link)) ^ (std::uint64_t{1} << 63);
        entries[static_cast<std::size_t>(link)] = {key, 0, link, sizeof key, false};
    }
    std::sort(entries.begin(), entries.end(), Before(ascending));
    return LinksOf(entries);
}

std::vector<std::int32_t> SortedLinks(const ArchiveSnapshot& archive, ArchiveSort sort, const SortStopped& stopped)
{
    const ArchiveSnapshot::Reader reader = archive.Read();
    if (sort.by == ArchiveSort::ByHeadline)
        return LinksByHeadline(
            archive.Count(),
            [&reader](std::int32_t link) -> std::string_view {
                const std::optional<ArchiveRecord> record = reader.At(link);
                return record ? record->headline : std::string_view();
            },
            sort.ascending, stopped);
    if (sort.by == ArchiveSort::ByFirstSeen)
        return LinksByFirstSeen(
            archive.Count(),
            [&reader](std::int32_t link) {
                const std::optional<ArchiveRecord> record = reader.At(link);
                return record ? record->firstSeen : std::int64_t{0};
            },
            sort.ascending, stopped);
    return {};
}

std::vector<std::int32_t> InSort(const std::vector<std::int32_t>& links, const std::vector<std::int32_t>* sorted,
                                 std::int32_t count)
{
    std::vector<bool> kept(static_cast<std::size_t>(std::max(count, 0)), false);
    for (const std::int32_t link : links)
        kept[static_cast<std::size_t>(link)] = true;
    std::vector<std::int32_t> inSort;
    inSort.reserve(links.size());
    const auto keep = [&](std::int32_t link) {
        if (kept[static_cast<std::size_t>(link)])
            inSort.push_back(link);
    };
    if (sorted) {
        for (const std::int32_t link : *sorted)
            keep(link);
    } else {
        for (std::int32_t link = count - 1; link >= 0; --link)
            keep(link);
    }
    return inSort;
}
