#include "model/archive_search.h"

#include "model/headline_text.h"

#include <algorithm>
#include <thread>

namespace {

// A pass over many records asks after so many whether the file still holds
// them and whether it has been typed over.
constexpr std::size_t kRecordsPerCheck = 4096;
// A long pass, a search or the making of the readable headlines, is shared
// out among processors in parts of at least so many records, on no more
// than so many threads: smaller parts would spend
// more of their time starting threads, and more threads would take
// processors that other programs need.
constexpr std::size_t kRecordsPerPart = 50'000;
constexpr std::size_t kMostParts = 12;

// Into how many parts a pass over `count` records is shared out.
std::size_t PartsFor(std::size_t count)
{
    return std::clamp<std::size_t>(std::min<std::size_t>(count / kRecordsPerPart, std::thread::hardware_concurrency()),
                                   1, kMostParts);
}

// Runs `work(part, from, to)` for each of `parts` equal stretches of
// [0, count), each but the first on a thread of its own, and returns when
// all have ended.
template <class Work>
void RunInParts(std::size_t count, std::size_t parts, const Work& work)
{
    std::vector<std::jthread> helpers;
    for (std::size_t k = 1; k < parts; ++k)
        helpers.emplace_back([&work, count, parts, k] { work(k, count * k / parts, count * (k + 1) / parts); });
    work(std::size_t{0}, std::size_t{0}, count / parts);
}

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
void Search(const ArchiveSearch& search, const ReadableHeadlines* readable, const std::vector<std::int32_t>* candidates,
            Part& part)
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
        const bool found = readable && readable->Has(link) ? search.search.FoundIn(readable->Of(link, {}))
                                                           : Holds(search.search, texts->headline, texts->zeroEnds);
        if (found || Holds(search.search, texts->url, texts->zeroEnds))
            part.found[part.count++] = link;
    }
}

}  // namespace

ReadableHeadlines::ReadableHeadlines(const ArchiveSnapshot& archive)
    : m_has(static_cast<std::size_t>(archive.Count()), false)
{
    const auto count = static_cast<std::size_t>(archive.Count());
    const std::size_t parts = PartsFor(count);
    std::vector<std::vector<std::pair<std::int32_t, std::string>>> made(parts);
    RunInParts(count, parts, [&archive, &made](std::size_t part, std::size_t from, std::size_t to) {
        std::optional<ArchiveSnapshot::Reader> reader;
        for (std::size_t n = from; n < to; ++n) {
            if ((n - from) % kRecordsPerCheck == 0)
                reader.emplace(archive.Read());
            const auto link = static_cast<std::int32_t>(n);
            const std::optional<ArchiveRecord> record = reader->At(link);
            if (record && !ReadsAsStored(record->headline))
                made[part].emplace_back(link, ReadableHeadline(record->headline));
        }
    });
    for (auto& forms : made) {
        for (auto& [link, form] : forms) {
            m_has[static_cast<std::size_t>(link)] = true;
            m_forms.emplace(link, std::move(form));
        }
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
    const std::size_t parts = PartsFor(count);
    std::vector<Part> part(parts);
    RunInParts(count, parts, [&](std::size_t k, std::size_t from, std::size_t to) {
        part[k].from = from;
        part[k].to = to;
        part[k].found = found.get() + from;
        Search(search, readable, candidates, part[k]);
    });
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
