#pragma once

#include "framework/message.h"
#include "framework/window_registry.h"
#include "model/archive_order.h"
#include "model/archive_snapshot.h"
#include "model/folded_search.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The readable form of each headline of an archive that does not read as
// stored (most do), made once per archive: what the search matches, and
// what the rows copy and export.
class ReadableHeadlines {
public:
    ReadableHeadlines() = default;
    explicit ReadableHeadlines(const ArchiveSnapshot& archive);

    // Whether link `link` has a form of its own.
    bool Has(std::int32_t link) const
    {
        const auto at = static_cast<std::size_t>(link);
        return at < m_has.size() && m_has[at];
    }
    // The form of link `link`, whose stored headline is `stored`.
    std::string_view Of(std::int32_t link, std::string_view stored) const
    {
        return Has(link) ? std::string_view(m_forms.at(link)) : stored;
    }

private:
    std::vector<bool> m_has;
    std::unordered_map<std::int32_t, std::string> m_forms;
};

// The readable headlines of one archive, made by the first pass that needs
// them, on whichever thread it runs, and never stopped halfway: a search
// typed over leaves them to the next. The window's thread only takes them
// once made, so that it never reads the whole archive for them.
class LazyReadableHeadlines {
public:
    explicit LazyReadableHeadlines(ArchiveSnapshot archive) : m_archive(std::move(archive)) {}

    // Makes them if no pass has yet; waits while another makes them.
    const ReadableHeadlines& Get();
    // Them once made, else null, without waiting.
    const ReadableHeadlines* IfMade() const { return m_made.load(std::memory_order_acquire); }

private:
    ArchiveSnapshot m_archive;
    std::once_flag m_once;
    std::unique_ptr<const ReadableHeadlines> m_forms;
    std::atomic<const ReadableHeadlines*> m_made = nullptr;
};

// One pass of the archive list over an archive, to be run on any thread:
// its links put in a sort, searched, or both. Everything it reads is shared
// and never changes.
struct ArchiveSearch : Payload {
    ArchiveSnapshot archive;
    // Null: headlines are matched as stored.
    std::shared_ptr<LazyReadableHeadlines> readable;
    // Empty: every link shows, in the sort.
    FoldedSearch search;
    ArchiveSort sort;
    // Every link in that sort, where known already; else the pass sorts.
    std::shared_ptr<const std::vector<std::int32_t>> sorted;
    // The links to look at, in the order to show them; null for every link
    // in the sort.
    std::shared_ptr<const std::vector<std::int32_t>> candidates;
    // What this very search found in another sort: put in the new one
    // rather than searched for again.
    std::shared_ptr<const std::vector<std::int32_t>> resorted;
    // Which pass this is; once `latest` names a later one, this one has
    // been typed over and stops.
    std::uint64_t generation = 0;
    std::shared_ptr<const std::atomic<std::uint64_t>> latest;
    // Where the result goes when it is run elsewhere.
    HWND replyTo = 0;
};

// What a pass found.
struct ArchiveSearchResult : Payload {
    // The links the search found, in the sort; empty without a search.
    std::vector<std::int32_t> links;
    // Every link in the sort; null in the archive's own order.
    std::shared_ptr<const std::vector<std::int32_t>> sorted;
    std::uint64_t generation = 0;
    // Some record could not be read: the file was cut behind the program's
    // back.
    bool lost = false;
};

// The links in the sort asked for, and among them the candidates whose
// headline, as it reads, or address holds the searched text; none when a
// later pass took this one's place. A long search is shared out among the
// processors.
std::optional<ArchiveSearchResult> RunArchiveSearch(const ArchiveSearch& search);
