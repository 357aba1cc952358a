#include "model/archive_search.h"

#include "model/headline_text.h"

#include <algorithm>

namespace {

// A pass over many records asks after so many whether the file still holds
// them and whether it has been typed over.
constexpr std::size_t kRecordsPerCheck = 4096;

}  // namespace

ReadableHeadlines::ReadableHeadlines(const ArchiveSnapshot& archive)
    : m_has(static_cast<std::size_t>(archive.Count()), false)
{
    std::optional<ArchiveSnapshot::Reader> reader;
    for (std::int32_t n = 0; n < archive.Count(); ++n) {
        if (static_cast<std::size_t>(n) % kRecordsPerCheck == 0)
            reader.emplace(archive.Read());
        const std::optional<ArchiveRecord> record = reader->At(n);
        if (!record || ReadsAsStored(record->headline))
            continue;
        m_has[static_cast<std::size_t>(n)] = true;
        m_forms.emplace(n, ReadableHeadline(record->headline));
    }
}

std::optional<ArchiveSearchResult> RunArchiveSearch(const ArchiveSearch& search)
{
    ArchiveSearchResult found;
    found.generation = search.generation;
    const std::size_t count = search.candidates ? search.candidates->size()
                                                : static_cast<std::size_t>(search.archive.Count());
    std::optional<ArchiveSnapshot::Reader> reader;
    for (std::size_t n = 0; n < count; ++n) {
        if (n % kRecordsPerCheck == 0) {
            if (search.latest && search.latest->load(std::memory_order_relaxed) != search.generation)
                return std::nullopt;
            reader.emplace(search.archive.Read());
        }
        // Every link is read in the file's order, which the processor reads
        // ahead best, and shown the other way round.
        const std::int32_t link = search.candidates ? (*search.candidates)[n] : static_cast<std::int32_t>(n);
        const std::optional<ArchiveRecord> record = reader->At(link);
        if (!record) {
            found.lost = true;
            continue;
        }
        // The headline as it reads: "Fear & Greed" finds "Fear &amp; Greed".
        const std::string_view headline = search.readable ? search.readable->Of(link, record->headline)
                                                          : record->headline;
        if (search.search.FoundIn(headline) || search.search.FoundIn(record->url))
            found.links.push_back(link);
    }
    if (!search.candidates)
        std::reverse(found.links.begin(), found.links.end());
    return found;
}
