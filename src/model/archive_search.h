#pragma once

#include "framework/message.h"
#include "framework/window_registry.h"
#include "model/archive_snapshot.h"
#include "model/folded_search.h"

#include <atomic>
#include <cstdint>
#include <memory>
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

    // The form of link `link`, whose stored headline is `stored`.
    std::string_view Of(std::int32_t link, std::string_view stored) const
    {
        const auto at = static_cast<std::size_t>(link);
        return at < m_has.size() && m_has[at] ? std::string_view(m_forms.at(link)) : stored;
    }

private:
    std::vector<bool> m_has;
    std::unordered_map<std::int32_t, std::string> m_forms;
};

// One search of the archive list, to be run on any thread: everything it
// reads is shared and never changes.
struct ArchiveSearch : Payload {
    ArchiveSnapshot archive;
    std::shared_ptr<const ReadableHeadlines> readable;
    FoldedSearch search;
    // The links to look at, in the order to show them; null for every link,
    // newest first.
    std::shared_ptr<const std::vector<std::int32_t>> candidates;
    // Which search this is; once `latest` names a later one, this one has
    // been typed over and stops.
    std::uint64_t generation = 0;
    std::shared_ptr<const std::atomic<std::uint64_t>> latest;
    // Where the result goes when it is run elsewhere.
    HWND replyTo = 0;
};

// What a search found.
struct ArchiveSearchResult : Payload {
    std::vector<std::int32_t> links;  // in the order of its candidates
    std::uint64_t generation = 0;
    // Some record could not be read: the file was cut behind the program's
    // back.
    bool lost = false;
};

// The candidates whose headline, as it reads, or address holds the
// searched text; none when a later search took this one's place.
std::optional<ArchiveSearchResult> RunArchiveSearch(const ArchiveSearch& search);
