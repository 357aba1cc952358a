#include "model/archive_search.h"

#include "model/headline_text.h"

#include <algorithm>
#include <thread>

namespace {

// A pass over many records asks after so many whether the file still holds
// them and whether it has been typed over.
constexpr std::size_t kRecordsPerCheck = 4096;
// A search is shared out among processors in parts of at least so many
// candidates, on no more than so many threads: smaller parts would spend
// more of their time starting threads, and more threads would take
// processors that other programs need.
constexpr std::size_t kRecordsPerPart = 50'000;
constexpr std::size_t kMostParts = 12;

bool TypedOver(const ArchiveSearch& search)
{
    return search.latest && search.latest->load(std::memory_order_relaxed) != search.generation;
}

bool Holds(const FoldedSearch& search, std::string_view text, bool zeroEnds)
{
    return zeroEnds ? search.FoundInStored(text) : search.FoundIn(text);
}

// What one part of a search found: its links written from `found` on, in
// the order looked at.
struct Part {
    std::size_t from = 0;
    std::size_t to = 0;
    std::int32_t* found = nullptr;
    std::size_t count = 0;
    bool lost = false;
    bool typedOver = false;
};

// Looks at candidates `from` to `to`: of `candidates`, or, where null,
// links in the file's order, which the processor reads ahead best.
void Search(const ArchiveSearch& search, const ReadableHeadlines* readable,
            const std::vector<std::int32_t>* candidates, Part& part)
{
    std::optional<ArchiveSnapshot::Reader> reader;
    for (std::size_t n = part.from; n < part.to; ++n) {
        if ((n - part.from) % kRecordsPerCheck == 0) {
            if (TypedOver(search)) {
                part.typedOver = true;
                return;
            }
            reader.emplace(search.archive.Read());
        }
        const std::int32_t link = candidates ? (*candidates)[n] : static_cast<std::int32_t>(n);
        const std::optional<ArchiveTexts> texts = reader->TextsAt(link);
        if (!texts) {
            part.lost = true;
            continue;
        }
        // The headline as it reads: "Fear & Greed" finds "Fear &amp; Greed".
        const bool found = readable && readable->Has(link)
                               ? search.search.FoundIn(readable->Of(link, {}))
                               : Holds(search.search, texts->headline, texts->zeroEnds);
        if (found || Holds(search.search, texts->url, texts->zeroEnds))
            part.found[part.count++] = link;
    }
}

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

const ReadableHeadlines& LazyReadableHeadlines::Get()
{
    std::call_once(m_once, [this] {
        m_forms = std::make_unique<const ReadableHeadlines>(m_archive);
        m_made.store(m_forms.get(), std::memory_order_release);
    });
    return *m_forms;
}

std::optional<ArchiveSearchResult> RunArchiveSearch(const ArchiveSearch& search)
{
    if (TypedOver(search))
        return std::nullopt;
    ArchiveSearchResult result;
    result.generation = search.generation;
    result.sorted = search.sorted;
    if (search.sort.by != ArchiveSort::ArchiveOrder && !result.sorted) {
        result.sorted = std::make_shared<const std::vector<std::int32_t>>(
            SortedLinks(search.archive, search.sort, [&search] { return TypedOver(search); }));
        if (TypedOver(search))
            return std::nullopt;
    }
    if (search.search.IsEmpty())
        return result;
    if (search.resorted) {
        result.links = InSort(*search.resorted, result.sorted.get(), search.archive.Count());
        return result;
    }

    const ReadableHeadlines* readable = search.readable ? &search.readable->Get() : nullptr;
    const std::vector<std::int32_t>* candidates = search.candidates ? search.candidates.get() : result.sorted.get();
    const std::size_t count = candidates ? candidates->size() : static_cast<std::size_t>(search.archive.Count());
    // Each part writes what it finds into its own stretch of one block, of
    // which only the pages written to take memory.
    const auto found = std::make_unique_for_overwrite<std::int32_t[]>(std::max<std::size_t>(count, 1));
    const std::size_t parts = std::clamp<std::size_t>(
        std::min<std::size_t>(count / kRecordsPerPart, std::thread::hardware_concurrency()), 1, kMostParts);
    std::vector<Part> part(parts);
    for (std::size_t k = 0; k < parts; ++k) {
        part[k].from = count * k / parts;
        part[k].to = count * (k + 1) / parts;
        part[k].found = found.get() + part[k].from;
    }
    {
        std::vector<std::jthread> helpers;
        for (std::size_t k = 1; k < parts; ++k)
            helpers.emplace_back([&, k] { Search(search, readable, candidates, part[k]); });
        Search(search, readable, candidates, part[0]);
    }
    std::size_t total = 0;
    for (const Part& each : part) {
        if (each.typedOver)
            return std::nullopt;
        result.lost = result.lost || each.lost;
        total += each.count;
    }
    result.links.reserve(total);
    if (candidates) {
        for (const Part& each : part)
            result.links.insert(result.links.end(), each.found, each.found + each.count);
    } else {
        // Looked at in the file's order; shown newest first.
        for (auto each = part.rbegin(); each != part.rend(); ++each)
            result.links.insert(result.links.end(), std::make_reverse_iterator(each->found + each->count),
                                std::make_reverse_iterator(each->found));
    }
    return result;
}
